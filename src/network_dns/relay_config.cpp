#include "network_dns/relay_config.h"

#include "common/address.h"
#include "common/files.h"
#include "common/path.h"
#include "common/results.h"
#include "network_dns/dns_relay.h"

namespace {

constexpr const char* kRelayFile = "/opt/korven/etc/dnsrelay.conf";

constexpr DnsEntryIds kServerIds = {dm::DnsServer::Enable, dm::DnsServer::Status, dm::DnsServer::DNSServer,
                                    dm::DnsServer::Interface, dm::DnsServer::Type};
constexpr DnsEntryIds kForwardingIds = {dm::DnsForwarding::Enable, dm::DnsForwarding::Status,
                                        dm::DnsForwarding::DNSServer, dm::DnsForwarding::Interface,
                                        dm::DnsForwarding::Type};

// Any other text names none.
std::optional<DnsStatus> statusOf(Str sStatus)
{
    if (sStatus == "Enabled")
        return DNS_ENABLED;
    if (sStatus == "Disabled")
        return DNS_DISABLED;
    if (sStatus == "Error")
        return DNS_ERROR;
    return std::nullopt;
}

void takeSettings(Object xObj, DnsSettings& xSettings)
{
    for (Param xParam : xObj.params()) {
        if (xParam.is(dm::DnsClient::Enable) || xParam.is(dm::DnsRelay::Enable)) {
            xSettings.bEnable = xParam.value() == "1";
        } else if (xParam.is(dm::DnsClient::Status) || xParam.is(dm::DnsRelay::Status)) {
            if (const std::optional<DnsStatus> eStatus = statusOf(xParam.value()))
                xSettings.eStatus = eStatus;
        }
    }
}

void takeEntry(Object xObj, const DnsEntryIds& xIds, DnsRelayFwdingConfig& xEntry)
{
    xEntry.sObjName = xObj.path();
    xEntry.bEnable = xObj[xIds.xEnable] == "1";
    xEntry.eStatus = statusOf(xObj[xIds.xStatus]).value_or(DNS_DISABLED);
    xEntry.sInterface = xObj[xIds.xInterface];
    xEntry.sDNSServer = xObj[xIds.xDNSServer];
    xEntry.sType = xObj[xIds.xType];
}

int writeStoredConfig(Caller xCaller = {})
{
    DbList xList{ObjectList(ZOBA_CREATE_OBJ())};
    if (!xList) {
        SL_LOG_FOR(xCaller, CRITICAL, " DNS RELAY : malloc failed to allocate Object List\n");
        return kErrAllocation;
    }
    if (xList.read(kDnsRelayPath, SOPT_OBJVALUE, "Enable", SEARCH_ANY_VALUE, "Status", SEARCH_ANY_VALUE,
                   kLanAddressPath, SOPT_OBJVALUE, "IPAddress", SEARCH_ANY_VALUE) != 0) {
        SL_LOG_FOR(xCaller, ERROR, " DNS RELAY : Unable to read from DB for Object\n");
        return -1;
    }
    DnsRelayConfig xConfig;
    int nRet = takeDnsConfig(xList, xConfig, xCaller);
    // The file needs the LAN address alone, so it is worth writing even when an entry found no memory.
    if (nRet != -1 && xConfig.relayEnabled()) {
        nRet = dns_writeConfig(xConfig.sLanAddress);
        if (nRet != 0)
            SL_LOG_FOR(xCaller, ERROR, "DNS RELAY : Writing dns relay configuration file failed\n");
    }
    return nRet;
}

// Whether the first parameter whose name begins like this has a value that begins like that.
bool hasSetting(Objects xList, Str sNamePrefix, Str sValuePrefix)
{
    return findByName(xList, sNamePrefix).value().startsWith(sValuePrefix);
}

} // namespace

const DnsEntryIds* dnsEntryIdsOf(Object xObj)
{
    if (xObj.oid() == Oid::DnsServer)
        return &kServerIds;
    return xObj.oid() == Oid::DnsForwarding ? &kForwardingIds : nullptr;
}

