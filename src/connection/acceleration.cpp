#include "connection/acceleration.h"

#include "common/notification.h"
#include "common/wan_lookup.h"

namespace {

bool isPppIfname(Str sIfname)
{
    return sIfname.startsWith("pppoe") || sIfname.startsWith("pppoa");
}

// A nas interface itself, as opposed to a MACVLAN on one.
bool sl_isATMBaseIface(Str sIfname)
{
    SL_LOG(DEBUG, "psIfname:%s\n", sIfname.c_str());
    if (!sIfname.startsWith("nas")) {
        SL_LOG(DEBUG, "Not ATM Interface\n");
        return false;
    }
    if (sIfname.contains("_"))
        SL_LOG(DEBUG, "ATM MACVLAN Interface\n");
    return !sIfname.contains("_");
}

void sweep(Str sIfname, bool bWAN, uint32_t unAction, Caller xCaller = {})
{
    if (!bWAN) {
        SL_LOG_FOR(xCaller, DEBUG, "LAN Interface Name:%s\n", sIfname.c_str());
        sl_sendZRTNotification(sIfname, {}, false, unAction);
        return;
    }
    WanIfNames xNames;
    sl_getAllWANIfNames(sIfname, xNames);
    const bool bVLAN = !xNames.sVlanIfname.empty();

    if (unAction == OBJ_ADD && xNames.sBaseIface.startsWith("nas"))
        sl_sendZRTNotification(xNames.sBaseIface, {}, true, unAction);
    if (unAction == OBJ_ADD && bVLAN)
        sl_sendZRTNotification(xNames.sVlanIfname, xNames.sBaseIface, true, unAction);
    if (!xNames.sMacvlanIfname.empty())
        sl_sendZRTNotification(xNames.sMacvlanIfname, bVLAN ? xNames.sVlanIfname : xNames.sBaseIface, true,
                               unAction);
    if (isPppIfname(sIfname))
        sl_sendZRTNotification(sIfname, {}, true, unAction);
}

} // namespace

int sl_sendZRTNotification(Str sIfname, Str sBaseIfname, bool bFlag, uint32_t unAction)
{
    Notification xMsg;
    xMsg.add("iface_name", sIfname);
    if (isPppIfname(sIfname) || sIfname.startsWith(kLanIfname) || sIfname.contains(".") ||
        sl_isATMBaseIface(sIfname) || sBaseIfname.empty())
        SL_LOG(DEBUG, "Not Added \"iface_base\" in ZRT Notification for \"%s\"\n", sIfname.c_str());
    else
        xMsg.add("iface_base", sBaseIfname);
    xMsg.addFlag("iface_flag", bFlag);
    if (!xMsg.ready())
        return -1;

    const NotifyId eId = unAction == OBJ_ADD ? NOTIFY_SYS_ZRT_INTF_ADD : NOTIFY_SYS_ZRT_INTF_DEL;
    SL_LOG(INFO, "-------------- [NW SL]: Sent %s [Id:%d] -----------\n", notificationName(eId), eId);
    xMsg.send(eId);
    return 0;
}

void sl_sendAllZRTAddNotification(Str sIfname, bool bWAN)
{
    sweep(sIfname, bWAN, OBJ_ADD);
}

void sl_sendAllZRTDelNotification(Str sIfname, bool bWAN)
{
    sweep(sIfname, bWAN, OBJ_DEL);
}
