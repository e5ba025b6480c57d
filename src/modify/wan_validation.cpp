#include "modify/wan_validation.h"

#include <initializer_list>

#include "common/connection_kind.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/results.h"
#include "common/upper_layers.h"

namespace {

// A bridge takes all of an interface's frames, and an interface has one IP address. PPP sessions can share.
int refusalFor(Str sNew, Str sExisting)
{
    if (sNew == "Bridged")
        return kRefusedBridgedBesideOther;
    if (sNew == "PPPoE" && sExisting == "Bridged")
        return kRefusedPppoeBesideBridged;
    if (isPlainIp(sNew) && (isPlainIp(sExisting) || sExisting == "Bridged"))
        return kRefusedSecondIpConnection;
    return 0;
}

} // namespace

bool sl_isFirstConn(Str sL1Object)
{
    for (const UpperLayer* pxLayer : {&kPrimaryBridgePorts, &kEthLinkLayer}) {
        const auto sUser = findUserOf(sL1Object, *pxLayer);
        if (!sUser)
            return true;
        if (!sUser->empty()) {
            SL_LOG(ERROR, "Connection exists on %s [%s]", dotted(sL1Object).c_str(),
                   dotted(sL1Object).c_str());
            return false;
        }
    }
    return true;
}

int sl_validateRequest(Str sAddrType, const InHand& xInHand, Str sConnIfaceName)
{
    SL_LOG(DEBUG, "Address Type:%s Connection Interface Name:%s", sAddrType.c_str(), sConnIfaceName.c_str());
    if (sAddrType == "PPPoA")
        return 0;
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    const int nCount = xHardware.number(kWanSide.xConnectionCount);
    SL_LOG(DEBUG, "WAN Connection NumberOfEntries: %d", nCount);
    if (nCount < 1)
        SL_LOG(DEBUG, "Invalid value of WAN Connection NumberOfEntries [%d]", nCount);

    for (Object xEntry : kWanSide.connections(xHardware)) {
        const Str sInterface = xEntry[dm::WanConnection::ConnInterfaceName];
        SL_LOG(DEBUG, "sVal:|%s| psConnIfaceName:|%s|", sInterface.c_str(), sConnIfaceName.c_str());
        if (sInterface != sConnIfaceName)
            continue;
        const Str sExisting = xEntry[dm::WanConnection::AddressType];
        if (const int nRefusal = refusalFor(sAddrType, sExisting); nRefusal != 0) {
            SL_LOG(ERROR,
                   "%s WAN Connection exists on %s, Creation of new %s WAN Connection is not permitted",
                   sExisting.c_str(), sConnIfaceName.c_str(), sAddrType.c_str());
            return nRefusal;
        }
    }
    return 0;
}
