#include "extensions/static_routes.h"

#include "common/address.h"
#include "common/commands.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/uci_section.h"
#include "extensions/device.h"

namespace {

namespace fwd = dm::Ipv4Forwarding;

// Empty, after a line on standard output, for anything but an entry of the first router.
Value routeSectionOf(Object xEntry, Caller xCaller = {})
{
    const Value sInstance = instanceOf(xEntry.name(), kForwardingTable);
    if (!isSectionName(sInstance)) {
        printPlain("Unable to get IPv4Forwarding Index from %s\n", xEntry.name().c_str());
        return {};
    }
    const Value sSection = Value::format("route%s", sInstance.c_str());
    SL_LOG_FOR(xCaller, DEBUG, "sUCISection:%s\n", sSection.c_str());
    return sSection;
}

// What the entry does not carry comes from its stored copy, if there is one.
int readRoute(Object xEntry, Object xStored, RouteCfg& xRoute, Caller xCaller = {})
{
    const struct {
        ParamId xId;
        Value& sValue;
        const char* psWhat;
    } axFields[] = {
        {fwd::DestIPAddress, xRoute.sTarget, "Desination IP Address"},
        {fwd::DestSubnetMask, xRoute.sNetmask, "Subnet Mask"},
        {fwd::GatewayIPAddress, xRoute.sGateway, "Gateway IP Address"},
    };
    for (const auto& xField : axFields) {
        xField.sValue = (xEntry.find(xField.xId) ? xEntry : xStored)[xField.xId];
        if (Ipv4_validateIPv4Addr(xField.sValue) != 0) {
            SL_LOG_FOR(xCaller, DEBUG, "[Static Route] Invalid Value of %s:%s\n", xField.psWhat,
                       xField.sValue.c_str());
            return -1;
        }
    }
    return 0;
}

int isGatewayOnLan(Str sGatewayIP, bool& bOnLan)
{
    const DbList xAddress = readSubtree("Device.IP.Interface.1.IPv4Address.1");
    if (!xAddress)
        return -1;
    const Value sLANIP = xAddress.value(dm::Ipv4Address::IPAddress);
    const Value sLANNetmask = xAddress.value(dm::Ipv4Address::SubnetMask);
    SL_LOG(DEBUG, "TAVIK_CODE : sLANIP = %s , sLANNetmask = %s, sGatewayIP = %s\n", sLANIP.c_str(),
           sLANNetmask.c_str(), sGatewayIP.c_str());

    const uint32_t unLANIP = sl_ipv4StrToAddr(sLANIP.c_str());
    const uint32_t unLANNetmask = sl_ipv4StrToAddr(sLANNetmask.c_str());
    const uint32_t unGatewayIP = sl_ipv4StrToAddr(sGatewayIP.c_str());
    const uint32_t unSubnetLowerIP = (unLANIP & unLANNetmask) + 1;
    const uint32_t unSubnetUpperIP = (unLANIP | ~unLANNetmask) - 1;
    SL_LOG(DEBUG, "TAVIK_CODE : unLANIP = %X , unLANNetmask = %X, unGatewayIP = %X\n", unLANIP, unLANNetmask,
           unGatewayIP);
    SL_LOG(DEBUG, "TAVIK_CODE : unSubnetLowerIP = %X , unSubnetUpperIP = %X\n", unSubnetLowerIP,
           unSubnetUpperIP);
    bOnLan = unSubnetLowerIP <= unGatewayIP && unGatewayIP <= unSubnetUpperIP;
    return 0;
}

// The IP interface that a route leaves through.
struct Exit {
    Path sObjName;
    Value sIfname;
};

int findLanExit(Exit& xExit)
{
    xExit.sObjName = kLanInterfacePath;
    return readValue(kLanInterfacePath, dm::IpInterface::Name, xExit.sIfname);
}

// Without a default gateway the route goes to the last interface, and its entry is not told.
int findWanExit(Exit& xExit)
{
    const DbList xInterfaces =
        search("Device.IP.Interface.", dm::IpInterface::Name, dm::IpInterface::X_KORVEN_COM_DefaultGateway);
    const Object xDefault = findDefaultGateway(xInterfaces);
    if (xDefault) {
        SL_LOG(DEBUG, "TAVIK_CODE : Find out DEVICE_IP_INTERFACE_X_KORVEN_COM_DEFAULTGATEWAY = %s in %s\n",
               xDefault[dm::IpInterface::X_KORVEN_COM_DefaultGateway].c_str(), xDefault.name().c_str());
    }
    xExit.sObjName = xDefault.path();
    xExit.sIfname = (xDefault ? xDefault : xInterfaces.all().last())[dm::IpInterface::Name];
    return xInterfaces ? 0 : -1;
}

// Turns a Linux name into its connection's section. It stays as it is when no connection matches.
int toUciInterface(const Side& xSide, Value& sInterface)
{
    const DbList xConnections = search(xSide.psConnectionTable, xSide.xConnectionName, xSide.xUciSection);
    if (!xConnections)
        return -1;
    Object xFound = xConnections.find(xSide.xConnectionName, sInterface);
    for (Object xConnection : xConnections) {
        if (!xFound && xConnection[xSide.xConnectionName].startsWith(sInterface))
            xFound = xConnection;
    }
    if (xFound) {
        sInterface = xFound[xSide.xUciSection];
        SL_LOG(DEBUG, "TAVIK_CODE : Find out UCI Section Name = %s , in %s\n", sInterface.c_str(),
               xFound.name().c_str());
        SL_LOG(DEBUG, "TAVIK_CODE : UCI %s interface name is set to %s\n", xSide.psName, sInterface.c_str());
    }
    return 0;
}

// The gateway decides: one in the LAN's subnet leads through the LAN, any other through the default WAN.
int chooseInterface(Object xEntry, RouteCfg& xRoute)
{
    bool bOnLan = false;
    Exit xExit;
    if (isGatewayOnLan(xRoute.sGateway, bOnLan) != 0 ||
        (bOnLan ? findLanExit(xExit) : findWanExit(xExit)) != 0)
        return -1;
    SL_LOG(DEBUG, "TAVIK_CODE : sInterface = %s\n", xExit.sIfname.c_str());
    if (!xExit.sObjName.empty() && !sl_addParam(xEntry, "Interface", xExit.sObjName))
        return -1;
    xRoute.sInterface = xExit.sIfname;
    return toUciInterface(sideOf(!bOnLan), xRoute.sInterface);
}

int installRoute(Str sSection, const RouteCfg& xRoute, Caller xCaller = {})
{
    SL_LOG_FOR(
        xCaller, DEBUG,
        "TAVIK_CODE : UCI is set to DestIP = %s , NetMask = %s , GatewayIP = %s , Device = %s , bOper = %d\n",
        xRoute.sTarget.c_str(), xRoute.sNetmask.c_str(), xRoute.sGateway.c_str(), xRoute.sInterface.c_str(),
        1);
    if (sl_setStaticRoute(sSection, xRoute) != 0)
        return -1;
    sl_reloadNetwork();
    return 0;
}

// The route as it will be once the change is stored.
int readChangedRoute(Object xEntry, RouteCfg& xRoute)
{
    const DbList xStored = readSubtree(xEntry.name());
    if (!xStored || routeSectionOf(xEntry).empty())
        return -1;
    return readRoute(xEntry, xStored.first(Oid::Ipv4Forwarding), xRoute);
}

int reapplyRoute(Object xEntry)
{
    RouteCfg xRoute;
    if (readChangedRoute(xEntry, xRoute) != 0 ||
        !sl_addParam(xEntry, fwd::StaticRoute.psName, "true", fwd::StaticRoute.unId) ||
        chooseInterface(xEntry, xRoute) != 0)
        return -1;
    xEntry.setOperation(OBJ_MODIFY);

    SL_LOG(DEBUG, "deleting a Static Route\n");
    sl_configureStaticRouting(xEntry, false);
    SL_LOG(DEBUG, "Adding a Static Route\n");
    return installRoute(routeSectionOf(xEntry), xRoute);
}

int reapplyRoutes(Objects xRequest)
{
    const DbList xRouter = readSubtree(kRouterPath);
    if (!xRouter)
        return -1;
    if (isFalse(xRouter.value(dm::Router::X_TAVIK_StaticRouteEnable))) {
        SL_LOG(DEBUG, "the X_TAVIK_StaticRouteEnable parameter is Disabled\n");
        return -1;
    }

    // The host stores nothing of a request that fails, so nothing of it may reach UCI either.
    for (Object xEntry : xRequest.all(Oid::Ipv4Forwarding)) {
        if (!xEntry.has(OBJ_DEL) && (!isStaticRouteChange(xEntry) || checkRouteChange(xEntry) != 0))
            return -1;
    }
    for (Object xEntry : xRequest.all(Oid::Ipv4Forwarding)) {
        if ((xEntry.has(OBJ_DEL) ? removeStoredRoute(xEntry) : reapplyRoute(xEntry)) != 0)
            return -1;
    }
    return 0;
}

int switchAllRoutes(bool bOn)
{
    const DbList xEntries = readSubtree(kForwardingTable);
    for (Object xEntry : xEntries) {
        if (isStaticRoute(xEntry)) {
            SL_LOG(DEBUG, "%s UCI config about sObjName = %s\n", bOn ? "ADD" : "DELETE",
                   xEntry.name().c_str());
            sl_configureStaticRouting(xEntry, bOn);
        }
    }
    return xEntries ? 0 : -1;
}

} // namespace

