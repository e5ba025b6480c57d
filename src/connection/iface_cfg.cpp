#include "connection/iface_cfg.h"

#include <algorithm>
#include <iterator>

#include "common/files.h"
#include "common/hardware.h"
#include "common/related_objects.h"
#include "connection/ipv6_length.h"

namespace {

constexpr int kPppoeOverhead = 8;
constexpr int kSmallestMtu = 64;

// An empty value is no address, as a missing one is: a bridge may have none.
int takeIpv4(Param xParam, Ipv4Text& sField)
{
    if (!xParam || xParam.value().empty())
        return 0;
    if (sl_validateIPv4Addr(xParam.value()) != 0)
        return -1;
    sField = xParam.value();
    return 0;
}

int takeAtmAddress(Str sDestinationAddress, IfaceCfg::Pppoa& xPppoa, Caller xCaller = {})
{
    const AtmAddress xAddress(sDestinationAddress);
    if (!xAddress.isComplete(xCaller))
        return -1;
    if (!xAddress.isVpiInRange()) {
        SL_LOG_FOR(xCaller, ERROR, "Value of VPI(%d) is not range(%d-%d)", xAddress.nVpi, 0,
                   AtmAddress::kMaxVpi);
        return -1;
    }
    xPppoa.sVpi = decimal(xAddress.nVpi);
    if (!xAddress.isVciInRange()) {
        SL_LOG_FOR(xCaller, ERROR, "Value of VCI(%d) is not range(%d-%d)", xAddress.nVci, 1,
                   AtmAddress::kMaxVci);
        return -1;
    }
    xPppoa.sVci = decimal(xAddress.nVci);
    return 0;
}

Value firstLivePort(Objects xHardware)
{
    for (Object xGroup : kLanSide.groups(xHardware)) {
        if (xGroup[dm::LanGroup::Enable] == "true" && xGroup[dm::LanGroup::LinkEnable] == "true")
            return xGroup[dm::LanGroup::InterfaceName];
    }
    return {};
}

// A registration's groups are not stored yet; anywhere else the stored ones count.
std::optional<int> sl_getCurMTU(const InHand& xInHand)
{
    DbList xStored;
    if (!xInHand.xGroups) {
        xStored =
            search(kLanSide.psGroupTable, {dm::LanGroup::Enable, "true"}, {dm::LanGroup::LinkEnable, "true"});
        if (xStored.refused())
            SL_LOG(ERROR, "Get Value from DB Failed for Device.X_KORVEN_COM_NwHardware.LANGroup.");
        if (!xStored.isRead())
            return std::nullopt;
    }

    const Value sIfname =
        xInHand.xGroups ? firstLivePort(xInHand.xGroups) : xStored.value(dm::LanGroup::InterfaceName);
    SL_LOG(DEBUG, "LAN Interface Name:|%s|", sIfname.c_str());

    const Path sFile = mtuFileOf(sIfname);
    Value sMtu;
    const ssize_t nRead = readFile(sFile, sMtu);
    if (nRead < 0)
        SL_LOG(DEBUG, "Unable to open %s", sFile.c_str());
    if (nRead == 0)
        SL_LOG(DEBUG, "fread failed");
    if (nRead <= 0)
        return std::nullopt;
    const int nMtu = std::max(toInt(sMtu), 0);
    SL_LOG(DEBUG, "Current value of default MTU:%d", nMtu);
    return nMtu;
}

} // namespace

void IfaceCfg::setBridgeOptions(Str sSection)
{
    // "lan2" to "lan9" leave the querying to the primary bridge.
    const char cNumber = *sSection.skip(Str(kLanSection).size()).c_str();
    sType = "bridge";
    sMulticastQuerier = cNumber < '2' || cNumber > '9' ? "1" : "0";
    sForwardDelay = "15";
    sPriority = "32768";
}

AtmAddress::AtmAddress(Str sDestinationAddress)
    : sVpi(Tokens(sDestinationAddress, "/")[0]), sVci(Tokens(sDestinationAddress, "/")[1]), nVpi(toInt(sVpi)),
      nVci(toInt(sVci))
{
}

bool AtmAddress::isComplete(Caller xCaller) const
{
    if (sVci.empty())
        SL_LOG_FOR(xCaller, ERROR, "Error getting %s value", sVpi.empty() ? "VPI" : "VCI");
    return !sVci.empty();
}

int sl_getConfigStatic(Object xIpv4Address, IfaceCfg& xCfg)
{
    if (takeIpv4(xIpv4Address.find(dm::Ipv4Address::IPAddress), xCfg.xStatic.sIpaddr) != 0)
        return -1;
    return takeIpv4(xIpv4Address.find(dm::Ipv4Address::SubnetMask), xCfg.xStatic.sNetmask);
}

bool clearsIpv4(Object xIpv4Address)
{
    for (Param xParam : xIpv4Address.params()) {
        if ((xParam.is(dm::Ipv4Address::IPAddress) || xParam.is(dm::Ipv4Address::SubnetMask)) &&
            xParam.value().empty())
            return true;
    }
    return false;
}

int sl_getConfigStaticDns(Objects xList, IfaceCfg& xCfg)
{
    size_t unCount = 0;
    for (Object xServer : xList.all(Oid::DnsServer)) {
        const Param xParam = xServer.find(dm::DnsServer::DNSServer);
        if (!xParam)
            continue;
        Value sAddress = xParam.value();
        SL_LOG(DEBUG, "DNS IP:%s count:%d", sAddress.c_str(), static_cast<int>(unCount));
        if (sl_validateIPv4Addr(sAddress) != 0) {
            const auto xIpv6 = sl_validateIPv6Addr(sAddress);
            if (!xIpv6)
                return -1;
            sAddress = xIpv6->sAddress;
        }
        if (unCount < std::size(xCfg.xStatic.sDns))
            xCfg.xStatic.sDns[unCount++] = sAddress;
    }
    return 0;
}

