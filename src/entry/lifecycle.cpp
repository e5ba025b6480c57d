#include "entry/handlers.h"

#include <initializer_list>

#include "common/commands.h"
#include "common/files.h"
#include "common/hardware.h"
#include "common/reply.h"
#include "connection/start_up.h"
#include "extensions/led.h"
#include "extensions/rip.h"
#include "extensions/static_routes.h"
#include "network_dns/dns_relay.h"

namespace {

constexpr const char* kNetworkConfig = "/etc/config/network";

// The database is the only truth: whatever an earlier run left in UCI goes.
bool recreateNetworkConfig(Caller xCaller = {})
{
    if (!os::removeFile(kNetworkConfig))
        SL_LOG_FOR(xCaller, ERROR, "remove function is failed. But go on.\n");
    // It will hold PPP passwords.
    if (!OutputFile(kNetworkConfig, O_TRUNC, 0600)) {
        SL_LOG_FOR(xCaller, ERROR, "Unable to create file:%s\n", kNetworkConfig);
        return false;
    }
    return true;
}

bool sl_isMACVLANBased()
{
    LineReader xModules = LineReader::ofFile("/proc/modules");
    if (!xModules)
        SL_LOG(ERROR, "Error Opening /proc/modules");
    for (Value sLine; xModules.next(sLine);) {
        const Path sModule = Tokens(sLine, " ")[0];
        if (!sModule.empty())
            SL_LOG(DEBUG, "Module Name:|%s|\n", sModule.c_str());
        if (sModule == "macvlan")
            return true;
    }
    return false;
}

// Nothing runs yet, whatever the host has kept from the last run. A group or a lease that is then reported
// as it was must count as news.
void forgetRunningState(Reply& xReply)
{
    const NwHardware xHardware;
    for (const Side* pxSide : {&kWanSide, &kLanSide}) {
        for (Object xGroup : pxSide->groups(xHardware))
            xReply.modify(xGroup.path()).set("LinkEnable", "false");
    }

    const DbList xClients = search("Device.DHCPv4.Client.", dm::Dhcpv4Client::Status);
    for (Object xClient : xClients) {
        if (xClient[dm::Dhcpv4Client::Status] != "Disabled")
            xReply.modify(xClient.path()).set("Status", "Disabled");
    }
}

} // namespace

int sl_handleNetworkInit(xSlRequest& xRequest)
{
    if (!recreateNetworkConfig() || !newReplyList(xRequest))
        return -1;

    if (sl_isMACVLANBased()) {
        SL_LOG(INFO, "Board supports MACVLAN\n");
    } else {
        SL_LOG(INFO, "Board doesn't support MACVLAN\n");
        Reply(xRequest.pxObjList).modify("Device.X_KORVEN_COM_NwHardware.").set("MACVLANEnable", "false");
    }

    Reply xForgetting(xRequest.pxObjList);
    forgetRunningState(xForgetting);

    // The other connections follow when the host registers their hardware.
    startLoopback(xRequest);
    sl_initStaticRoutes();
    sl_initNetwork();
    sl_initDNS();
    tavik_sl_handleTimer(true);
    return TAVIK_sl_RIP_handler(CONTROL_INIT, xRequest.pxObjList);
}

int sl_handleNetworkUninit(xSlRequest& /*xRequest*/)
{
    tavik_sl_handleTimer(false);
    return 0;
}
