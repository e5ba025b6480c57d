#include "notify/conn_groups.h"

#include <span>

#include "common/commands.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/uci_section.h"

namespace {

using Member = Value ConnGrpInfo::*;

constexpr struct {
    const char* psKey;
    Member psMember;
    const char* psTracedAs;
} kKeys[] = {
    {"Type", &ConnGrpInfo::sConnType, "Type"},
    {"Enable", &ConnGrpInfo::sEnable, "Enable Status"},
    {"LinkEnable", &ConnGrpInfo::sLinkEnable, "Link Enable Status"},
    {"Mode", &ConnGrpInfo::sMode, "Mode"},
    {"Ifname", &ConnGrpInfo::sIfname, "Name"},
    {"BondMembers", &ConnGrpInfo::sBondMembers, "Bondmembers"},
    {"L1ObjectName", &ConnGrpInfo::sL1ObjectName, "L1 Object Name"},
    {"MACVLAN", &ConnGrpInfo::sMACVLAN, "MACVLAN Support"},
    {"Bond", &ConnGrpInfo::sBond, "Bond Support"},
    {"Protos", &ConnGrpInfo::sProtos, "Supported Protos"},
};

enum class Compare { AsText, AsPath, InSameMode, Never };

// A parameter of a stored group. MappingLowerLayer has no member: it is derived.
struct Column {
    ParamId xId;
    Member psMember;
    const char* psMemberName;
    Compare eCompare;
};

constexpr Column kWanColumns[] = {
    {dm::WanGroup::Enable, &ConnGrpInfo::sEnable, "sEnable", Compare::AsText},
    {dm::WanGroup::LinkEnable, &ConnGrpInfo::sLinkEnable, "sLinkEnable", Compare::AsText},
    {dm::WanGroup::Mode, &ConnGrpInfo::sMode, "sMode", Compare::Never},
    {dm::WanGroup::InterfaceName, &ConnGrpInfo::sIfname, "sIfname", Compare::AsText},
    {dm::WanGroup::BondMembers, &ConnGrpInfo::sBondMembers, "sBondMembers", Compare::AsText},
    {dm::WanGroup::MappingLowerLayer, nullptr, "", Compare::Never},
    {dm::WanGroup::L1ObjectName, &ConnGrpInfo::sL1ObjectName, "sL1ObjectName", Compare::AsPath},
    {dm::WanGroup::MACVLAN, &ConnGrpInfo::sMACVLAN, "sMACVLAN", Compare::AsText},
    {dm::WanGroup::Bond, &ConnGrpInfo::sBond, "sBond", Compare::AsText},
    {dm::WanGroup::Protos, &ConnGrpInfo::sProtos, "sProtos", Compare::InSameMode},
};

constexpr Column kLanColumns[] = {
    {dm::LanGroup::Enable, &ConnGrpInfo::sEnable, "sEnable", Compare::AsText},
    {dm::LanGroup::LinkEnable, &ConnGrpInfo::sLinkEnable, "sLinkEnable", Compare::AsText},
    {dm::LanGroup::Mode, &ConnGrpInfo::sMode, "sMode", Compare::AsText},
    {dm::LanGroup::InterfaceName, &ConnGrpInfo::sIfname, "sIfname", Compare::AsText},
    {dm::LanGroup::MappingLowerLayer, nullptr, "", Compare::Never},
    {dm::LanGroup::L1ObjectName, &ConnGrpInfo::sL1ObjectName, "sL1ObjectName", Compare::AsPath},
};

std::span<const Column> columnsOf(const ConnGrpInfo& xGroup)
{
    if (xGroup.isWan())
        return kWanColumns;
    return kLanColumns;
}

Str valueOf(const ConnGrpInfo& xGroup, const Column& xColumn)
{
    if (xColumn.psMember != nullptr)
        return xGroup.*xColumn.psMember;
    return xGroup.isWan() && xGroup.sMode == "PTM" ? "Device.PTM.Link.1." : xGroup.sL1ObjectName.c_str();
}

// True when the stored group had a value that differed.
bool takeOver(const ConnGrpInfo& xGroup, Object xStored, bool bSameMode, Caller xCaller)
{
    bool bModified = false;
    for (const Column& xColumn : columnsOf(xGroup)) {
        const Str sNew = valueOf(xGroup, xColumn);
        const Param xOld = xStored.find(xColumn.xId);
        const bool bCompared =
            xColumn.eCompare != Compare::Never && (xColumn.eCompare != Compare::InSameMode || bSameMode);
        if (!bCompared || xOld.value() == sNew ||
            (xColumn.eCompare == Compare::AsPath && samePath(xOld.value(), sNew)))
            continue;
        SL_LOG_FOR(xCaller, DEBUG, "[Diff] sVal:%s pxConnGrpInfo->%s:%s", xOld.value().c_str(),
                   xColumn.psMemberName, sNew.c_str());
        if (xOld)
            xOld.setValue(sNew);
        bModified = true;
    }
    return bModified;
}

void addToWorkingCopy(const ConnGrpInfo& xGroup, const Side& xSide, const InHand& xInHand, int nCount)
{
    sl_setValue(xInHand.xGroups, xSide.xGroupCount, decimal(nCount < INT_MAX ? nCount + 1 : nCount));
    Reply xCopy(xInHand.xGroups);
    const ReplyObject xNew = xCopy.append(xSide.psGroupTable, OBJ_ADD, {.eOid = xSide.xEnable.eObject});
    for (const Column& xColumn : columnsOf(xGroup))
        xNew.setWithId(xColumn.xId, valueOf(xGroup, xColumn));
}

void reconcile(const ConnGrpInfo& xGroup, const InHand& xInHand, GroupChange& xChange, Caller xCaller = {})
{
    const Side& xSide = sideOf(xGroup.isWan());
    const int nCount = xInHand.xGroups.number(xSide.xGroupCount);
    SL_LOG_FOR(xCaller, DEBUG, "%s Group Count:%d", xSide.psName, nCount);
    for (Object xStored : xSide.groups(xInHand.xGroups)) {
        if (xStored[xSide.xInterfaceName] != xGroup.sIfname)
            continue;
        // Of several WAN groups on one interface, the one in the record's mode is answered.
        const bool bSameMode = xGroup.isLan() || xStored[xSide.xMode] == xGroup.sMode;
        if (bSameMode || xChange.bNewConnGroup)
            xChange.sGroupObjName = xStored.path();
        xChange.bNewConnGroup = false;
        xChange.bModified = takeOver(xGroup, xStored, bSameMode, xCaller) || xChange.bModified;
    }
    if (xChange.bNewConnGroup)
        addToWorkingCopy(xGroup, xSide, xInHand, nCount);
}

void sl_updateVendorDB(xSlRequest& xRequest, const ConnGrpInfo& xGroup, const GroupChange& xChange)
{
    if (xGroup.isWan())
        SL_LOG(DEBUG, "Adding/Modifying Vendor Objects for WANMode %s in DB", xGroup.sMode.c_str());
    else if (!xGroup.isLan())
        return;
    Reply xReply(xRequest.pxObjList);
    const ReplyObject xObj = xChange.bNewConnGroup ? xReply.add(sideOf(xGroup.isWan()).psGroupTable)
                                                   : xReply.modify(xChange.sGroupObjName);
    for (const Column& xColumn : columnsOf(xGroup))
        xObj.set(xColumn.xId.psName, valueOf(xGroup, xColumn));
}

} // namespace

