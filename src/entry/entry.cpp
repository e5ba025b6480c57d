#include "entry/entry.h"

#include "common/commands.h"
#include "common/results.h"
#include "entry/handlers.h"
#include "extensions/led.h"
#include "modify/modify.h"
#include "notify/notify.h"
#include "platform/druma.h"

namespace {

void refreshGlobals(xSlHostCtx* pxHost, uint16_t unSid)
{
    pxSlToCall = pxHost;
    if (const uint32_t unSetting = pxHost->pfGetLogSetting(unSid); unSetting != 0) {
        unvandrelLogLevel = static_cast<uint16_t>(unSetting / 10);
        unvandrelLogType = static_cast<uint16_t>(unSetting % 10);
    }
    xCpuConf = {1, "0", "0"};
}

int sl_network_init(xSlRequest& xRequest)
{
    SL_LOG(DEBUG, "NETWORK >> INIT function: ops = %d\n", xRequest.unOps);
    druma_insmod("/lib/modules/*/macvlan.ko", 0);
    runCommand(R"(ps | grep "br2684ctld" | grep -v "grep" > /dev/null 2>&1 || /usr/sbin/br2684ctld &)");
    runCommand("echo 1 > /proc/sys/net/ipv4/conf/all/arp_ignore &");
    runCommand("echo clear_ipv4 > /proc/tavik_cmd &");
    return sl_handleNetworkInit(xRequest);
}

int sl_network_uninit(xSlRequest& xRequest)
{
    SL_LOG(DEBUG, "NETWORK >> UNINIT function: ops = %d\n", xRequest.unOps);
    return sl_handleNetworkUninit(xRequest);
}

int sl_network_modify(xSlRequest& xRequest)
{
    SL_LOG(DEBUG, "NETWORK >> MODIFY function: ops = %d\n", xRequest.unOps);
    const int nRet = sl_handleNetworkModify(xRequest);
    SL_LOG(DEBUG, "Network Modify Operation exit status:%d\n", nRet);
    return nRet;
}

int tavik_sl_network_timeraction(const xSlRequest& xRequest)
{
    SL_LOG(DEBUG, "NETWORK >> TIMERACTION function: ops = %d\n", xRequest.unOps);
    return tavik_sl_handleNetworkTimeraction();
}

int dispatch(xSlRequest& xRequest)
{
    if ((xRequest.unOps & SL_OP_INIT) != 0)
        return sl_network_init(xRequest);
    if ((xRequest.unOps & SL_OP_UNINIT) != 0)
        return sl_network_uninit(xRequest);
    if ((xRequest.unOps & SL_OP_GET) != 0)
        return sl_handleNetworkGet(xRequest);
    if ((xRequest.unOps & SL_OP_MODIFY) != 0)
        return sl_network_modify(xRequest);
    if ((xRequest.unOps & SL_OP_NOTIFY) != 0)
        return sl_handleNetworkNotify(&xRequest);
    if ((xRequest.unOps & SL_OP_TIMERACTION) != 0)
        return tavik_sl_network_timeraction(xRequest);
    return kErrUnknownOperation;
}

} // namespace

void sl_network_handler(xSlHostCtx* pxHost, xSlRequest* pxRequest)
{
    refreshGlobals(pxHost, pxRequest->unSid);
    pxRequest->nResult = dispatch(*pxRequest);
}