int sl_setStaticRoute(Str uci_section, const RouteCfg& xRoute, bool bWrite)
{
    SL_LOG(DEBUG, "uci_section:%s interface:%s target:%s netmask:%s gateway:%s\n", uci_section.c_str(),
           xRoute.sInterface.c_str(), xRoute.sTarget.c_str(), xRoute.sNetmask.c_str(),
           xRoute.sGateway.c_str());
    const UciSection xSection(uci_section);
    if (bWrite) {
        xSection.create("route");
        xSection.set("interface", xRoute.sInterface);
        xSection.set("target", xRoute.sTarget);
        xSection.set("netmask", xRoute.sNetmask);
        xSection.set("gateway", xRoute.sGateway);
    }
    xSection.setSteering();
    return xSection.commit();
}

int sl_delStaticRoute(Str uci_section)
{
    SL_LOG(DEBUG, "uci_section to be removed:|%s|", uci_section.c_str());
    return deleteSection(uci_section);
}

int Ipv4_validateIPv4Addr(Str sText)
{
    SL_LOG(DEBUG, "psIpv4Addr:%s\n", sText.c_str());
    return reportIpv4Validity(sText);
}

int sl_initStaticRoutes()
{
    const DbList xEntries = readSubtree(kForwardingTable);
    for (Object xEntry : xEntries) {
        if (isStaticRoute(xEntry))
            sl_configureStaticRouting(xEntry, true);
    }
    return xEntries ? 0 : -1;
}