void sl_getConnGrpInfo(Params xParams, ConnGroups& xGroups)
{
    for (Param xParam : xParams) {
        if (xParam.name() == "Type" && xGroups.append() == nullptr) {
            SL_LOG(ERROR, "malloc failed");
            return;
        }
        for (const auto& xKey : kKeys) {
            if (!xGroups.empty() && xParam.name() == xKey.psKey) {
                xGroups.last()->*xKey.psMember = xParam.value();
                SL_LOG(DEBUG, "Connection Group %s:%s", xKey.psTracedAs, xParam.value().c_str());
            }
        }
    }
}

void sl_fillConnGrpInfo(ConnGroups& xGroups, Objects xHardware)
{
    const int nCount = xHardware.number(kWanSide.xGroupCount);
    SL_LOG(DEBUG, "WAN Group Count:%d", nCount);
    if (!isUsableCount(nCount))
        SL_LOG(CRITICAL, "Invalid value of WAN Group Count [%d]", nCount);

    for (ConnGrpInfo& xGroup : xGroups) {
        for (Object xStored : kWanSide.groups(xHardware)) {
            const Str sMode = xStored[dm::WanGroup::Mode];
            SL_LOG(DEBUG, "WAN Group Inteface Name:|%s| New Configuration Interface Name:|%s|", sMode.c_str(),
                   xGroup.sMode.c_str());
            if (sMode != xGroup.sMode)
                continue;
            xGroup.sConnType = "WAN";
            for (const Column& xColumn : kWanColumns) {
                if (xColumn.psMember != nullptr && xColumn.psMember != &ConnGrpInfo::sLinkEnable)
                    xGroup.*xColumn.psMember = xStored[xColumn.xId];
            }
            break;
        }
    }
}

