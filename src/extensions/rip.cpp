#include "extensions/rip.h"

#include "common/commands.h"
#include "common/database.h"
#include "common/path.h"
#include "common/results.h"
#include "extensions/device.h"
#include "extensions/rip_config.h"

namespace {

constexpr const char* kQuaggaScript = "/etc/init.d/quagga";

constexpr struct {
    uint16_t unId;
    bool bBoolean;
    Value RipCfg::*psMember;
} kSettings[] = {
    {dm::Rip::Enable.unId, true, &RipCfg::sEnable},
    {dm::Rip::X_TAVIK_ReportingInterval.unId, false, &RipCfg::sReportInterval},
    {dm::Rip::X_TAVIK_Neighbor.unId, false, &RipCfg::sNeighbor},
    {dm::Rip::X_TAVIK_AuthEnable.unId, true, &RipCfg::sAuthEnable},
    {dm::Rip::X_TAVIK_KeyId.unId, false, &RipCfg::sKeyId},
    {dm::Rip::X_TAVIK_KeyString.unId, false, &RipCfg::sKeyString},
};

void takeSettings(Objects xList, RipCfg& xRipCfg)
{
    for (Object xRip : xList.all(Oid::Rip)) {
        for (const auto& xSetting : kSettings) {
            const Param xParam = xRip.params().find(xSetting.unId);
            if (!xParam)
                continue;
            Str sValue = xParam.value();
            if (xSetting.bBoolean)
                sValue = sValue.equalsNoCase("false") || sValue == "0" ? "0" : "1";
            xRipCfg.*xSetting.psMember = sValue;
        }
    }
}

// Passes a step's result on, with an ERROR line for a failure.
int reported(int nRet, const char* psStep, Caller xCaller = {})
{
    if (nRet != 0)
        SL_LOG_FOR(xCaller, ERROR, "Error[%d]:%s() is FAILED\n\n", nRet, psStep);
    return nRet;
}

int tavik_RIP_getConfigInDB(RipCfg& xRipCfg)
{
    SL_LOG(DEBUG, "START_FUNCTION\n");
    const DbList xStored = readSubtree("Device.Routing.RIP.");
    takeSettings(xStored, xRipCfg);
    // Without the stored settings a request to start would leave the authentication out.
    return xStored.isRead() ? 0 : -1;
}

int takeRequest(Objects xList, RipCfg& xRipCfg, Caller xCaller = {})
{
    for (Object xObj : xList) {
        if (xObj.has(OBJ_ADD | OBJ_DEL)) {
            SL_LOG_FOR(xCaller, ERROR, "NOT Support ADD, DEL operation. Received operation = %d\n",
                       xObj.operation());
            return kErrAddDelUnsupported;
        }
    }
    takeSettings(xList, xRipCfg);
    return 0;
}

int tavik_RIP_getInterface(RipCfg& xRipCfg)
{
    SL_LOG(DEBUG, "START_FUNCTION\n");
    const DbList xInterfaces =
        search("Device.IP.Interface.", dm::IpInterface::Name, dm::IpInterface::X_KORVEN_COM_DefaultGateway);
    if (!xInterfaces)
        return -1;
    const Object xDefault = findDefaultGateway(xInterfaces);
    if (!xDefault) {
        SL_LOG(ERROR, "TAVIK_CODE : can NOT find X_KORVEN_COME_DefaultGateway\n");
        return -1;
    }
    xRipCfg.sWANIfname = xDefault[dm::IpInterface::Name];
    // Without it the files would leave the LAN out.
    const DbList xLan = search(kLanInterfacePath, dm::IpInterface::Name);
    xRipCfg.sLANIfname = xLan.value(dm::IpInterface::Name);
    return xLan.isRead() ? 0 : -1;
}

int checkRead(const DbList& xList, Caller xCaller = {})
{
    if (xList.refused())
        SL_LOG_FOR(xCaller, ERROR, "TOLVD_GETVALUE_FROM_DB function failed \n");
    return xList.status();
}

int tavik_rip_check_bridge_mode(bool& bBridged)
{
    SL_LOG(DEBUG, "START_FUNCTION \n");
    const DbList xDefaults =
        search("Device.IP.Interface.", {dm::IpInterface::X_KORVEN_COM_DefaultGateway, "true"});
    if (const int nRet = checkRead(xDefaults); nRet != 0)
        return nRet;
    const Path sAddress = childPath(xDefaults.all().last().name(), "IPv4Address.1");
    SL_LOG(DEBUG, "will GET objname = %s \n", sAddress.c_str());

    const DbList xAddress = search(sAddress, dm::Ipv4Address::X_KORVEN_COM_Description);
    if (const int nRet = checkRead(xAddress); nRet != 0)
        return nRet;
    bBridged = xAddress.value(dm::Ipv4Address::X_KORVEN_COM_Description).contains("Bridged");
    SL_LOG(DEBUG, "the Default gateway is %sBridge Mode\n", bBridged ? "" : "NOT ");
    return 0;
}

int tavik_quagga_stop()
{
    SL_LOG(DEBUG, "START_FUNCTION\n");
    return runCommand(Value::format("%s stop", kQuaggaScript));
}

int tavik_quagga_start()
{
    SL_LOG(DEBUG, "START_FUNCTION\n");
    bool bBridged = false;
    if (const int nRet = reported(tavik_rip_check_bridge_mode(bBridged), "tavik_rip_check_bridge_mode");
        nRet != 0)
        return nRet;
    if (bBridged) {
        SL_LOG(DEBUG, "Default Gateway is Bridge mode. NOT start %s\n", kQuaggaScript);
        return 0;
    }
    return runCommand(Value::format("%s start", kQuaggaScript));
}

} // namespace

int TAVIK_sl_RIP_handler(Control eControl, Objects xList)
{
    if (!traceControl("RIP", eControl) || eControl == CONTROL_GET || eControl == CONTROL_UNINIT)
        return 0;

    RipCfg xRipCfg;
    int nRet = reported(tavik_RIP_getConfigInDB(xRipCfg), "tavik_RIP_getConfigInDB");
    if (nRet == 0 && eControl == CONTROL_MODIFY)
        nRet = takeRequest(xList, xRipCfg);
    if (nRet == 0)
        nRet = reported(tavik_RIP_getInterface(xRipCfg), "tavik_RIP_getInterface");
    if (nRet == 0)
        nRet = reported(tavik_RIP_setConfigFile(xRipCfg), "tavik_RIP_setConfigFile");
    if (nRet == 0)
        nRet = reported(tavik_quagga_stop(), "tavik_quagga_stop");
    if (nRet == 0 && xRipCfg.sEnable == "1")
        nRet = reported(tavik_quagga_start(), "tavik_quagga_start");
    return nRet;
}
