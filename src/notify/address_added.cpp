#include "notify/notify.h"

#include "common/address.h"
#include "common/files.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "extensions/device.h"
#include "notify/address_conflict.h"
#include "notify/address_event.h"

namespace {

// The DHCP client's DNSServers.
Value dnsServersOf(Params xParams)
{
    Str sDns1;
    Str sDns2;
    for (Param xParam : xParams) {
        if (xParam.name() == "dns1" && !xParam.value().empty())
            sDns1 = xParam.value();
        else if (xParam.name() == "dns2" && !xParam.value().empty())
            sDns2 = xParam.value();
    }
    return Value::format("%s%s%s", sDns1.c_str(), sDns1.empty() || sDns2.empty() ? "" : ",", sDns2.c_str());
}

bool holds(Object xObj, ParamId xId, Str sValue)
{
    const Param xParam = xObj.find(xId);
    return xParam && xParam.value() == sValue;
}

bool clientHasLease(Object xClient, Params xParams)
{
    const Str sStatus = xClient[dm::Dhcpv4Client::Status];
    return (sStatus.startsWithNoCase("Enabled") || sStatus.startsWith("1") ||
            sStatus.startsWithNoCase("true")) &&
           xParams.find("ipaddr") && xParams.find("prefix") && xParams.find("nexthop") &&
           holds(xClient, dm::Dhcpv4Client::IPAddress, xParams["ipaddr"]) &&
           holds(xClient, dm::Dhcpv4Client::SubnetMask, sl_prefixToCIDR(toInt(xParams["prefix"]))) &&
           holds(xClient, dm::Dhcpv4Client::IPRouters, xParams["nexthop"]) &&
           holds(xClient, dm::Dhcpv4Client::DNSServers, dnsServersOf(xParams));
}

// A renewal that changes nothing must not make every other service restart.
bool tavik_sl_handle_isSameAddr(const AddressEvent& xEvent, Params xParams)
{
    const DbList xDhcp = readSubtree("Device.DHCPv4.");
    SL_LOG(DEBUG, "DHCPv4 Client Number Of Entries: %d", xDhcp.number(dm::Dhcpv4::ClientNumberOfEntries));
    return clientHasLease(findDhcpClient(xDhcp, xEvent.sMappingObjName), xParams) &&
           holds(xEvent.xAddress, dm::Ipv4Address::IPAddress, xParams["ipaddr"]) &&
           xEvent.xInterface[dm::IpInterface::Status].startsWithNoCase("Up");
}

void announceUp(xSlRequest& xRequest, AddressEvent& xEvent, Caller xCaller = {})
{
    const Str sDefaultGw = xEvent.xInterface[dm::IpInterface::X_KORVEN_COM_DefaultGateway];
    SL_LOG_FOR(xCaller, DEBUG, "sMappingObjName:%s sLowerLayer:%s sDefaultGw:%s sAddrType:%s",
               xEvent.sMappingObjName.c_str(), xEvent.xInterface[dm::IpInterface::LowerLayers].c_str(),
               sDefaultGw.c_str(), xEvent.sAddrType.c_str());
    Ipv4Text sSubnetMask;
    for (Param xParam : Params(xRequest.pxParamList)) {
        if (xParam.name() == "prefix")
            sSubnetMask = sl_prefixToCIDR(toInt(xParam.value()));
        else if (xParam.name() == "ipaddr" && xEvent.sConnIfname != "lo")
            tavik_setIpAddr(xEvent.sConnIfname, xParam.value());
    }

    xEvent.readLowerLayers(xCaller);
    const bool bDefaultConn = xEvent.bGroup ? sDefaultGw == "true" : xEvent.sConnIfname == kLanIfname;
    sl_sendConnUpNotification(xRequest, xEvent.describe(xEvent.bGroup, bDefaultConn),
                              {.sSubnetMask = sSubnetMask, .sFamily = xEvent.sFamily});
}

void recordLease(const AddressEvent& xEvent, Params xParams, const Ipv4Objects& xObjects)
{
    // A static connection's address and gateway are its configuration; any other's hold for this run only,
    // as an added connection's do from its add on.
    const auto fnLeased = [bStatic = xEvent.isType(kAddrTypeStatic)](const ReplyObject& xObj, Str sName,
                                                                     Str sValue) {
        return bStatic ? xObj.set(sName, sValue) : xObj.setBookkeeping(sName, sValue);
    };
    for (Param xParam : xParams) {
        const Str sValue = xParam.value();
        if (xParam.name() == "ipaddr") {
            SL_LOG(DEBUG, "IP Addr:%s", sValue.c_str());
            fnLeased(xObjects.xAddress.set("Status", "Enabled"), "IPAddress", sValue);
            xObjects.xDhcpClient.set("Status", "Enabled").setBookkeeping("IPAddress", sValue);
        } else if (xParam.name() == "prefix") {
            const Ipv4Text sSubnetMask = sl_prefixToCIDR(toInt(sValue));
            SL_LOG(DEBUG, "Subnet: |%s|", sSubnetMask.c_str());
            fnLeased(xObjects.xAddress, "SubnetMask", sSubnetMask);
            xObjects.xDhcpClient.setBookkeeping("SubnetMask", sSubnetMask);
        } else if (xParam.name() == "nexthop") {
            fnLeased(xObjects.xRoute.set("Status", "Enabled"), "GatewayIPAddress", sValue)
                .set("Origin", sl_getIpaddrOrigin(xEvent.sAddrType, xEvent.sFamily));
            xObjects.xDhcpClient.setBookkeeping("IPRouters", sValue);
        }
    }
    if (xEvent.isType(kAddrTypeDhcp)) {
        const Value sServers = dnsServersOf(xParams);
        SL_LOG(DEBUG, "DNSServers: |%s|", sServers.c_str());
        xObjects.xDhcpClient.setBookkeeping("DNSServers", sServers);
    }
}

void recordPppSession(Str sConnIfname, const ReplyObject& xPpp)
{
    xPpp.setBookkeeping("Status", "Up").setBookkeeping("ConnectionStatus", "Connected");
    const Path sFile = mtuFileOf(sConnIfname);
    Value sMtu;
    const ssize_t nRead = readFile(sFile, sMtu);
    if (nRead < 0) {
        SL_LOG(CRITICAL, "Unable to open %s", sFile.c_str());
    } else if (nRead == 0) {
        SL_LOG(CRITICAL, "fead failed");
    } else {
        sMtu = Value(sMtu, Str(sMtu).lengthBefore("\n"));
        SL_LOG(DEBUG, "Current MTU of %s = |%s|", sConnIfname.c_str(), sMtu.c_str());
        xPpp.set("CurrentMRUSize", sMtu);
    }
}

int recordIpv4(const AddressEvent& xEvent, Params xParams, Reply& xReply)
{
    Ipv4Objects xObjects;
    if (const int nRet = xObjects.collect(xEvent, xReply); nRet != 0)
        return nRet;
    if (xEvent.isType(kAddrTypeStatic)) {
        xObjects.xAddress.set("Status", "Enabled");
        xObjects.xRoute.set("Status", "Enabled");
        return 0;
    }
    recordLease(xEvent, xParams, xObjects);

    if (xEvent.isPpp())
        recordPppSession(xEvent.sConnIfname, xObjects.xPpp);
    return 0;
}

// netifd reports all of an interface's addresses each time, so they replace the stored ones.
int replaceIpv6Addresses(const AddressEvent& xEvent, Params xParams, Reply& xReply)
{
    const Path sTable = childPath(xEvent.sMappingObjName, "IPv6Address.");
    const DbList xStored = readSubtree(sTable);
    if (!xStored)
        return -1;
    for (Object xAddress : xStored.all(Oid::Ipv6Address)) {
        SL_LOG(DEBUG, "Deleting %s", xAddress.name().c_str());
        xReply.remove(xAddress.path());
    }
    for (Param xParam : xParams) {
        if (xParam.name() != "ip6addr")
            continue;
        for (Str sAddress : Tokens(xParam.value(), ",")) {
            SL_LOG(DEBUG, "IPv6Address:%s", sAddress.c_str());
            xReply.add(sTable).setBookkeeping("Status", "Enabled").setBookkeeping("IPAddress", sAddress);
        }
    }
    return 0;
}

int recordIpv6(const AddressEvent& xEvent, Params xParams, Reply& xReply)
{
    if (!xEvent.isType(kAddrTypeStatic))
        return replaceIpv6Addresses(xEvent, xParams, xReply);
    const ReplyObject xAddress = modifyIpv6Address(xEvent, xReply);
    for (Param xParam : xParams) {
        if (xParam.name() == "ip6addr") {
            SL_LOG(DEBUG, "IPv6 Addresses:%s", xParam.value().c_str());
            xAddress.set("Status", "Enabled");
        }
    }
    return 0;
}

} // namespace

