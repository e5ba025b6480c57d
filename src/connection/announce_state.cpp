#include "connection/announcements.h"

#include "common/address.h"
#include "common/bridge_lookup.h"
#include "common/hardware.h"
#include "common/naming.h"
#include "common/notification.h"
#include "connection/acceleration.h"
#include "extensions/device.h"
#include "extensions/led.h"
#include "network_dns/dns_relay.h"

namespace {

// Going up and going down follow the same pattern under different ids.
struct Direction {
    NotifyId eWan;
    NotifyId eDefaultWan;
    NotifyId eBridgedWan;
    NotifyId eLoopback;
    NotifyId eDefaultLan;
    NotifyId eBridge;
    const char* psLedEvent;
};

constexpr Direction kUp = {NOTIFY_WAN_UP,
                           NOTIFY_DEFAULT_WAN_UP,
                           NOTIFY_BRIDGED_WAN_UP,
                           NOTIFY_LOOPBACK_UP,
                           NOTIFY_DEFAULT_LAN_UP,
                           NOTIFY_BRIDGE_UP,
                           "net_up"};
constexpr Direction kDown = {NOTIFY_WAN_DOWN,
                             NOTIFY_DEFAULT_WAN_DOWN,
                             NOTIFY_BRIDGED_WAN_DOWN,
                             NOTIFY_LOOPBACK_DOWN,
                             NOTIFY_DEFAULT_LAN_DOWN,
                             NOTIFY_BRIDGE_DOWN,
                             "net_down"};

bool isLoopback(const Connection& xConn)
{
    return xConn.sIfname == "lo";
}

bool isBridged(const Connection& xConn)
{
    return xConn.sAddrType == kAddrTypeBridged;
}

Value connectionTypeOf(const Connection& xConn)
{
    return isLoopback(xConn) ? "LOOPBACK" : sl_getConnectionType(xConn.sL1Object);
}

void traceArguments(const Connection& xConn, const ConnAddress& xAddress, Caller xCaller = {})
{
    SL_LOG_FOR(
        xCaller, DEBUG,
        "ConnName:%s sConnIfname:%s sMappingObjName:%s sFamily:%s sAddrType:%s sIpAddr:%s sSubnetMask:%s "
        "sL1Object:%s bGroup:%d bDefaultConn:%d nVLANId:%d\n",
        xConn.sUCISection.c_str(), xConn.sIfname.c_str(), xConn.sMappingObjName.c_str(),
        xAddress.sFamily.c_str(), xConn.sAddrType.c_str(), xAddress.sIpAddr.c_str(),
        xAddress.sSubnetMask.c_str(), xConn.sL1Object.c_str(), xConn.bWAN, xConn.bDefaultConn, xConn.nVLANId);
}

void addDescription(Notification& xMsg, const Connection& xConn, Str sConnectionType)
{
    xMsg.add("conntype", sConnectionType)
        .add("mappingobj", xConn.sMappingObjName)
        .add("addrtype", shortAddrType(xConn.sAddrType));
    if (isBridged(xConn))
        xMsg.add("vlanid", xConn.nVLANId >= 1 ? decimal(xConn.nVLANId) : "")
            .add("bridge_connname", sl_getBridgeName(xConn.sIfname));
    xMsg.addFlag("defconn", xConn.bDefaultConn);
}

void addUlaPrefix(Notification& xMsg)
{
    DbList xIp{ObjectList(ZOBA_CREATE_OBJ())};
    if (!xIp) {
        SL_LOG(ERROR, "ObjList Creation failed\n");
        return;
    }
    xIp.read("Device.IP.", SOPT_OBJVALUE);
    const Value sPrefix = xIp.value(dm::Ip::ULAPrefix);
    SL_LOG(DEBUG, "ULAPrefix: %s\n", sPrefix.c_str());
    if (const auto xPrefix = sl_validateIPv6Addr(sPrefix))
        xMsg.add("ULAPrefix", xPrefix->withDefaultLength());
    else
        SL_LOG(ERROR, "Invalid ULAPrefix value [%s]\n", sPrefix.c_str());
}

// Sends one payload under each id that applies to the connection.
struct Announcement {
    xSlRequest& xRequest;
    const Connection& xConn;
    const ConnAddress& xAddress;
    const Direction& xDirection;
    Notification& xMsg;
    Caller xCaller;

