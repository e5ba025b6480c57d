#include "modify/value_check.h"

#include "common/connection_objects.h"
#include "common/error_object.h"
#include "common/path.h"
#include "connection/ipv6_length.h"
#include "extensions/multi_bridge.h"
#include "extensions/static_routes.h"
#include "modify/changed_connection.h"
#include "modify/wan.h"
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

// A form sends back what it shows; a switch reads the same in either spelling.
bool isAsStored(Param xSent, Str sStored)
{
    const Str sValue = xSent.value();
    if (xSent.is(dm::Ipv4Forwarding::Interface))
        return samePath(sValue, sStored);
    return sValue == sStored || (isTrue(sValue) && isTrue(sStored)) || (isFalse(sValue) && isFalse(sStored));
}

// Of a connection's own entry a form may set the gateway, which the section or the next lease takes, and
// send the rest back as it is stored.
int checkOwnRoute(Object xEntry, Caller xCaller = {})
{
    if (xEntry.params().empty())
        return 0;
    const DbList xStored = readSubtree(xEntry.name(), xCaller);
    if (!xStored)
        return -1;
    const Params xStoredValues = xStored.first(Oid::Ipv4Forwarding).params();
    for (Param xParam : xEntry.params()) {
        if (xParam.is(dm::Ipv4Forwarding::GatewayIPAddress)
                ? !isWritableGateway(xParam.value())
                : !isAsStored(xParam, xStoredValues[xParam.name()])) {
            SL_LOG_FOR(xCaller, ERROR, "%s=%s of the forwarding entry %s is refused\n", xParam.name().c_str(),
                       xParam.value().c_str(), xEntry.name().c_str());
            return -1;
        }
    }
    return 0;
}

// The entry that a connection added in the same request brings as its own.
bool isAddedOwnRoute(Objects xObjects, Object xEntry)
{
    return xEntry.has(OBJ_ADD) && xObjects.all(Oid::IpInterface).having(OBJ_ADD) && !isUserRoute(xEntry);
}

// Each entry by what it is: an add is a route of its own to install, unless it is the entry of a connection
// that the request adds; a change is a stored route's, or a connection's own entry.
int checkRoutes(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    for (Object xEntry : xObjects.all(Oid::Ipv4Forwarding)) {
        if (xEntry.has(OBJ_DEL) || isAddedOwnRoute(xObjects, xEntry))
            continue;
        if (xEntry.has(OBJ_ADD)) {
            if (const int nRet = checkStaticRoute(xEntry); nRet != 0)
                return sl_WANPrepareErrorObj(xRequest, xEntry.name(), {nRet});
            continue;
        }
        if (const int nRet = isStaticRouteChange(xEntry) ? checkRouteChange(xEntry) : checkOwnRoute(xEntry);
            nRet != 0)
            return nRet;
    }
    return 0;
}

// Leading zeros are fine; what follows the digits is not dropped.
int checkVlanId(Object xVlan, Caller xCaller = {})
{
    const Param xId = xVlan.find(dm::Vlan::VLANID);
    if (!xId || (isDigits(xId.value()) && isVlanId(toInt(xId.value()))))
        return 0;
    SL_LOG_FOR(xCaller, ERROR, "Invalid VLAN Id [%s] of %s\n", xId.value().c_str(), xVlan.name().c_str());
    return -1;
}

// The adds check what they add themselves.
int checkChange(Objects xObjects, Object xObj)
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
    for (Object xVlan : xObjects.all(Oid::Vlan)) {
        if (const int nRet = xVlan.has(OBJ_DEL) ? 0 : checkVlanId(xVlan); nRet != 0)
            return nRet;
    }
    for (Object xObj : xObjects) {
        if (xObj.has(OBJ_ADD | OBJ_DEL))
            continue;
        if (const int nRet = checkChange(xObjects, xObj); nRet != 0)
            return nRet;
    }
    return 0;
}
