#include "common/hardware.h"

#include <initializer_list>

#include "common/naming.h"
#include "common/path.h"

const Side kWanSide = {
    "WAN",
    "Device.X_KORVEN_COM_NwHardware.WANGroup.",
    dm::NwHardware::WANGroupNumberOfEntries,
    dm::WanGroup::Enable,
    dm::WanGroup::LinkEnable,
    dm::WanGroup::Mode,
    dm::WanGroup::InterfaceName,
    dm::WanGroup::L1ObjectName,
    "Device.X_KORVEN_COM_NwHardware.WANConnection.",
    dm::NwHardware::WANConnectionNumberOfEntries,
    dm::WanConnection::ConnectionName,
    dm::WanConnection::UciSection,
    dm::WanConnection::BaseInterfaceName,
};

const Side kLanSide = {
    "LAN",
    "Device.X_KORVEN_COM_NwHardware.LANGroup.",
    dm::NwHardware::LANGroupNumberOfEntries,
    dm::LanGroup::Enable,
    dm::LanGroup::LinkEnable,
    dm::LanGroup::Mode,
    dm::LanGroup::InterfaceName,
    dm::LanGroup::L1ObjectName,
    "Device.X_KORVEN_COM_NwHardware.LANConnection.",
    dm::NwHardware::LANConnectionNumberOfEntries,
    dm::LanConnection::ConnectionName,
    dm::LanConnection::UciSection,
    dm::LanConnection::BaseInterfaceName,
};

namespace {

// DSL links have their mode in their path.
Str dslModeOf(Str sL1MappingObject)
{
    if (isPtmLink(sL1MappingObject))
        return "PTM";
    return sl_isATMWAN(sL1MappingObject) ? "ATM" : "";
}

struct OwningGroup {
    const Side& xSide;
    Object xGroup;
};

// On the WAN side the first group of a mode speaks for every group of that mode.
OwningGroup findOwningGroup(Str sL1MappingObject, Objects xHardware, Caller xCaller = {})
{
    Str sMode = dslModeOf(sL1MappingObject);
    if (sMode.empty()) {
        if (!xHardware.all(Oid::WanGroup).findReferenceTo(dm::WanGroup::L1ObjectName, sL1MappingObject))
            return {kLanSide, kLanSide.checkedGroups(xHardware, xCaller)
                                  .findReferenceTo(kLanSide.xL1ObjectName, sL1MappingObject)};
        for (Object xGroup : kWanSide.groups(xHardware)) {
            if (samePath(xGroup[dm::WanGroup::L1ObjectName], sL1MappingObject))
                sMode = xGroup[dm::WanGroup::Mode];
        }
    }
    return {kWanSide, kWanSide.checkedGroups(xHardware, xCaller).find(dm::WanGroup::Mode, sMode)};
}

ConnectionEntry describeEntry(Object xEntry, const Side& xSide)
{
    return {xEntry.path(), xEntry[xSide.xUciSection], &xSide == &kWanSide};
}

} // namespace

ObjectRange Side::groups(Objects xHardware) const
{
    const int nCount = xHardware.number(xGroupCount);
    return xHardware.all(xEnable.eObject, isUsableCount(nCount) ? nCount : 0);
}

ObjectRange Side::checkedGroups(Objects xHardware, Caller xCaller) const
{
    if (const int nCount = xHardware.number(xGroupCount); !isUsableCount(nCount))
        SL_LOG_FOR(xCaller, ERROR, "Invalid value of %s Group Count [%d]\n", psName, nCount);
    return groups(xHardware);
}

ObjectRange Side::connections(Objects xHardware) const
{
    return xHardware.all(xConnectionName.eObject, xHardware.number(xConnectionCount));
}

NwHardware::NwHardware(const InHand& xInHand, Caller xCaller) : Objects(xInHand.xGroups)
{
    if (!xInHand.xGroups) {
        m_xOwn = readSubtree(kNwHardwarePath, xCaller);
        m_pxHead = m_xOwn.head();
        m_bOwnRead = true;
    }
}

