#include "notify/address_conflict.h"

#include "common/address.h"
#include "common/database.h"
#include "common/os.h"
#include "common/reply.h"
#include "extensions/device.h"
#include "modify/wan.h"

namespace {

constexpr const char* kConflictPath = "Device.X_TAVIK_WanLanConflict";
constexpr const char* kMovedAddressPath = "Device.IP.Interface.1.IPv4Address.1";

struct Subnet {
    uint32_t unAddress = 0;
    uint32_t unMask = 0;

    bool holds(uint32_t unOther) const { return ((unAddress ^ unOther) & unMask) == 0; }
};

struct LanMove {
    uint32_t unNewAddress;
    // Where to go back to on a later conflict; 0 after going back.
    uint32_t unRemembered;
};

bool isPrivate(uint32_t unAddress)
{
    return tavik_validateIPv4PrivateAdd(unAddress) == 0;
}

std::optional<Subnet> readWan(Params xParams, Caller xCaller = {})
{
    Subnet xWan;
    for (Param xParam : xParams) {
        if (xParam.name() != "ipaddr")
            continue;
        const auto unAddress = parseIpv4(xParam.value());
        if (!unAddress) {
            SL_LOG_FOR(xCaller, ERROR, "Error[%d]:ipaddr(%s) is Invalid", -1, xParam.value().c_str());
            return std::nullopt;
        }
        xWan.unAddress = *unAddress;
    }
    const int nPrefix = toInt(xParams["prefix"]);
    xWan.unMask = netmaskOf(nPrefix > 0 ? nPrefix : 32).value_or(UINT32_MAX);
    return xWan;
}

bool wasRead(const DbList& xList, Caller xCaller = {})
{
    if (xList.refused())
        SL_LOG_FOR(xCaller, ERROR, "Error[%d]:Get Value From DB Error", xList.status());
    return xList.isRead();
}

std::optional<Subnet> readLan(Caller xCaller = {})
{
    const DbList xStored = readSubtree(kLanAddressPath, xCaller);
    if (!wasRead(xStored, xCaller))
        return std::nullopt;
    const auto unAddress = parseIpv4(xStored.value(dm::Ipv4Address::IPAddress));
    const auto unMask = parseIpv4(xStored.value(dm::Ipv4Address::SubnetMask));
    if (!unAddress || !unMask) {
        SL_LOG_FOR(xCaller, ERROR, "Error[%d]:DEVICE_IP_INTERFACE_IPV4ADDRESS_%s is Invalid", -1,
                   unAddress ? "SUBNETMASK" : "IPADDRESS");
        return std::nullopt;
    }
    return Subnet{*unAddress, *unMask};
}

// The host number stays in every case.
LanMove chooseMove(Subnet xLan, Subnet xWan, std::optional<uint32_t> unOriginal)
{
    // A PPP address comes without a subnet, so the WAN's counts as at least as large as the LAN's.
    const Subnet xTaken = {xWan.unAddress, xWan.unMask & xLan.unMask};
    if (unOriginal && isPrivate(*unOriginal) && ((*unOriginal ^ xLan.unAddress) & ~xLan.unMask) == 0 &&
        !xTaken.holds(*unOriginal))
        return {*unOriginal, 0};

    // Adding the mask takes one subnet's size away.
    const uint32_t unLower = xLan.unAddress + xLan.unMask;
    return {isPrivate(unLower) ? unLower : xLan.unAddress - xLan.unMask, xLan.unAddress};
}

void logFailedAppend(Str sPath, Caller xCaller)
{
    SL_LOG_FOR(xCaller, ERROR, "Error[%d]:zoba_addObjList failed for %s", -1, sPath.c_str());
}

// Makes the request that a user would make to change the LAN's address, and serves it.
bool changeLan(OwnRequest& xChange, Str sLanIp, Str sLanSubNetIp, Caller xCaller)
{
    if (!newReplyList(xChange, xCaller))
        return false;
    Reply xObjects(xChange.pxObjList, xCaller);
    xObjects.append(kMovedAddressPath, OBJ_MODIFY, {.eOid = Oid::Ipv4Address, .bQuiet = true})
        .setWithId(dm::Ipv4Address::IPAddress, sLanIp)
        .setWithId(dm::Ipv4Address::SubnetMask, sLanSubNetIp);
    if (xObjects.failed()) {
        logFailedAppend(kMovedAddressPath, xCaller);
        return false;
    }
    return sl_wanMod(xChange) == 0;
}

void moveLan(xSlRequest& xRequest, LanMove xMove, uint32_t unMask, Caller xCaller = {})
{
    const Ipv4Text sLanIp = formatIpv4(xMove.unNewAddress);
    const Ipv4Text sLanSubNetIp = formatIpv4(unMask);
    const Ipv4Text sOriginalIp = formatIpv4(xMove.unRemembered);
    SL_LOG_FOR(xCaller, DEBUG, "Apply sLanIp:%s sLanSubNetIp:%s sOriginalIp:%s", sLanIp.c_str(),
               sLanSubNetIp.c_str(), sOriginalIp.c_str());
    OwnRequest xChange;
    if (!changeLan(xChange, sLanIp, sLanSubNetIp, xCaller))
        return;
    // Makes the LAN's hosts ask for new leases.
    os::runShell("/usr/sbin/tavik_cmd.sh lan_link_downup &");

    if (!ensureReplyList(xRequest, xCaller))
        return;
    Objects(xRequest.pxObjList).appendCopies(xChange.pxObjList);
    Reply xReply(xRequest.pxObjList, xCaller);
    xReply.append(kConflictPath, OBJ_MODIFY, {.eOid = Oid::WanLanConflict, .bQuiet = true})
        .setWithId(dm::WanLanConflict::OriginalLanIP, sOriginalIp);
    if (xReply.failed())
        logFailedAppend(kConflictPath, xCaller);
}

} // namespace

void tavik_sl_handleWanLanIpConflict(xSlRequest& xRequest)
{
    const auto xWan = readWan(xRequest.pxParamList);
    if (!xWan || !isPrivate(xWan->unAddress))
        return;
    const auto xLan = readLan();
    if (!xLan)
        return;
    SL_LOG(DEBUG, "wan_ip:%08X lan_ip:%08X lan_subnet:%08X", xWan->unAddress, xLan->unAddress, xLan->unMask);
    if (!xLan->holds(xWan->unAddress))
        return;

    const DbList xMemory = readSubtree(kConflictPath);
    if (!wasRead(xMemory))
        return;
    const LanMove xMove =
        chooseMove(*xLan, *xWan, parseIpv4(xMemory.value(dm::WanLanConflict::OriginalLanIP)));
    if (isPrivate(xMove.unNewAddress))
        moveLan(xRequest, xMove, xLan->unMask);
    else
        SL_LOG(ERROR, "Error[%d]:lan ip can not change", -1);
}
