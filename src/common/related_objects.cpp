#include "common/related_objects.h"

#include "common/bridge_lookup.h"
#include "common/database.h"
#include "common/path.h"

namespace {

ObjectRange forwardingEntries(Objects xRouter)
{
    return xRouter.all(Oid::Ipv4Forwarding, xRouter.number(dm::Router::IPv4ForwardingNumberOfEntries));
}

} // namespace

bool isStaticRoute(Object xEntry)
{
    return isTrue(xEntry[dm::Ipv4Forwarding::StaticRoute]);
}

Object findOwnRoute(Objects xRouter, Str sMappingObjName, Caller xCaller)
{
    for (Object xEntry : forwardingEntries(xRouter)) {
        const Str sStaticRoute = xEntry[dm::Ipv4Forwarding::StaticRoute];
        const Str sInterface = xEntry[dm::Ipv4Forwarding::Interface];
        SL_LOG_FOR(xCaller, DEBUG, "sStaticRoute:|%s| sVal:|%s| sMappingObjName:|%s|", sStaticRoute.c_str(),
                   sInterface.c_str(), sMappingObjName.c_str());
        if (!isStaticRoute(xEntry) && samePath(sInterface, sMappingObjName))
            return xEntry;
    }
    return Object();
}

Object findDhcpClient(Objects xDhcp, Str sMappingObjName)
{
    return xDhcp.all(Oid::Dhcpv4Client, xDhcp.number(dm::Dhcpv4::ClientNumberOfEntries))
        .findReferenceTo(dm::Dhcpv4Client::Interface, sMappingObjName);
}

ReplyObject addOwnRoute(Reply& xReply, Str sMappingObjName, uint32_t unFlag)
{
    return xReply.append(kForwardingTable, OBJ_ADD, {.unFlag = unFlag})
        .set("StaticRoute", "false")
        .set("Interface", sMappingObjName);
}

int sl_getRouterObject(Str sMappingObjName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj)
{
    const DbList xRouter = readSubtree(kRouterPath);
    if (!xRouter)
        return -1;
    const Path sRouterObjName = findOwnRoute(xRouter, sMappingObjName).path();
    SL_LOG(DEBUG, "sRouterObjName:%s\n", sRouterObjName.c_str());

    const bool bFailedBefore = xReply.failed();
    xObj = xReply.append(sRouterObjName, nObjOper, {.bQuiet = true});
    if (xReply.failed() && !bFailedBefore)
        SL_LOG(CRITICAL, "ZOBA_OBJECT_SET failed %s\n", sRouterObjName.c_str());
    return 0;
}

int sl_populateRouterObject(Str sMappingObjName, Reply& xReply)
{
    const DbList xRouter = readSubtree(kRouterPath);
    if (!xRouter)
        return -1;
    const Path sRouterObjName = findOwnRoute(xRouter, sMappingObjName).path();
    SL_LOG(DEBUG, "sRouterObjName:%s\n", sRouterObjName.c_str());
    xReply.modify(sRouterObjName);
    return 0;
}

int sl_getDhcp4ClientObject(Str sMappingObjName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj)
{
    const DbList xDhcp = readSubtree("Device.DHCPv4.");
    if (!xDhcp)
        return -1;
    const Path sDhcpv4ClientObjName = findDhcpClient(xDhcp, sMappingObjName).path();
    SL_LOG(DEBUG, "sDhcpv4ClientObjName:%s\n", sDhcpv4ClientObjName.c_str());
    xObj = xReply.append(sDhcpv4ClientObjName, nObjOper);
    return xReply.result();
}

int removeRelatedObjects(Str sMappingObjName, Reply& xReply)
{
    ReplyObject xRemoved;
    const DbList xRoutes = search(kForwardingTable, dm::Ipv4Forwarding::Interface);
    if (!xRoutes || sl_getRouterObject(sMappingObjName, OBJ_DEL, xReply, xRemoved) != 0)
        return -1;

    // A user's route stays, and is given another way out when it is next installed.
    for (Object xRoute : xRoutes) {
        if (samePath(xRoute[dm::Ipv4Forwarding::Interface], sMappingObjName) &&
            !xReply.removes(xRoute.name()))
            xReply.modify(xRoute.path()).set("Interface", "");
    }
    return sl_getDhcp4ClientObject(sMappingObjName, OBJ_DEL, xReply, xRemoved);
}

int sl_getPPPObject(Str sConnIfname, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj)
{
    const DbList xInterfaces = search("Device.PPP.Interface.", dm::PppInterface::Name);
    if (!xInterfaces)
        return -1;
    const Path sPPPObjName =
        xInterfaces.all(Oid::PppInterface).findLast(dm::PppInterface::Name, sConnIfname).path();
    if (sPPPObjName.empty())
        SL_LOG(DEBUG, "PPP Object Name not found for connection: %s\n", sConnIfname.c_str());
    else
        SL_LOG(DEBUG, "sPPPObjName:%s\n", sPPPObjName.c_str());
    xObj = xReply.append(sPPPObjName, nObjOper);
    return xReply.result();
}

int sl_getBridgePortObject(Str sPortName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj)
{
    const DbList xPorts = search(kAllBridgePorts, dm::BridgePort::Name);
    if (!xPorts || nObjOper != OBJ_DEL)
        return -1;
    const Path sPortObjName = xPorts.all(Oid::BridgePort).findLast(dm::BridgePort::Name, sPortName).path();
    SL_LOG(DEBUG, "BridgePortObjName:%s\n", sPortObjName.c_str());
    xObj = xReply.append(sPortObjName, nObjOper);
    return xReply.result();
}
