#include "notify/notify.h"

#include "common/commands.h"
#include "common/hardware.h"
#include "common/record_list.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "connection/default_route.h"
#include "connection/stored_stack.h"

namespace {

struct MWANGrpInfo {
    Value sMwanId;
    // "1" has the highest priority.
    Value sMemberId;
    // The member's UCI section.
    Value sConnName;
    // OBJ_ADD or OBJ_DEL.
    uint32_t nOper = 0;
    MWANGrpInfo* pxNext = nullptr;
};

using Members = RecordList<MWANGrpInfo>;

int takeField(Param xParam, MWANGrpInfo& xMember, Caller xCaller = {})
{
    const Str sValue = xParam.value();
    if (xParam.name() == "conn_name") {
        xMember.sConnName = sValue;
        SL_LOG_FOR(xCaller, DEBUG, "Connetction Name:%s", sValue.c_str());
    } else if (xParam.name() == "member_id") {
        xMember.sMemberId = sValue;
        SL_LOG_FOR(xCaller, DEBUG, "WAN Memeber ID:%s", sValue.c_str());
    } else if (xParam.name() == "mwan_id") {
        xMember.sMwanId = sValue;
        SL_LOG_FOR(xCaller, DEBUG, "MWAN Group ID:%s", sValue.c_str());
    } else if (xParam.name() == "oper") {
        if (sValue != "1" && sValue != "0") {
            SL_LOG_FOR(xCaller, ERROR, "Invalid MWAN Operation [%s]", sValue.c_str());
            return -1;
        }
        xMember.nOper = sValue == "1" ? OBJ_ADD : OBJ_DEL;
        SL_LOG_FOR(xCaller, DEBUG, "MWAN Oper:%d", xMember.nOper);
    }
    return 0;
}

int sl_getMWANGrpInfo(Params xParams, Members& xMembers)
{
    for (Param xParam : xParams) {
        if (xParam.name() == "conn_name" && xMembers.append() == nullptr) {
            SL_LOG(ERROR, "malloc failed");
            return -1;
        }
        if (xParam.name() == "policy")
            SL_LOG(DEBUG, "MWAN Policy:%s", xParam.value().c_str());
        if (!xMembers.empty() && takeField(xParam, *xMembers.last()) != 0)
            return -1;
    }
    return 0;
}

// The stored connections, read once for all members.
struct Connections {
    NwHardware xHardware;
    DbList xIp = readSubtree("Device.IP.");

    bool areUsable(Caller xCaller = {}) const
    {
        return xHardware && xIp &&
               hasEntries(xIp.number(dm::Ip::InterfaceNumberOfEntries), "IP Interface", xCaller) &&
               hasEntries(xHardware.number(kWanSide.xConnectionCount), "WAN Connection", xCaller);
    }

    // Empty when no WAN connection has this section.
    Wan withSection(Str sUCISection) const
    {
        const Object xEntry =
            kWanSide.connections(xHardware).find(dm::WanConnection::UciSection, sUCISection);
        const Str sIfname = xEntry[dm::WanConnection::ConnectionName];
        if (sIfname.empty())
            return {};
        return {ipInterfaces(xIp).find(dm::IpInterface::Name, sIfname).path(), sIfname, sUCISection};
    }

    Wan defaultWan() const
    {
        for (Object xInterface : ipInterfaces(xIp)) {
            if (!isTrue(xInterface[dm::IpInterface::X_KORVEN_COM_DefaultGateway]))
                continue;
            const Str sIfname = xInterface[dm::IpInterface::Name];
            return {xInterface.path(), sIfname,
                    kWanSide.connections(xHardware).find(dm::WanConnection::ConnectionName,
                                                         sIfname)[dm::WanConnection::UciSection]};
        }
        return {};
    }