int sl_isL1Enabled(Str sL1MappingObject, const InHand& xInHand, bool& bL1LinkEnabled)
{
    // Several L1 objects make a bridge, whose ports are judged one by one.
    if (sL1MappingObject.contains(",")) {
        bL1LinkEnabled = true;
        return 0;
    }
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;

    const auto [xSide, xGroup] = findOwningGroup(sL1MappingObject, xHardware);
    if (!xGroup) {
        SL_LOG(DEBUG, "psL1MappingObject[%s] not found in VendorConfig\n", sL1MappingObject.c_str());
        return -1;
    }
    bL1LinkEnabled = isTrue(xGroup[xSide.xLinkEnable]);
    if (!isTrue(xGroup[xSide.xEnable])) {
        SL_LOG(INFO, "L1 Object %s is disabled\n", sL1MappingObject.c_str());
        return -1;
    }
    return 0;
}

Value sl_getConnectionType(Str sL1MappingObject, const InHand& xInHand)
{
    if (sL1MappingObject.contains(","))
        return "ETH";
    if (const Str sMode = dslModeOf(sL1MappingObject); !sMode.empty())
        return sMode;

    const NwHardware xHardware(xInHand);
    const Object xGroup =
        kWanSide.groups(xHardware).findReferenceTo(dm::WanGroup::L1ObjectName, sL1MappingObject);
    if (xHardware && !xGroup)
        SL_LOG(CRITICAL, "WAN Mode not known for connection L1 ObjectName:%s\n", sL1MappingObject.c_str());
    return xGroup[dm::WanGroup::Mode];
}

int sl_CheckMACVLANSupport(Str sL1ObjectName, Str sL1MappingObject, const InHand& xInHand, bool& bMACVLAN)
{
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    if (xHardware.value(dm::NwHardware::MACVLANEnable) == "false") {
        bMACVLAN = false;
        return 0;
    }

    const Value sMode = sl_getConnectionType(sL1MappingObject, {.xGroups = xHardware});
    for (Object xGroup : kWanSide.groups(xHardware)) {
        if (samePath(xGroup[dm::WanGroup::L1ObjectName], sL1ObjectName) &&
            xGroup[dm::WanGroup::Mode] == sMode) {
            bMACVLAN = xGroup[dm::WanGroup::MACVLAN] == "true";
            break;
        }
    }
    return 0;
}

ConnectionEntry sl_getUCISection(Str sConnIfname, bool bWAN)
{
    const NwHardware xHardware;
    if (!xHardware)
        return {};
    const Side& xSide = sideOf(bWAN);
    if (const int nCount = xHardware.number(xSide.xConnectionCount); nCount < 1) {
        SL_LOG(ERROR, "%s value of %s Connection NumberOfEntries [%d]\n", bWAN ? "Improper" : "Invalid",
               xSide.psName, nCount);
        return {};
    }

    const Object xFound = xSide.connections(xHardware).find(xSide.xConnectionName, sConnIfname);
    if (!xFound) {
        SL_LOG(ERROR, "Connection Name (%s) not found in Database\n", sConnIfname.c_str());
        return {};
    }
    const ConnectionEntry xEntry = describeEntry(xFound, xSide);
    SL_LOG(DEBUG, "psConnIfname:%s psUCISection:%s psConnObjName:%s\n", sConnIfname.c_str(),
           xEntry.sUCISection.c_str(), xEntry.sConnObjName.c_str());
    return xEntry;
}

