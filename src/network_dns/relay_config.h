// The relay's settings as the database has them, and the file that dnsmasq reads.
#pragma once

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

// When both the relay and the client are read, the one that comes last has the say in the first three.
struct DnsRelayConfig {
    bool bEnable = false;
    DnsStatus eStatus = DNS_DISABLED;
    int nCount = 0;
    // The relay's own switch, whatever the client says.
    bool bRelayEnable = false;
    RecordList<DnsRelayFwdingConfig> xEntries{kDnsMemoryOwner};
    Value sLanAddress;

    bool followsLan() const { return bRelayEnable || bEnable; }
    bool isActive() const { return bEnable && eStatus == DNS_ENABLED; }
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