    static bool hasEntries(int nCount, const char* psTable, Caller xCaller)
    {
        SL_LOG_FOR(xCaller, DEBUG, "%s NumberOfEntries: %d", psTable, nCount);
        if (nCount < 1)
            SL_LOG_FOR(xCaller, ERROR, "Invalid value of %s NumberOfEntries [%d]", psTable, nCount);
        return nCount >= 1;
    }
};

// A failover group that holds the default WAN gives the route to its member 1. Empty when it stays.
Wan chooseFailOverDefault(const Members& xMembers, Str sPolicy, const Connections& xStored,
                          const Wan& xDefault, Caller xCaller = {})
{
    if (xMembers.first()->nOper != OBJ_ADD)
        return {};
    bool bMWANHasDefWAN = false;
    Wan xHighest;
    for (const MWANGrpInfo& xMember : xMembers) {
        // It will be skipped, and so could not get the metric that a move needs.
        if (xMember.nOper == 0)
            continue;
        const Wan xWan = xStored.withSection(xMember.sConnName);
        bMWANHasDefWAN = bMWANHasDefWAN || (xWan && xWan.sUCISection == xDefault.sUCISection);
        if (xWan && xMember.sMemberId == "1")
            xHighest = xWan;
    }
    SL_LOG_FOR(xCaller, DEBUG, "sPolicy:|%s| bMWANHasDefWAN:%d sHighestPriorityWAN:|%s|", sPolicy.c_str(),
               bMWANHasDefWAN, xHighest.sUCISection.c_str());
    return sPolicy == "FailOver" && bMWANHasDefWAN && xHighest.sUCISection != xDefault.sUCISection ? xHighest
                                                                                                   : Wan();
}

Value describeMembership(const MWANGrpInfo& xMember, Str sDescription, Caller xCaller = {})
{
    if (xMember.nOper == OBJ_DEL) {
        if (sDescription.empty())
            SL_LOG_FOR(xCaller, ERROR, "Invalid Description field for Multiwan member:%s [%s]",
                       xMember.sConnName.c_str(), sDescription.c_str());
        const Value sPlain = withoutMultiWanTag(sDescription);
        SL_LOG_FOR(xCaller, DEBUG, "Modified Description for MWAN Del:|%s|", sPlain.c_str());
        return sPlain;
    }
    // The tag is how the member's metric is found again, so it is the text before it that gives way.
    const Value sTag =
        Value::format(" [MWAN%s:member%s]", xMember.sMwanId.c_str(), xMember.sMemberId.c_str());
    Value sTagged(withoutMultiWanTag(sDescription), Value::kMaxLength - sTag.size());
    sTagged.append(sTag);
    SL_LOG_FOR(xCaller, DEBUG, "Modified Description for MWAN Add:|%s|", sTagged.c_str());
    return sTagged;
}

int sl_handleSingleMWANInfo(const InHand& xInHand, const MWANGrpInfo& xMember, const Connections& xStored,
                            Str sDefWANUCI)
{
    const Wan xWan = xStored.withSection(xMember.sConnName);
    if (!xWan || xMember.nOper == 0) {
        SL_LOG(ERROR, "Skipping Multiwan member %s: %s", xMember.sConnName.c_str(),
               xWan ? "no operation" : "no such WAN connection");
        return 0;
    }
    const Path sIpv4ObjName = firstAddressOf(xWan.sObjName);
    SL_LOG(DEBUG, "IPv4 Object Name:%s", sIpv4ObjName.c_str());
    const Str sDescription =
        xStored.xIp.all(Oid::Ipv4Address).at(sIpv4ObjName)[dm::Ipv4Address::X_KORVEN_COM_Description];
    SL_LOG(DEBUG, "Description for %s connection:%s", xMember.sConnName.c_str(), sDescription.c_str());

    const Value sNewDescription = describeMembership(xMember, sDescription);
    SL_LOG(DEBUG, "Modified Description:|%s|", sNewDescription.c_str());

    const bool bDefault = xMember.sConnName == sDefWANUCI;
    const auto sMetric = decimal(bDefault ? kDefaultWanMetric : standbyMetric(sNewDescription));
    SL_LOG(DEBUG, "Setting metric %s to connection %s", sMetric.c_str(), xMember.sConnName.c_str());
    const int nProvided =
        xMember.nOper == OBJ_ADD ? takeWanIntoUse(xWan.sObjName, xWan.sUCISection, bDefault, xInHand) : 0;
    const UciSection xSection(xMember.sConnName);
    xSection.setMetric(sMetric);
    const int nCommitted = xSection.commit();
    sl_reloadNetwork();

    // The description is stored all the same: start-up takes the metric from it.
    Reply xReply(xInHand.xReply);
    xReply.modify(sIpv4ObjName).set("X_KORVEN_COM_Description", sNewDescription);
    return nProvided != 0 || nCommitted != 0 ? -1 : xReply.result();
}

// -1, after an ERROR line, when there is none.
int findWanBySection(Str sUCISection, Wan& xWan, Caller xCaller = {})
{
    const Connections xStored;
    xWan = xStored.withSection(sUCISection);
    if (!xWan)
        SL_LOG_FOR(xCaller, ERROR, "Connection Name (%s) not found in Database\n", sUCISection.c_str());
    return xWan ? 0 : -1;
}

} // namespace