ConnectionEntry sl_getConnInfo(Str sConnIfname, Objects xHardware)
{
    for (const Side* pxSide : {&kWanSide, &kLanSide}) {
        const int nCount = xHardware.number(pxSide->xConnectionCount);
        SL_LOG(DEBUG, "%s Connection NumberOfEntries: %d\n", pxSide->psName, nCount);
        if (nCount < 1)
            SL_LOG(ERROR, "Invalid value of %s Connection NumberOfEntries [%d]\n", pxSide->psName, nCount);

        for (Object xEntry : pxSide->connections(xHardware)) {
            const Str sName = xEntry[pxSide->xConnectionName];
            SL_LOG(DEBUG, "sVal:|%s| psConnIfname:|%s|\n", sName.c_str(), sConnIfname.c_str());
            if (sName == sConnIfname) {
                SL_LOG(DEBUG, "psUCISection:|%s|\n", xEntry[pxSide->xUciSection].c_str());
                return describeEntry(xEntry, *pxSide);
            }
        }
        SL_LOG(DEBUG, "Connection Name (%s) not found in %s Connection List\n", sConnIfname.c_str(),
               pxSide->psName);
    }
    return {};
}

void removeEntry(Reply& xReply, Object xEntry)
{
    if (xEntry && !xReply.removes(xEntry.path()))
        xReply.remove(xEntry.path());
}

void removeEntry(ObjList* pxReply, Object xEntry)
{
    Reply xReply(pxReply);
    removeEntry(xReply, xEntry);
}

ReplyObject addConnectionEntry(Reply& xReply, bool bWAN, Str sConnIfname, Str sUCISection, Str sBaseIfname)
{
    const Side& xSide = sideOf(bWAN);
    // A connection whose delete was only stored leaves its entry until the next start, and a new one may take
    // its name or section: the new entry replaces it, so that every lookup finds the connection that runs.
    const DbList xStored = readSubtree(xSide.psConnectionTable);
    for (Object xEntry : xStored.all(xSide.xConnectionName.eObject)) {
        if (xEntry[xSide.xConnectionName] == sConnIfname || xEntry[xSide.xUciSection] == sUCISection)
            removeEntry(xReply, xEntry);
    }
    const Str sTable = xSide.psConnectionTable;
    const Path sWithoutDot(sTable, sTable.size() - 1);
    return xReply.append(sTable, OBJ_ADD, {.psLoggedAs = sWithoutDot.c_str()})
        .set("ConnectionName", sConnIfname)
        .set("UciSection", sUCISection)
        .set("BaseInterfaceName", sBaseIfname);
}

int sl_getL1ObjNameFromBaseIfName(Str sLanBaseIfname, Value& sL1ObjName)
{
    const DbList xGroups = search(kLanSide.psGroupTable, {dm::LanGroup::InterfaceName, sLanBaseIfname});
    if (const Object xGroup = xGroups.find(dm::LanGroup::InterfaceName, sLanBaseIfname))
        sL1ObjName = xGroup[dm::LanGroup::L1ObjectName];
    return xGroups ? 0 : -1;
}

int sl_getL1ObjNameFromConnIfName(Str sConnIface, bool bWAN, Value& sL1ObjName)
{
    const NwHardware xHardware;
    if (!xHardware)
        return -1;
    const Side& xSide = sideOf(bWAN);

    Object xGroup;
    if (const Object xEntry = xHardware.find(xSide.xConnectionName, sConnIface))
        xGroup = xHardware.find(xSide.xInterfaceName, xEntry[xSide.xBaseInterfaceName]);
    else
        SL_LOG(ERROR, "Base Interface Name not found for :%s\n", sConnIface.c_str());

    if (xGroup)
        sL1ObjName = xGroup[xSide.xL1ObjectName];
    else
        SL_LOG(ERROR, "L1ObjectName not found for :%s\n", sConnIface.c_str());
    return 0;
}

int sl_isLANPort(Str sBaseIfname, const InHand& xInHand)
{
    DbList xOwn;
    Objects xGroups = xInHand.xGroups;
    if (!xGroups) {
        xOwn = readSubtree(kLanSide.psGroupTable);
        xGroups = xOwn;
    }
    if (!xGroups.find(dm::LanGroup::InterfaceName, sBaseIfname))
        return -1;
    SL_LOG(DEBUG, "%s is a lan port\n", sBaseIfname.c_str());
    return 0;
}
