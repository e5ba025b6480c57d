#include "common/address.h"

#include <arpa/inet.h>

namespace {

bool isBareIpv6(Str sText)
{
    in6_addr xAddress;
    return inet_pton(AF_INET6, sText.c_str(), &xAddress) == 1;
}

} // namespace

std::optional<uint32_t> parseIpv4(Str sText)
{
    in_addr xAddress;
    if (inet_pton(AF_INET, sText.c_str(), &xAddress) != 1)
        return std::nullopt;
    return ntohl(xAddress.s_addr);
}

Ipv4Text formatIpv4(uint32_t unAddress)
{
    return Ipv4Text::format("%u.%u.%u.%u", unAddress >> 24, (unAddress >> 16) & 0xFF, (unAddress >> 8) & 0xFF,
                            unAddress & 0xFF);
}

std::optional<uint32_t> netmaskOf(int nPrefix)
{
    if (nPrefix < 0 || nPrefix > 32)
        return std::nullopt;
    return nPrefix == 0 ? 0 : UINT32_MAX << (32 - nPrefix);
}

bool isBareAddress(Str sText)
{
    return parseIpv4(sText) || isBareIpv6(sText);
}

int reportIpv4Validity(Str sText, Caller xCaller)
{
    if (!parseIpv4(sText)) {
        SL_LOG_FOR(xCaller, ERROR, "\"%s\" is Invalid IPv4 Address\n", sText.c_str());
        return -1;
    }
    SL_LOG_FOR(xCaller, DEBUG, "\"%s\" is Valid IPv4 Address\n", sText.c_str());
    return 0;
}

int sl_validateIPv4Addr(Str sText)
{
    SL_LOG(DEBUG, "psIPv4Addr:%s\n", sText.c_str());
    return reportIpv4Validity(sText);
}

uint32_t sl_ipv4StrToAddr(const char* psText)
{
    if (psText == nullptr)
        return 0;
    in_addr xAddress;
    return inet_aton(psText, &xAddress) != 0 ? ntohl(xAddress.s_addr) : UINT32_MAX;
}

Ipv4Text sl_prefixToCIDR(int nPrefix)
{
    SL_LOG(DEBUG, "nPrefix: %d\n", nPrefix);
    const auto unMask = netmaskOf(nPrefix);
    return unMask ? formatIpv4(*unMask) : Ipv4Text();
}

std::optional<Ipv6Address> Ipv6Address::validated(const char* psLengthLabel, Caller xCaller) const
{
    const bool bAddressValid = isBareIpv6(sAddress);
    const bool bLengthValid = nPrefixLen >= 0 && nPrefixLen <= 128;
    SL_LOG_FOR(xCaller, DEBUG, "addr[%s]:%s\n", sAddress.c_str(), bAddressValid ? "Valid" : "Invalid");
    SL_LOG_FOR(xCaller, DEBUG, "%s[%d]:%s\n", psLengthLabel, nPrefixLen, bLengthValid ? "Valid" : "Invalid");
    if (!bAddressValid || !bLengthValid)
        return std::nullopt;
    return *this;
}

Ipv6Address sl_splitIPv6Addr(Str sText)
{
    const size_t unLength = sText.lengthBefore("/");
    Ipv6Address xParts = {Value(sText, unLength)};
    if (unLength < sText.size()) {
        const Str sPrefixLen = sText.skip(unLength + 1);
        xParts.nPrefixLen = isDigits(sPrefixLen) ? toInt(sPrefixLen) : -1;
    }
    return xParts;
}

std::optional<Ipv6Address> sl_validateIPv6Addr(Str sText)
{
    return sl_splitIPv6Addr(sText).validated("prefixlen");
}
