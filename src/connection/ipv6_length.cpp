#include "connection/ipv6_length.h"

#include "common/address.h"

Value sectionIp6addr(Str sAddress, Ipv6From eFrom, Caller xCaller)
{
    const bool bStored = eFrom == Ipv6From::StoredWan || eFrom == Ipv6From::StoredLan;
    if (bStored && sAddress.empty())
        return {};
    const auto xAddress = sl_validateIPv6Addr(sAddress);
    if (!xAddress) {
        if (eFrom == Ipv6From::Ula)
            SL_LOG_FOR(xCaller, ERROR, "IPV6:: Invalid ULA Value:%s\n", sAddress.c_str());
        else if (bStored)
            SL_LOG_FOR(xCaller, ERROR, "IPV6:: Invalid IP Address:%s, no ip6addr is written\n",
                       sAddress.c_str());
        return {};
    }
    if (eFrom == Ipv6From::Request || (eFrom == Ipv6From::StoredWan && xAddress->nPrefixLen == 0))
        return xAddress->withDefaultLength();
    return Value(sAddress);
}

void keepIpv6AsWritten(Object xIpv6Address, Str sIp6addr)
{
    const Param xParam = xIpv6Address.find(dm::Ipv6Address::IPAddress);
    if (!xParam)
        return;
    if (sIp6addr.empty())
        xParam.setValue("");
    else if (sl_splitIPv6Addr(xParam.value()).nPrefixLen != 0)
        xParam.setValue(sIp6addr);
}