int dns_getCfgFromDbObj(Objects xList, DnsRelayConfig& xConfig)
{
    SL_LOG(DEBUG, "DNS RELAY : GET Configuration For Objects related to DNS Relay\n");
    if (!xConfig.xEntries.empty()) {
        SL_LOG(ERROR, "DNS RELAY : Unexpected NULL value in pxDnsRelayFwdingConfig\n");
        return -1;
    }
    xConfig.sLanAddress = xList.all().at(kLanAddressPath).params()["IPAddress"];

    for (Object xObj : xList) {
        if (xObj.oid() == Oid::DnsRelay) {
            takeSettings(xObj, xConfig.xRelay);
        } else if (xObj.oid() == Oid::DnsClient) {
            takeSettings(xObj, xConfig.xClient);
        } else if (const DnsEntryIds* pxIds = dnsEntryIdsOf(xObj)) {
            DnsRelayFwdingConfig* pxEntry = xConfig.xEntries.append();
            if (pxEntry == nullptr) {
                SL_LOG(CRITICAL, "DNS RELAY : ZOBA_MALLOC failed \n");
                return kErrAllocation;
            }
            takeEntry(xObj, *pxIds, *pxEntry);
        }
    }
    return 0;
}

int takeDnsConfig(Objects xList, DnsRelayConfig& xConfig, Caller xCaller)
{
    const int nRet = dns_getCfgFromDbObj(xList, xConfig);
    if (nRet == -1)
        SL_LOG_FOR(xCaller, ERROR, "DNS RELAY : dns_getCfgFromDbObj Failed for %s\n", kDnsRelayPath);
    return nRet;
}

int dns_writeConfig(Str sLanAddress)
{
    if (parseIpv4(sLanAddress).value_or(0) == 0) {
        SL_LOG(INFO, "DNS RELAY : No IPv4 LAN address [%s], leaving %s as it is\n", sLanAddress.c_str(),
               kRelayFile);
        return 0;
    }
    SL_LOG(DEBUG, "DNS RELAY : Writing to DNS Configuration File - %s\n", kRelayFile);
    const Path sContent = Path::format("user=admin\n"
                                       "bogus-priv\n"
                                       "expand-hosts\n"
                                       "listen-address=127.0.0.1\n"
                                       "listen-address=%s\n"
                                       "bind-interfaces\n",
                                       sLanAddress.c_str());
    if (!OutputFile(kRelayFile).write(sContent.c_str(), sContent.size())) {
        SL_LOG(ERROR, "DNS RELAY : Error opening %s file \n", kRelayFile);
        return -1;
    }
    return 0;
}

int sl_initDNS()
{
    SL_LOG(DEBUG, "DNS RELAY : dns_init  \n");
    const int nRet = writeStoredConfig();
    os::runShell("ln -sf /tmp/resolv.conf.auto /etc/resolv.conf");
    return nRet;
}

int dns_start(bool bLanChanged)
{
    SL_LOG(DEBUG, "TAVIK_CODE : dnsmasq is controlled by LAN services SL. (received INPUT val = %d) \n",
           bLanChanged);
    lan_dnsPppOnDemand();
    return 0;
}

int lan_dnsPppOnDemand()
{
    const DbList xNetwork = readSubtree("Device.X_TAVIK_CurrentNetwork");
    if (!xNetwork)
        return -1;
    if (!hasSetting(xNetwork, "WanIpType", "pppoe") || !hasSetting(xNetwork, "PppTrigger", "ondemand")) {
        os::runShell("killall tavik_ppp_ondemand.sh > /dev/null 2>&1 &");
        return -1;
    }

    // A link that has not been dialled yet has left no name servers.
    Text<2> sFirstByte;
    const ssize_t nRead = readFile("/etc/resolv.conf", sFirstByte);
    if (nRead < 0) {
        SL_LOG(ERROR, "DNS : Failed to open /etc/resolv.conf\n");
        return -1;
    }
    if (nRead == 0)
        os::runShell("sh /opt/korven/etc/tavik_ppp_ondemand.sh &");
    return 0;
}