int sl_handleIfaceIpaddrAdd(xSlRequest& xRequest)
{
    SL_LOG(INFO, "Processing NOTIFY_NETIFD_IPADDRESS_ADD ...");
    const Params xParams = xRequest.pxParamList;
    AddressEvent xEvent;
    if (xEvent.read(xParams, "Improper") != 0)
        return -1;
    if (xEvent.bGroup && xEvent.isType(kAddrTypeDhcp) && xEvent.isIpv4() &&
        tavik_sl_handle_isSameAddr(xEvent, xParams)) {
        SL_LOG(ERROR, "TAVIK : Same DHCPC IPv4 Addr : Skip");
        return 0;
    }
    if (xEvent.bGroup && (xEvent.isType(kAddrTypeDhcp) || xEvent.isType(kAddrTypePppoe)))
        tavik_sl_handleWanLanIpConflict(xRequest);
    announceUp(xRequest, xEvent);

    if (!ensureReplyList(xRequest))
        return -1;
    Reply xReply(xRequest.pxObjList);
    // Like what a lease or a session brings, this holds only until the next restart.
    xReply.modify(xEvent.sMappingObjName).set("Name", xEvent.sConnIfname).setBookkeeping("Status", "Up");
    const int nRet =
        xEvent.isIpv4() ? recordIpv4(xEvent, xParams, xReply) : recordIpv6(xEvent, xParams, xReply);
    return xReply.failed() ? -1 : nRet;
}
