#include "connection/bring_up.h"

#include <algorithm>

#include "common/bridge_lookup.h"
#include "common/files.h"
#include "common/path.h"
#include "common/stored_config.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/uci_writers.h"
#include "connection/vlan.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr const char* kPppdOptions = "/etc/ppp/options";

// The device maker's pages keep these settings on the first PPP interface, for all of them.
int readOnDemand(const InHand& xInHand, IfaceCfg& xCfg)
{
    const DbList xFirst = readSubtree("Device.PPP.Interface.1.");
    if (!xFirst)
        return -1;
    sl_updateConfig(xInHand.xChanges, xFirst);
    const int nIdleMinutes = toInt(findLastByName(xFirst, "IdleDisconnectTime").value());
    if (findByName(xFirst, "ConnectionTrigger").value().contains("ondemand") && nIdleMinutes > 0)
        xCfg.xPppoe.sDemand =
            decimal(std::min(nIdleMinutes, INT_MAX / kSecondsPerMinute) * kSecondsPerMinute);
    return 0;
}

int readStaticPpp(IfaceCfg& xCfg, StaticPpp& xStatic)
{
    const DbList xNetwork = readSubtree("Device.X_TAVIK_CurrentNetwork.");
    if (!xNetwork)
        return -1;
    xStatic.bStatic = findByName(xNetwork, "Ipv4Mode").value().contains("static");
    if (!xStatic.bStatic)
        return 0;

    // Anything but an address would be a pppd option, run as root.
    const Str sAddress = findByName(xNetwork, "PppStaticAddress").value();
    if (!sAddress.empty() && sl_validateIPv4Addr(sAddress) == 0)
        xStatic.sAddress = sAddress;

    const Str sDns1 = findByName(xNetwork, "PppStaticDNS1").value();
    const Str sDns2 = findByName(xNetwork, "PppStaticDNS2").value();
    xCfg.xPppoe.sPeerdns = "1";
    xCfg.xPppoe.sDns =
        Path::format("%s%s%s", sDns1.c_str(), sDns1.empty() || sDns2.empty() ? "" : " ", sDns2.c_str());
    return 0;
}

// org_options is the options file without our line. It exists for as long as the address is static.
// The line is added only to a file that is known to be without one, and to have its copy.
void updatePppdOptions(const StaticPpp& xStatic)
{
    const bool bSaved = os::exists("/etc/ppp/org_options");
    if (bSaved && !os::runShell("cp /etc/ppp/org_options /etc/ppp/options"))
        return;
    if (!xStatic.bStatic) {
        if (bSaved)
            os::runShell("rm -rf /etc/ppp/org_options");
        return;
    }

    // Opening it makes a missing file, so that there is one to copy.
    const OutputFile xOptions(kPppdOptions, O_APPEND);
    if (!bSaved && !os::runShell("cp /etc/ppp/options /etc/ppp/org_options"))
        return;
    if (endsInsideLine(kPppdOptions))
        xOptions.writeLine("");
    xOptions.writeLine(xStatic.sAddress.empty() ? "" : Value::format("%s:", xStatic.sAddress.c_str()));
}

int writePppoe(Objects xList, Object xInterface, const StoredConnection& xConn, const ConnL1Info& xL1,
               IfaceCfg& xCfg)
{
    StaticPpp xStatic;
    if (readPppoe(xList, xInterface, xConn.xInHand.onlyGroups(), xCfg, xStatic) != 0)
        return -1;
    updatePppdOptions(xStatic);
    return sl_setConfigPPPoE(xConn.sUCISection, xCfg, xL1.bL1LinkEnabled);
}

int writePppoa(Object xInterface, const StoredConnection& xConn, const ConnL1Info& xL1, IfaceCfg& xCfg)
{
    const DbList xLink = readSubtree(xL1.sL1MappingObjName);
    if (readPppoa(xInterface, xLink.first(Oid::AtmLink), xConn.xInHand, xCfg) != 0)
        return -1;
    return sl_setConfigPPPoA(xConn.sUCISection, xCfg, xL1.bL1LinkEnabled);
}

} // namespace

int sl_bringPPPConn(Objects xList, Object xInterface, const StoredConnection& xConn)
{
    if (isDisabled(xInterface, dm::PppInterface::Enable))
        return -1;
    ConnL1Info xL1;
    if (const int nRet = sl_getConnInfoFromDBConfig(xInterface[dm::PppInterface::LowerLayers], CHECKING,
                                                    xConn.xInHand, xL1);
        nRet != 0)
        return nRet;
    Value sLinkType;
    if (readAtmLinkType(xL1.sL1MappingObjName, sLinkType) != 0)
        return -1;
    const bool bPppoa = sLinkType == "PPPoA";

    IfaceCfg xCfg;
    if (!xConn.bWAN)
        xCfg.sIfname = sl_getLANIfaceName(xConn.sIfname, xConn.xInHand.onlyGroups());
    else if (!bPppoa)
        xCfg.sIfname = sl_createWANIface(xL1, xConn.sUCISection, xConn.xInHand, xL1.bL1LinkEnabled);

    const Path sMappingObj = sl_getMappingIPObjName(xConn.sIfname);
    SL_LOG(DEBUG, "psDefGatewayObj:|%s| sMappingObj:|%s|\n", xConn.sDefGatewayObj.c_str(),
           sMappingObj.c_str());
    const bool bDefault = samePath(xConn.sDefGatewayObj, sMappingObj);
    int nMetric = kDefaultWanMetric;
    if (!bDefault && readWanMetric(sMappingObj, nMetric) != 0)
        return -1;
    xCfg.sMetric = decimal(nMetric);

    if ((bPppoa ? writePppoa(xInterface, xConn, xL1, xCfg)
                : writePppoe(xList, xInterface, xConn, xL1, xCfg)) != 0)
        return -1;
    if (!xL1.bL1LinkEnabled)
        return 0;
    return announceIpv6Side({.sUCISection = xConn.sUCISection,
                             .sIfname = xConn.sIfname,
                             .sMappingObjName = sMappingObj,
                             .sAddrType = bPppoa ? "PPPoA" : sl_getPppProto(xList),
                             .sL1Object = xL1.sL1MappingObjName,
                             .bWAN = xConn.bWAN,
                             .bDefaultConn = bDefault},
                            xConn.xInHand);
}

int readPppoe(Objects xList, Object xInterface, const InHand& xInHand, IfaceCfg& xCfg, StaticPpp& xStatic)
{
    sl_getConfigPPPoE(xInterface, xCfg);
    getPppoeNames(xList.all(Oid::Pppoe).below(xInterface.name()), xCfg);
    if (readOnDemand(xInHand, xCfg) != 0)
        return -1;
    sl_getConfigMTU(xInterface, xInHand, xCfg);
    return readStaticPpp(xCfg, xStatic);
}

int readPppoa(Object xInterface, Object xAtmLink, const InHand& xInHand, IfaceCfg& xCfg)
{
    sl_getConfigPPPoA(xInterface, xCfg);
    const int nRet = sl_getConfigATM(xAtmLink, xCfg);
    sl_getConfigMTU(xInterface, xInHand, xCfg);
    return xCfg.xPppoa.sVci.empty() ? -1 : nRet;
}