int sl_handleMWANInfo(xSlRequest& xRequest)
{
    if (!newReplyList(xRequest))
        return -1;
    const Params xParams = xRequest.pxParamList;
    Members xMembers("multi_wan.cpp");
    if (const int nRet = sl_getMWANGrpInfo(xParams, xMembers); nRet != 0 || xMembers.empty()) {
        SL_LOG(ERROR, "Unable to fetch MultiWan Information");
        return nRet;
    }
    SL_LOG(DEBUG, "Multiwan is configured in %s policy", xParams["policy"].c_str());
    const Connections xStored;
    if (!xStored.areUsable())
        return 0;
    Wan xDefault = xStored.defaultWan();
    SL_LOG(DEBUG, "Def WAN Name:%s UciSection:%s ObjName:%s", xDefault.sIfname.c_str(),
           xDefault.sUCISection.c_str(), xDefault.sObjName.c_str());

    // Both ends of such a move are members, and get their metrics below.
    if (const Wan xNew = chooseFailOverDefault(xMembers, xParams["policy"], xStored, xDefault)) {
        sl_sendDefWANChangeNotification(xDefault, xNew);
        Reply xReply(xRequest.pxObjList);
        answerDefaultMove(xReply, xDefault, xNew);
        if (xReply.failed())
            return -1;
        xDefault = xNew;
    }
    const InHand xInHand = {.xReply = xRequest.pxObjList};
    int nRet = 0;
    for (const MWANGrpInfo& xMember : xMembers) {
        if (sl_handleSingleMWANInfo(xInHand, xMember, xStored, xDefault.sUCISection) != 0)
            nRet = -1;
    }
    return nRet;
}

int sl_handleMWANDefWANChangeReq(xSlRequest& xRequest)
{
    const Params xParams = xRequest.pxParamList;
    const Str sMWANName = xParams["mwan_name"];
    const Str sNewDefWANUCI = xParams["new_defwan_connname"];
    SL_LOG(DEBUG, "MWANName:%s New DefWAN Name:%s New DefWAN Status:%s", sMWANName.c_str(),
           sNewDefWANUCI.c_str(), xParams["new_defwan_status"].c_str());

    Wan xOld;
    Value sDescription;
    if (findDefaultWan(xOld) != 0 ||
        (xOld && readValue(firstAddressOf(xOld.sObjName), dm::Ipv4Address::X_KORVEN_COM_Description,
                           sDescription) != 0))
        return -1;
    SL_LOG(DEBUG, "MuntiWAN Name:%s Default WAN Description:%s", sMWANName.c_str(), sDescription.c_str());
    if (sMWANName.empty() || !sDescription.contains(sMWANName)) {
        SL_LOG(DEBUG, "No need of changing default WAN as it is not part of MultiWAN");
        return 0;
    }
    SL_LOG(DEBUG, "sOldDefWANUCI:|%s| sNewDefWANUCI:|%s|", xOld.sUCISection.c_str(), sNewDefWANUCI.c_str());
    if (xOld.sUCISection == sNewDefWANUCI) {
        SL_LOG(DEBUG, "Requested wan is already default wan; Ignoring default wan change request ...");
        return 0;
    }

    Wan xNew;
    if (findWanBySection(sNewDefWANUCI, xNew) != 0 || !newReplyList(xRequest) ||
        moveDefaultRoute({.xReply = xRequest.pxObjList}, xOld, xNew) != 0)
        return -1;
    Reply xReply(xRequest.pxObjList);
    answerDefaultMove(xReply, xOld, xNew);
    return xReply.result();
}
