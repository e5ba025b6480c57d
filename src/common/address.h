// IP addresses as texts and as numbers. In a number the first octet is the most significant.
#pragma once

#include <optional>

#include "common/log.h"
#include "common/text.h"

using Ipv4Text = Text<16>;

// Four decimal parts, nothing else.
std::optional<uint32_t> parseIpv4(Str sText);
Ipv4Text formatIpv4(uint32_t unAddress);
// The mask with this many leading ones, for a length from 0 to 32.
std::optional<uint32_t> netmaskOf(int nPrefix);

// An IPv4 or IPv6 address without a prefix length.
bool isBareAddress(Str sText);

// 0 for an address that parseIpv4 takes, else -1 after an ERROR line.
int sl_validateIPv4Addr(Str sText);
// The same without the first trace, in the caller's name.
int reportIpv4Validity(Str sText, Caller xCaller = {});
// Also takes inet_aton's short forms; 0 for null, 0xFFFFFFFF for what is no address.
uint32_t sl_ipv4StrToAddr(const char* psText);
// The dotted netmask; empty for a length outside 0 to 32.
Ipv4Text sl_prefixToCIDR(int nPrefix);

struct Ipv6Address {
    Value sAddress;
    // 0 when the text has no "/", and -1 when anything but digits follows it.
    int nPrefixLen = 0;

    // Itself when both parts are valid. The label names the length in the trace.
    std::optional<Ipv6Address> validated(const char* psLengthLabel, Caller xCaller = {}) const;
    // The address with "/64", whatever length it came with.
    Value withDefaultLength() const { return Value::format("%s/64", sAddress.c_str()); }
};

Ipv6Address sl_splitIPv6Addr(Str sText);
// The two parts of a valid address, whose prefix length is optional.
std::optional<Ipv6Address> sl_validateIPv6Addr(Str sText);
