#include "entry/handlers.h"

#include "common/commands.h"
#include "common/files.h"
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
