#include "modify/value_check.h"

#include "common/error_object.h"
#include "connection/ipv6_length.h"
#include "extensions/multi_bridge.h"
#include "extensions/static_routes.h"
#include "modify/changed_connection.h"
#include "network_dns/dns_relay.h"

namespace {

int checkUlaPrefix(Object xIp)
{
    for (Param xParam : xIp.params()) {
        if (xParam.is(dm::Ip::ULAPrefix) && sectionIp6addr(xParam.value(), Ipv6From::Ula).empty())
            return -1;
    }
    return 0;
}

// By the type that its connection's section is written by. An address of no known connection is refused
// when malformed, as it is alone.
int checkAddress(Objects xObjects, Object xAddress)
{
    // The connection looks at its path, which must outlive it.
    const Path sMappingObjName = sl_getInterfaceObjectName(xAddress.name());
    ChangedConnection xConn(xObjects, sMappingObjName);
    if (xConn.identify() == 0)
        return xConn.checkAskedAddress();
    IfaceCfg xCfg;
    return sl_getConfigStatic(xAddress, xCfg);
}

// Of a connection's own entry the web and the host may set only a static connection's gateway.
int checkOwnRoute(Objects xObjects, Object xEntry, Caller xCaller = {})
{
    Path sMappingObjName;
    if (findConnectionOf(xEntry, sMappingObjName) != 0)
        return -1;
    const auto fnIsStatic = [&] {
        ChangedConnection xConn(xObjects, sMappingObjName);
        return xConn.identify() == 0 && xConn.sAddrType == kAddrTypeStatic;
    };
    const bool bStatic = !sMappingObjName.empty() && !xEntry.params().empty() && fnIsStatic();
    for (Param xParam : xEntry.params()) {
        if (!bStatic || !xParam.is(dm::Ipv4Forwarding::GatewayIPAddress) ||
            !isWritableGateway(xParam.value())) {
            SL_LOG_FOR(xCaller, ERROR, "%s=%s of the forwarding entry %s is refused\n", xParam.name().c_str(),
                       xParam.value().c_str(), xEntry.name().c_str());
            return -1;
        }
    }
    return 0;
}

// Each entry by what it is: an add, with no IP interface to own it, is a route of its own to install; a
// change is a stored route's, or a connection's own entry.
int checkRoutes(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    const bool bOwnedAdds = static_cast<bool>(xObjects.first(Oid::IpInterface));
    for (Object xEntry : xObjects.all(Oid::Ipv4Forwarding)) {
        if (xEntry.has(OBJ_DEL) || (xEntry.has(OBJ_ADD) && bOwnedAdds))
            continue;
        if (xEntry.has(OBJ_ADD)) {
            if (const int nRet = checkStaticRoute(xEntry); nRet != 0)
                return sl_WANPrepareErrorObj(xRequest, xEntry.name(), {nRet});
            continue;
        }
        if (const int nRet =
                isStaticRouteChange(xEntry) ? checkRouteChange(xEntry) : checkOwnRoute(xObjects, xEntry);
            nRet != 0)
            return nRet;
    }
    return 0;
}

// The adds check what they add themselves.
int checkChange(Objects xObjects, Object xObj, Caller xCaller = {})
{
    switch (xObj.oid()) {
    case Oid::Ip:
        return checkUlaPrefix(xObj);
    case Oid::Ipv4Address:
        return checkAddress(xObjects, xObj);
    case Oid::Ipv6Address:
        return hasInvalidIpv6Address(xObj) ? -1 : 0;
    case Oid::AtmLink: {
        IfaceCfg xCfg;
        return sl_getConfigATM(xObj, xCfg);
    }
    case Oid::Vlan:
        if (const Param xId = xObj.find(dm::Vlan::VLANID); xId && !isVlanId(toInt(xId.value()))) {
            SL_LOG_FOR(xCaller, ERROR, "Invalid VLAN Id [%s] of %s\n", xId.value().c_str(),
                       xObj.name().c_str());
            return -1;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

int checkValues(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    if (hasDnsObject(xObjects)) {
        if (const int nRet = dns_checkValues(xRequest); nRet != 0)
            return nRet;
    }
    if (const int nRet = checkMultiBridgeSwitch(xObjects); nRet != 0)
        return nRet;
    if (const int nRet = checkRoutes(xRequest); nRet != 0)
        return nRet;
    for (Object xObj : xObjects) {
        if (xObj.has(OBJ_ADD | OBJ_DEL))
            continue;
        if (const int nRet = checkChange(xObjects, xObj); nRet != 0)
            return nRet;
    }
    return 0;
}