int sl_getConfigATM(Object xAtmLink, IfaceCfg& xCfg)
{
    for (Param xParam : xAtmLink.params()) {
        if (xParam.is(dm::AtmLink::DestinationAddress) && takeAtmAddress(xParam.value(), xCfg.xPppoa) != 0)
            return -1;
        if (!xParam.is(dm::AtmLink::Encapsulation))
            continue;
        if (xParam.value() != "LLC" && xParam.value() != "VCMUX") {
            SL_LOG(ERROR, "Ivalid value of Encapsulation (%s)[Valid Values: vc/llc]", xParam.value().c_str());
            return -1;
        }
        xCfg.xPppoa.sEncaps = xParam.value() == "LLC" ? "llc" : "vc";
    }
    return 0;
}

void sl_getConfigIPv6Static(Object xIpv6Address, IfaceCfg& xCfg)
{
    const Param xParam = xIpv6Address.find(dm::Ipv6Address::IPAddress);
    if (!xParam)
        return;
    if (const Value sIp6addr = sectionIp6addr(xParam.value(), Ipv6From::Request); !sIp6addr.empty())
        xCfg.xStatic.sIp6addr = sIp6addr;
}

void sl_getConfigDhcp(Object /*xIpv4Address*/, IfaceCfg& /*xCfg*/)
{
    // Everything comes from the server.
}

void sl_getConfigPPPoE(Object xPppInterface, IfaceCfg& xCfg)
{
    xCfg.xPppoe.sUsername = xPppInterface[dm::PppInterface::Username];
    xCfg.xPppoe.sPassword = xPppInterface[dm::PppInterface::Password];
    const Str sEcho = xPppInterface[dm::PppInterface::LCPEcho];
    const Str sRetry = xPppInterface[dm::PppInterface::LCPEchoRetry];
    if (toInt(sEcho) > 0 && !sRetry.empty())
        xCfg.xPppoe.sKeepalive = Value::format("%s %s", sEcho.c_str(), sRetry.c_str());
}

void sl_getConfigPPPoA(Object xPppInterface, IfaceCfg& xCfg)
{
    xCfg.xPppoa.sUsername = xPppInterface[dm::PppInterface::Username];
    xCfg.xPppoa.sPassword = xPppInterface[dm::PppInterface::Password];
}

void getPppoeNames(Object xPppoe, IfaceCfg& xCfg)
{
    xCfg.xPppoe.sAc = xPppoe[dm::Pppoe::ACName];
    xCfg.xPppoe.sService = xPppoe[dm::Pppoe::ServiceName];
}

bool isWritableGateway(Str sGateway)
{
    return sGateway.empty() || sGateway == "0.0.0.0" || sl_validateIPv4Addr(sGateway) == 0;
}

int sl_getGatewayIp(Str sMappingObjName, IfaceCfg& xCfg)
{
    const DbList xRouter = readSubtree(kRouterPath);
    if (!xRouter || isDisabled(xRouter.first(Oid::Router), dm::Router::Enable))
        return -1;
    SL_LOG(DEBUG, "IPv4 Forwarding Number Of Entries: %d",
           xRouter.number(dm::Router::IPv4ForwardingNumberOfEntries));

    const Object xEntry = findOwnRoute(xRouter, sMappingObjName);
    if (!xEntry)
        return 0;
    if (isDisabled(xEntry, dm::Ipv4Forwarding::Enable))
        return -1;
    const Str sGateway = xEntry[dm::Ipv4Forwarding::GatewayIPAddress];
    SL_LOG(DEBUG, "Gateway IP Address:%s", sGateway.c_str());
    if (sGateway != "0.0.0.0")
        xCfg.xStatic.sGateway = sGateway;
    return 0;
}

int sl_getConfigGwIp(Object xForwarding, IfaceCfg& xCfg)
{
    const DbList xRouter = search(kRouterPath, dm::Router::Enable);
    if (!xRouter || isDisabled(xRouter.first(Oid::Router), dm::Router::Enable) ||
        isDisabled(xForwarding, dm::Ipv4Forwarding::Enable))
        return -1;
    Ipv4Text sGateway;
    if (takeIpv4(xForwarding.find(dm::Ipv4Forwarding::GatewayIPAddress), sGateway) != 0)
        return -1;
    xCfg.xStatic.sGateway = sGateway;
    return 0;
}

int sl_getConfigMTU(Object xPppInterface, const InHand& xInHand, IfaceCfg& xCfg)
{
    const auto nBase = sl_getCurMTU(xInHand);
    if (!nBase) {
        SL_LOG(ERROR, "Unbale to get base interface MTU");
        return -1;
    }
    const int nLargest = *nBase - kPppoeOverhead;
    const Str sRequested = xPppInterface[dm::PppInterface::MaxMRUSize];
    if (sRequested.empty())
        SL_LOG(DEBUG, "MaxMRUSize value not specified, setting default %d", nLargest);
    const int nRequested = sRequested.empty() ? nLargest : toInt(sRequested);
    SL_LOG(DEBUG, "DB MTU:%d Base Interface MTU:%d", nRequested, *nBase);

    xCfg.sMtu = decimal(nRequested < kSmallestMtu ? kSmallestMtu : std::min(nLargest, nRequested));
    return 0;
}