GroupChange sl_getModifiedVendorObject(const ConnGrpInfo& xGroup, const InHand& xInHand)
{
    GroupChange xChange;
    if (xGroup.isWan() || xGroup.isLan())
        reconcile(xGroup, xInHand, xChange);
    else
        SL_LOG(DEBUG, "Improper Connection Type:%s[LAN/WAN]", xGroup.sConnType.c_str());

    xChange.bL1Enabled = isTrue(xGroup.sEnable);
    xChange.bL1LinkEnabled = isTrue(xGroup.sLinkEnable);
    xChange.bModified = xChange.bModified || xChange.bNewConnGroup;
    SL_LOG(DEBUG, "New Connection Group:%d L1 Object Enabled:%d", xChange.bNewConnGroup, xChange.bL1Enabled);
    SL_LOG(DEBUG, "New Data in Interface Registration Notifcation:%d pbL1Enabled:%d pbL1LinkEnabled:%d",
           xChange.bModified, xChange.bL1Enabled, xChange.bL1LinkEnabled);
    return xChange;
}

GroupChange sl_updateVendorConfig(xSlRequest& xRequest, const InHand& xInHand, const ConnGrpInfo& xGroup)
{
    const GroupChange xChange = sl_getModifiedVendorObject(xGroup, xInHand);
    if (!xChange.bModified) {
        SL_LOG(DEBUG, "No new information found in this Interface Registration Notification");
        return xChange;
    }
    sl_updateVendorDB(xRequest, xGroup, xChange);
    if (!xChange.bNewConnGroup)
        sl_addRemInterfaceUCISection(xGroup, OBJ_DEL);
    if (xChange.bL1Enabled && xChange.bL1LinkEnabled)
        sl_addRemInterfaceUCISection(xGroup, OBJ_ADD);
    else
        SL_LOG(INFO, "Disabled Connection Mode[%s]; Not adding Interface UCI Section", xGroup.sMode.c_str());
    return xChange;
}

int sl_addRemInterfaceUCISection(const ConnGrpInfo& xGroup, uint32_t unOper)
{
    SL_LOG(DEBUG, "Conn Mode:%s Bond:%s Conn Base Interface Name:%s", xGroup.sMode.c_str(),
           xGroup.sBond.c_str(), xGroup.sIfname.c_str());
    if (xGroup.sBond == "true") {
        const UciSection xSection(Path::format("%s0", xGroup.sMode.c_str()));
        if (unOper == OBJ_ADD) {
            xSection.create("interface");
            xSection.set("ifname", xGroup.sBondMembers);
            xSection.set("type", xGroup.sMode);
        } else {
            xSection.remove();
        }
        return xSection.commit();
    }
    // ATM has an interface for each link instead.
    if (xGroup.sMode == "ATM")
        return 0;
    return unOper == OBJ_ADD ? addHardwareSection(xGroup.sIfname) : deleteHardwareSection(xGroup.sIfname);
}

int sl_bringConnections(xSlRequest& xRequest, const ConnGrpInfo& xGroup, const InHand& xInHand,
                        GroupState xState)
{
    if (!xGroup.isWan() && !xGroup.isLan()) {
        SL_LOG(ERROR, "Unknown Connection Type:%s[LAN/WAN]", xGroup.sConnType.c_str());
        return -1;
    }
    sl_initConn(xRequest, xGroup.sConnType, xGroup.sIfname, xInHand, xState);
    sl_reloadNetwork();
    return 0;
}
