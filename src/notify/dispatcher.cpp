#include "notify/notify.h"

#include "common/commands.h"
#include "connection/atm.h"
#include "extensions/led.h"
#include "extensions/rip.h"
#include "extensions/static_routes.h"
#include "platform/notifications.h"

namespace {

// Keeps UPnP's multicast on the LAN.
int sl_handleUpnpRoute(bool bAdd)
{
    constexpr const char* kSection = "routeUPnP";
    SL_LOG(DEBUG, "sl_network received %s route request for UPNP", bAdd ? "an add" : "a remove");
    if (bAdd)
        sl_setStaticRoute(kSection, {kLanSection, "239.255.255.0", "255.255.255.0", "192.168.1.1"});
    else
        sl_delStaticRoute(kSection);

    const int nRet = sl_reloadNetwork();
    if (nRet != 0)
        SL_LOG(ERROR, "failed to reload network after route changes");
    return nRet;
}

} // namespace

int sl_handleNetworkNotify(xSlRequest* pxRequest)
{
    xSlRequest& xRequest = *pxRequest;
    switch (xRequest.unNotifyId) {
    case NOTIFY_IFACE_REGISTRATION:
        return sl_handleIfaceRegistration(xRequest);
    case NOTIFY_WAN_MODE_CHANGE:
        return sl_WANModeChange(xRequest);
    case NOTIFY_NETIFD_IPADDRESS_ADD:
        return sl_handleIfaceIpaddrAdd(xRequest);
    case NOTIFY_NETIFD_IPADDRESS_DEL:
        return sl_handleIfaceIpaddrRem(xRequest);
    case NOTIFY_IPV6_PREFIX_UPDATE:
        return sl_handleIPv6PrefixUpdate(xRequest);
    case NOTIFY_AUTOWAN_DIAGNOSTICS:
        return sl_handleAutoWANDiagnostics(xRequest);
    case NOTIFY_DEFAULT_WAN_CHANGE:
        sl_initStaticRoutes();
        return TAVIK_sl_RIP_handler(CONTROL_NOTIFY);
    case NOTIFY_ATM_IFACE_CREATE:
    case NOTIFY_ATM_IFACE_REMOVE:
        return sl_initATMInterfaces(xRequest.unNotifyId == NOTIFY_ATM_IFACE_REMOVE);
    case NOTIFY_UPNP_ROUTE_ADD:
    case NOTIFY_UPNP_ROUTE_DEL:
        return sl_handleUpnpRoute(xRequest.unNotifyId == NOTIFY_UPNP_ROUTE_ADD);
    case NOTIFY_MWAN_INFO:
        return sl_handleMWANInfo(xRequest);
    case NOTIFY_MWAN_DEFWAN_CHANGE_REQ:
        return sl_handleMWANDefWANChangeReq(xRequest);
    case NOTIFY_TAVIK_LED_SET:
        return tavik_sl_handleLED(xRequest);
    default:
        return 0;
    }
}
