// The relay's settings as the database has them, and the file that dnsmasq reads.
#pragma once

#include <optional>

#include "common/database.h"
#include "common/record_list.h"

inline constexpr const char* kDnsRelayPath = "Device.DNS.Relay.";
inline constexpr const char* kDnsClientPath = "Device.DNS.Client.";
// The name under which the host accounts for the relay's memory.
inline constexpr const char* kDnsMemoryOwner = "network_dns.c";

enum DnsStatus : uint32_t { DNS_DISABLED = 0, DNS_ENABLED = 1, DNS_ERROR = 2 };

// A forwarding entry of the relay, or a server of the client.
struct DnsRelayFwdingConfig {
    bool bEnable = false;
    DnsStatus eStatus = DNS_DISABLED;
    Value sInterface;
    Value sDNSServer;
    Text<32> sType;
    Path sObjName;
    DnsRelayFwdingConfig* pxNext = nullptr;
};

// What the relay's object, or the client's, says of itself. A switch or status it does not give stays unset.
struct DnsSettings {
    std::optional<bool> bEnable;
    std::optional<DnsStatus> eStatus;
};

struct DnsRelayConfig {
    DnsSettings xRelay;
    DnsSettings xClient;
    RecordList<DnsRelayFwdingConfig> xEntries{kDnsMemoryOwner};
    Value sLanAddress;

    bool relayEnabled() const { return xRelay.bEnable.value_or(false); }
    bool clientEnabled() const { return xClient.bEnable.value_or(false); }
    // The relay file follows the LAN address when either of the two is enabled.
    bool followsLan() const { return relayEnabled() || clientEnabled(); }

    // WAN events go by the client's switch and status, and by the relay's where the client gives none.
    bool wanEnable() const { return xClient.bEnable.value_or(relayEnabled()); }
    DnsStatus wanStatus() const { return xClient.eStatus.value_or(xRelay.eStatus.value_or(DNS_DISABLED)); }
    bool isActive() const { return wanEnable() && wanStatus() == DNS_ENABLED; }
};

// The two kinds of entry have the same parameters under different ids.
struct DnsEntryIds {
    ParamId xEnable;
    ParamId xStatus;
    ParamId xDNSServer;
    ParamId xInterface;
    ParamId xType;
};

// Null for any other object.
const DnsEntryIds* dnsEntryIdsOf(Object xObj);

// 0, kErrAllocation, or -1 when the configuration holds entries already.
int dns_getCfgFromDbObj(Objects xList, DnsRelayConfig& xConfig);
// The same, with the ERROR line for -1.
int takeDnsConfig(Objects xList, DnsRelayConfig& xConfig, Caller xCaller = {});

// Leaves the file alone without a valid IPv4 address, on which dnsmasq would refuse to start.
int dns_writeConfig(Str sLanAddress);

// dnsmasq is not ours to start; all that is left to do is the PPP on-demand script.
int dns_start(bool bLanChanged);
// 0 when the WAN dials on demand, else -1.
int lan_dnsPppOnDemand();
