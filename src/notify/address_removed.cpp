#include "notify/notify.h"

#include "common/path.h"
#include "common/wan_lookup.h"
#include "notify/address_event.h"

namespace {

void announceDown(xSlRequest& xRequest, const AddressEvent& xEvent, Caller xCaller = {})
{
    const bool bWAN = xEvent.bGroup;
    bool bDefaultConn = xEvent.sConnIfname == kLanIfname;
    if (bWAN) {
        const Path sDefaultWan = lookUpDefaultWan(xCaller);
        SL_LOG_FOR(xCaller, DEBUG, "Default WAN Obj: %s", sDefaultWan.c_str());
        bDefaultConn = samePath(sDefaultWan, xEvent.sMappingObjName);
    }
    const ConnAddress xLost = {xEvent.xAddress[dm::Ipv4Address::IPAddress],
                               xEvent.xAddress[dm::Ipv4Address::SubnetMask], xEvent.sFamily};
    sl_sendConnDownNotification(xRequest, xEvent.describe(bWAN, bDefaultConn), xLost);
}

int recordIpv4Loss(const AddressEvent& xEvent, const ReplyObject& xInterface, Reply& xReply)
{
    Ipv4Objects xObjects;
    if (const int nRet = xObjects.collect(xEvent, xReply); nRet != 0)
        return nRet;
    xInterface.set("Status", "Down");
    xObjects.xAddress.set("Status", "Disabled");
    // A static connection's values are its settings.
    if (!xEvent.isType(kAddrTypeStatic)) {
        xObjects.xAddress.set("IPAddress", "").set("SubnetMask", "");
        xObjects.xRoute.set("GatewayIPAddress", "");
    }
    xObjects.xRoute.set("Status", "Disabled");
    xObjects.xDhcpClient.set("Status", "Disabled");
    xObjects.xPpp.set("Status", "Down").set("ConnectionStatus", "Disconnected");
    return 0;
}

} // namespace

int sl_handleIfaceIpaddrRem(xSlRequest& xRequest)
{
    SL_LOG(INFO, "Processing NOTIFY_NETIFD_IPADDRESS_DEL ...");
    AddressEvent xEvent;
    if (xEvent.read(xRequest.pxParamList, "Invalid") != 0)
        return -1;
    int nRet = xEvent.readLowerLayers();
    announceDown(xRequest, xEvent);

    if (!ensureReplyList(xRequest))
        return -1;
    SL_LOG(DEBUG, "sMappingObjName: %s", xEvent.sMappingObjName.c_str());
    Reply xReply(xRequest.pxObjList);
    const ReplyObject xInterface = xReply.modify(xEvent.sMappingObjName);
    if (xEvent.isIpv4())
        nRet = recordIpv4Loss(xEvent, xInterface, xReply);
    else if (xEvent.isType(kAddrTypeStatic))
        modifyIpv6Address(xEvent, xReply).set("Status", "Disabled");
    else
        SL_LOG(DEBUG, "IPv6 Down event other than Static Connection is ignored");
    return xReply.failed() ? -1 : nRet;
}
