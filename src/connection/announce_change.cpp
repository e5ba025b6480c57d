#include "connection/announcements.h"

#include "common/hardware.h"
#include "common/naming.h"
#include "common/notification.h"
#include "common/related_objects.h"
#include "common/wan_lookup.h"
#include "network_dns/dns_relay.h"

namespace {

NotifyId byAction(uint32_t unAction, NotifyId eAdd, NotifyId eDelete, NotifyId eModify)
{
    if (unAction == OBJ_ADD)
        return eAdd;
    return unAction == OBJ_DEL ? eDelete : eModify;
}

int sendTraced(const Notification& xMsg, NotifyId eId, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, INFO, "---------------------- [NW SL]: Sent %s [Id:%d] ----------------------\n",
               notificationName(eId), eId);
    return xMsg.send(eId);
}

} // namespace

int sl_sendConnModNotification(xSlRequest* pxRequest, const Connection& xConn, const ConnChange& xChange,
                               const InHand& xInHand)
{
    const Str sAddrType = shortAddrType(xConn.sAddrType);
    Notification xMsg;
    xMsg.add("connname", xConn.sUCISection);
    if (xChange.unAction == OBJ_MODIFY)
        xMsg.add("old_conn_ifname", xChange.sOldIfname).add("new_conn_ifname", xConn.sIfname);
    else
        xMsg.add("conn_ifname", xConn.sIfname).addFlag("default_wan", xConn.bDefaultConn);
    xMsg.add("conntype", sl_getConnectionType(xConn.sL1Object, xInHand))
        .add("mappingobj", xConn.sMappingObjName)
        .add("addrtype", sAddrType);
    if (!xMsg.ready())
        return -1;

    int nRet = 0;
    if (!xChange.bSkipMain) {
        const NotifyId eId = sAddrType == "Bridged" ? byAction(xChange.unAction, NOTIFY_BRIDGED_WAN_ADD,
                                                               NOTIFY_BRIDGED_WAN_DEL, NOTIFY_WAN_MODIFY)
                                                    : byAction(xChange.unAction, NOTIFY_WAN_ADD,
                                                               NOTIFY_WAN_DEL, NOTIFY_WAN_MODIFY);
        if (eId == NOTIFY_WAN_DEL)
            dns_notify(pxRequest, xMsg.record(eId));
        nRet = sendTraced(xMsg, eId);
    }
    SL_LOG(DEBUG, "bIPv6Enable:%d bLinkEnabled:%d\n", xChange.bIPv6Enable, xChange.bLinkEnabled);
    if (xChange.bIPv6Enable && xChange.bLinkEnabled)
        nRet = sendTraced(
            xMsg, byAction(xChange.unAction, NOTIFY_IPV6_WAN_ADD, NOTIFY_IPV6_WAN_DEL, NOTIFY_WAN_MODIFY));
    return nRet;
}

int announceIpv6Side(const Connection& xConn, const InHand& xInHand)
{
    bool bIPv6Enable = false;
    if (readIpv6Enable(xConn.sMappingObjName, bIPv6Enable) != 0)
        return -1;
    if (bIPv6Enable)
        sl_sendConnModNotification(nullptr, xConn, {.bIPv6Enable = true, .bSkipMain = true}, xInHand);
    return 0;
}

int sl_sendLANModNotification(const Connection& xConn, Str sOldIfname, const ConnAddress& xOld,
                              const ConnAddress& xNew)
{
    Notification xMsg;
    xMsg.add("connname", xConn.sUCISection)
        .add("old_conn_ifname", sOldIfname)
        .add("new_conn_ifname", xConn.sIfname)
        .add("conntype", sl_getConnectionType(xConn.sL1Object))
        .add("mappingobj", xConn.sMappingObjName)
        .add("addrtype",
             xConn.sAddrType == kAddrTypeBridged ? xConn.sAddrType : shortAddrType(xConn.sAddrType))
        .add("old_ipaddr", xOld.sIpAddr)
        .add("old_subnetmask", xOld.sSubnetMask)
        .add("new_ipaddr", xNew.sIpAddr)
        .add("new_subnetmask", xNew.sSubnetMask);
    if (!xMsg.ready())
        return -1;

    dns_notify(nullptr, xMsg.record(NOTIFY_DEFAULT_LAN_MODIFY));
    SL_LOG(DEBUG,
           "---------------------- [NW SL]: Sent NOTIFY_DEFAULT_LAN_MODIFY [Id:%d]----------------------\n",
           NOTIFY_DEFAULT_LAN_MODIFY);
    const int nRet = xMsg.send(NOTIFY_DEFAULT_LAN_MODIFY);
    SL_LOG(DEBUG, "NOTIFY_DEFAULT_LAN_MODIFY Return Status:%d\n", nRet);
    return nRet;
}

int announceRebuild(xSlRequest& xRequest, const Connection& xOldConn, Str sNewIfname, const ConnAddress& xOld,
                    const ConnAddress& xNew, bool bL1LinkEnabled, Str sNewAddrType)
{
    sl_sendConnDownNotification(xRequest, xOldConn, xOld);

    Connection xConn = xOldConn;
    xConn.sIfname = sNewIfname;
    if (!sNewAddrType.empty())
        xConn.sAddrType = sNewAddrType;
    // The LAN-modify notification moves the DNS relay, so it is for the primary LAN alone.
    if (!xConn.bWAN) {
        if (xConn.bDefaultConn)
            sl_sendLANModNotification(xConn, xOldConn.sIfname, xOld, xNew);
        return 0;
    }
    // The others now take it for down, so its next lease is news to them even if it is the same.
    int nRet = 0;
    if (xConn.sAddrType == kAddrTypeDhcp) {
        Reply xReply(xRequest.pxObjList);
        ReplyObject xClient;
        nRet = sl_getDhcp4ClientObject(xConn.sMappingObjName, OBJ_MODIFY, xReply, xClient);
        xClient.set("Status", "Disabled");
        if (xReply.failed())
            nRet = -1;
    }

    ConnChange xChange = {
        .unAction = OBJ_MODIFY, .sOldIfname = xOldConn.sIfname, .bLinkEnabled = bL1LinkEnabled};
    if (readIpv6Enable(xConn.sMappingObjName, xChange.bIPv6Enable) != 0)
        return -1;
    sl_sendConnModNotification(&xRequest, xConn, xChange);
    return nRet;
}

int sl_sendBridgeModNotification(Str sBridgeName, Str sOldMembers, Str sMembers, bool bDefaultLanBridge,
                                 uint32_t unAction)
{
    Notification xMsg;
    xMsg.add("bridge_connname", sBridgeName);
    if (unAction == OBJ_MODIFY)
        xMsg.add("old_bridge_members", sOldMembers).add("new_bridge_members", sMembers);
    else
        xMsg.add("bridge_members", sMembers);
    xMsg.addFlag("default_lan_bridge", bDefaultLanBridge);
    if (!xMsg.ready())
        return -1;
    return sendTraced(xMsg, byAction(unAction, NOTIFY_BRIDGE_ADD, NOTIFY_BRIDGE_DEL, NOTIFY_BRIDGE_MODIFY));
}

int sl_sendNewPrefixNotification(Str sConnIfname, Str sPrefix, Str sNextHop)
{
    Notification xMsg;
    if (!xMsg.add("conn_ifname", sConnIfname)
             .add("prefix", sPrefix)
             .add("nexthop", sNextHop)
             .add("origin", "Static")) {
        SL_LOG(ERROR, "ZOBA_CREATE_PARAM function is failed. \n");
        return -1;
    }
    return xMsg.send(NOTIFY_IPV6_NEW_PREFIX);
}
