#include "connection/ipv6_length.h"

#include "common/address.h"

namespace {

Value checkedIp6addr(Str sAddress)
{
    const auto xAddress = sl_validateIPv6Addr(sAddress);
    return xAddress ? xAddress->withDefaultLength() : Value();
}

Value storedIp6addr(Str sAddress, bool bWAN)
{
    const Ipv6Address xParts = sl_splitIPv6Addr(sAddress);
    const bool bBare = bWAN && !sAddress.empty() && xParts.nPrefixLen == 0;
    return bBare ? xParts.withDefaultLength() : Value(sAddress);
}

} // namespace

Value sectionIp6addr(Str sAddress, Ipv6From eFrom)
{
    if (eFrom == Ipv6From::Request)
        return checkedIp6addr(sAddress);
    return storedIp6addr(sAddress, eFrom == Ipv6From::StoredWan);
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