    void send(NotifyId eId) const
    {
        SL_LOG_FOR(xCaller, INFO, "-------------- [NW SL]: Sent %s [Id:%d Name:%s] -----------\n",
                   notificationName(eId), eId, xConn.sIfname.c_str());
        xMsg.send(eId);
    }

    void sendForWan() const
    {
        if (!isBridged(xConn))
            dns_notify(&xRequest, xMsg.record(xDirection.eWan));
        send(isBridged(xConn) ? xDirection.eBridgedWan : xDirection.eWan);
        // The LED follows IPv4 alone.
        if (xAddress.isIpv4())
            tavik_sl_sendLedNotification(xDirection.psLedEvent);
        if (xConn.bDefaultConn)
            send(isBridged(xConn) ? xDirection.eBridgedWan : xDirection.eDefaultWan);
    }

    void sendForLan() const
    {
        if (xConn.bDefaultConn && xDirection.eDefaultLan == NOTIFY_DEFAULT_LAN_UP) {
            dns_notify(&xRequest, xMsg.record(NOTIFY_DEFAULT_LAN_UP));
            addUlaPrefix(xMsg);
        }
        if (xConn.bDefaultConn)
            send(xDirection.eDefaultLan);
        if (xConn.sIfname.startsWith("br-")) {
            xMsg.add("BridgeMembers", sl_getBridgeMembers(xConn.sIfname));
            send(xDirection.eBridge);
        }
    }

    int sendAll() const
    {
        if (!xMsg.ready(xCaller))
            return -1;
        if (xConn.bWAN)
            sendForWan();
        else if (isLoopback(xConn))
            send(xDirection.eLoopback);
        else
            sendForLan();
        return 0;
    }
};

} // namespace

int sl_sendConnUpNotification(xSlRequest& xRequest, const Connection& xConn, const ConnAddress& xAddress)
{
    traceArguments(xConn, xAddress);
    SL_LOG(DEBUG, "sConnIfname:%s\n", xConn.sIfname.c_str());
    const Value sConnectionType = connectionTypeOf(xConn);
    for (Param xParam : Params(xRequest.pxParamList)) {
        if (!isLoopback(xConn) && xParam.name() == "conn_ifname")
            sl_sendAllZRTAddNotification(xParam.value(), xConn.bWAN);
    }
    SL_LOG(DEBUG, "sConnectionType:%s MappingObjName:%s sAddrType:%s\n", sConnectionType.c_str(),
           xConn.sMappingObjName.c_str(), xConn.sAddrType.c_str());

    Notification xMsg;
    xMsg.addCopies(xRequest.pxParamList);
    xMsg.add("family", xAddress.sFamily).add("subnetmask", xAddress.sSubnetMask);
    addDescription(xMsg, xConn, sConnectionType);
    return Announcement{xRequest, xConn, xAddress, kUp, xMsg, Caller()}.sendAll();
}

int sl_sendConnDownNotification(xSlRequest& xRequest, const Connection& xConn, const ConnAddress& xAddress)
{
    traceArguments(xConn, xAddress);
    const Value sConnectionType = connectionTypeOf(xConn);
    if (!isLoopback(xConn) && xAddress.isIpv4())
        clearIpAddr(xConn.sIfname);

    Notification xMsg;
    xMsg.add("connname", xConn.sUCISection).add("conn_ifname", xConn.sIfname);
    addDescription(xMsg, xConn, sConnectionType);
    xMsg.add("family", xAddress.sFamily)
        .add("ipaddr", xAddress.sIpAddr)
        .add("subnetmask", xAddress.sSubnetMask);
    if (Announcement{xRequest, xConn, xAddress, kDown, xMsg, Caller()}.sendAll() != 0)
        return -1;

    if (!isLoopback(xConn))
        sl_sendAllZRTDelNotification(xConn.sIfname, xConn.bWAN);
    return 0;
}