int checkStaticRoute(Object xEntry)
{
    RouteCfg xRoute;
    return routeSectionOf(xEntry).empty() ? -1 : readRoute(xEntry, Object(), xRoute);
}

int checkRouteChange(Object xEntry)
{
    RouteCfg xRoute;
    return readChangedRoute(xEntry, xRoute);
}

int sl_configureStaticRouting(Object xEntry, bool bAdd)
{
    const Value sSection = routeSectionOf(xEntry);
    if (sSection.empty())
        return -1;
    if (!bAdd) {
        if (deleteSection(sSection) != 0)
            return -1;
        sl_reloadNetwork();
        return 0;
    }
    RouteCfg xRoute;
    if (readRoute(xEntry, Object(), xRoute) != 0 || chooseInterface(xEntry, xRoute) != 0)
        return -1;
    return installRoute(sSection, xRoute);
}

int removeStoredRoute(Object xEntry)
{
    const DbList xStored = readSubtree(xEntry.name());
    if (!xStored)
        return -1;
    return isStaticRoute(xStored.first(Oid::Ipv4Forwarding)) ? sl_configureStaticRouting(xEntry, false) : 0;
}

bool isStaticRouteChange(Object xEntry)
{
    const Param xCarried = xEntry.find(fwd::StaticRoute);
    if (xCarried ? !isFalse(xCarried.value())
                 : isStaticRoute(readSubtree(xEntry.name()).first(Oid::Ipv4Forwarding)))
        return true;
    SL_LOG(DEBUG, "the selected IPv4Forwarding entry is not Static Routing\n");
    return false;
}

int tavik_sl_StaticRouteModify(Objects xRequest, RouteAction eAction)
{
    SL_LOG(DEBUG, "Start Function, Action is %d\n", eAction);
    return eAction == ROUTES_REAPPLY ? reapplyRoutes(xRequest)
                                     : switchAllRoutes(eAction == ROUTES_INSTALL_ALL);
}
