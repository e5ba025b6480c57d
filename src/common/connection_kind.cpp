#include "common/connection_kind.h"

namespace {

// The layer under the IP interface, or under the PPP interface when the chain starts there.
Str firstLowerLayer(Object xTop)
{
    return xTop.oid() == Oid::PppInterface ? xTop[dm::PppInterface::LowerLayers]
                                           : xTop[dm::IpInterface::LowerLayers];
}

} // namespace

ConnKind connectionKind(Object xTop, bool bWAN, Str sUCISection, const DeviceStack* pxWalked)
{
    ConnKind xKind;
    const Str sLowerLayer = firstLowerLayer(xTop);
    // Start-up brings the loopback up under its own section. A host need not store that its interface is one,
    // and the loopback has no layers below it to tell.
    xKind.bLoopback = sUCISection == kLoopbackSection;
    xKind.bPPP = xTop.oid() == Oid::PppInterface || isPppInterface(sLowerLayer);

    if (pxWalked != nullptr) {
        xKind.bVLAN = pxWalked->bVLAN;
        xKind.nVLANId = pxWalked->nVLANId;
    } else if (!xKind.bPPP) {
        xKind.bVLAN = isVlanTermination(sLowerLayer);
    }
    xKind.bLanVlan = !bWAN && xKind.bVLAN;
    return xKind;
}

Str addressingTypeOf(Object xAddress, bool bWAN)
{
    const Str sAddrType = xAddress[dm::Ipv4Address::AddressingType];
    return sAddrType.empty() && !bWAN ? Str(kAddrTypeStatic) : sAddrType;
}

bool isPlainIp(Str sAddrType)
{
    return sAddrType == kAddrTypeStatic || sAddrType == kAddrTypeDhcp;
}
