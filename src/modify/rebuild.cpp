/*
 * Rebuilds stored connections from the database when a change is activated.
 * sl_activateStateConnIdnetifyMod picks the WAN connections that lie on a given base interface and
 * hands each to sl_activateStateConnMod. That one reads the stored stack, deletes the section and
 * its devices, brings the connection back and announces it if its section came out different. All
 * of it works on the groups carried in the activation.
 */
#include "modify/activation.h"

#include "common/connection_kind.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "connection/announcements.h"
#include "connection/device_change.h"
#include "connection/stored_stack.h"

namespace {

int announce(const Activation& xActivation, const StoredStack& xStack, const ConnectionEntry& xEntry,
             const ConnL1Info& xL1, Str sNewIfname, Caller xCaller)
{
    const Path sMappingObjName = xStack.ipInterface().path();
    const Object xIpv4 = xStack.xIp.first(Oid::Ipv4Address);
    const ConnAddress xAddress = {xIpv4[dm::Ipv4Address::IPAddress], xIpv4[dm::Ipv4Address::SubnetMask]};
    // Describes the connection by its stored values. A WAN is the default if its IP interface is
    // the activation's default object, a LAN connection if it bears the LAN interface name.
    const Connection xConn = {
        .sUCISection = xEntry.sUCISection,
        .sIfname = xStack.sConnIfname,
        .sMappingObjName = sMappingObjName,
        .sAddrType = addressingTypeOf(xIpv4, xEntry.bWAN),
        .sL1Object = xL1.sL1MappingObjName,
        .bWAN = xEntry.bWAN,
        .bDefaultConn = xEntry.bWAN ? samePath(xActivation.sDefWANObjName, sMappingObjName)
                                    : xStack.sConnIfname == kLanIfname,
        .nVLANId = xL1.nVLANId,
    };
    SL_LOG_FOR(
        xCaller, DEBUG,
        "ConnName:%s sOldConnIfname:%s sMappingObject:%s sAddrType:%s sIpAddr:%s sSubnetMask:%s sL1Object:%s bGroup:%s bDefaultConn:%s\n",
        xConn.sUCISection.c_str(), xConn.sIfname.c_str(), sMappingObjName.c_str(), xConn.sAddrType.c_str(),
        xAddress.sIpAddr.c_str(), xAddress.sSubnetMask.c_str(), xConn.sL1Object.c_str(),
        sideOf(xConn.bWAN).psName, xConn.bDefaultConn ? "Ture" : "False");
    // The stored address stands for both the old and the new one; only the interface name can
    // differ between the two sides.
    return announceRebuild(xActivation.xRequest, xConn, sNewIfname, xAddress, xAddress, xL1.bL1LinkEnabled);
}

// What was running comes back, even if start-up would pass it over.
int bringBack(const StoredStack& xStack, const StoredConnection& xConn, bool bRunning)
{
    return bRunning ? xStack.takeIntoUse(xConn) : xStack.bringUp(xConn);
}

void logFailure(Str sUCISection, Str sConnIfname, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, CRITICAL, "Connection Modification failed for %s[%s]\n", sUCISection.c_str(),
               sConnIfname.c_str());
}

} // namespace

int sl_activateStateConnMod(const Activation& xActivation, Str sConnObjName, bool bPPP)
{
    StoredStack xStack;
    // The starting object depends on the caller: a PPP path is read with readFromPpp, an IP path
    // with readFromIp, so sConnObjName and bPPP must agree.
    if ((bPPP ? xStack.readFromPpp(sConnObjName) : xStack.readFromIp(sConnObjName)) != 0) {
        logFailure("", xStack.sConnIfname);
        return -1;
    }
    SL_LOG(DEBUG, "sConnIfname: %s\n", xStack.sConnIfname.c_str());
    SL_LOG(DEBUG, "sLowerLayer: %s\n", xStack.lowerLayer().c_str());
    SL_LOG(DEBUG, "sAddrType: %s\n", xStack.xIp.value(dm::Ipv4Address::AddressingType).c_str());
    SL_LOG(DEBUG, "sIpAddr: %s\n", xStack.xIp.value(dm::Ipv4Address::IPAddress).c_str());
    SL_LOG(DEBUG, "sSubnetMask: %s\n", xStack.xIp.value(dm::Ipv4Address::SubnetMask).c_str());

    const ConnectionEntry xEntry = sl_getConnInfo(xStack.sConnIfname, xActivation.xInHand.xGroups);
    // Has to be settled before deleteSection, after which the section would never exist. A section
    // that exists while its IP interface is stored disabled does not count as running.
    const bool bRunning =
        UciSection(xEntry.sUCISection).exists() && !isFalse(xStack.ipInterface()[dm::IpInterface::Enable]);
    const StoredConnection xConn = {.sIfname = xStack.sConnIfname,
                                    .sUCISection = xEntry.sUCISection,
                                    .sDefGatewayObj = xActivation.sDefWANObjName,
                                    .bWAN = xEntry.bWAN,
                                    .xInHand = xActivation.xInHand};
    // What comes back as it was has kept running.
    const SectionPrint xBefore(xEntry.sUCISection);
    // xBefore is taken just above, while the old section still stands, so that changed() can
    // compare it with the rebuilt one.
    deleteSection(xEntry.sUCISection);
    // It has no layers below it, and never goes down.
    if (connectionKind(xStack.ipInterface(), xEntry.bWAN, xEntry.sUCISection).bLoopback)
        return bringBack(xStack, xConn, bRunning);
    ConnL1Info xL1;
    if (const int nRet = sl_getConnInfoFromDBConfig(xStack.lowerLayer(), CHECKING, {}, xL1); nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure, skipping modification of %s\n",
               xStack.sConnIfname.c_str());
        return nRet;
    }
    // The old devices go before bringBack, which would otherwise set up the connection beside what
    // is left of them.
    sl_deleteWANIface(xL1, xEntry.sUCISection);

    int nRet = bringBack(xStack, xConn, bRunning);
    const DeviceChange xDevice(xConn, xL1,
                               connectionKind(xStack.ipInterface(), xEntry.bWAN, xEntry.sUCISection, &xL1));
    // Runs even if bringBack failed, but its result counts only if bringBack succeeded: 0 followed
    // by -1 gives -1, while an earlier failure is kept.
    if (const int nFollowed = xDevice.follow(xStack.ipInterface().path()); nRet == 0)
        nRet = nFollowed;

    // A section that is the same as before is not announced. The name passed is the one that the
    // connection bears after the device change.
    if (xBefore.changed() &&
        announce(xActivation, xStack, xEntry, xL1, xDevice.connectionName(), Caller()) != 0)
        return -1;
    if (nRet != 0)
        logFailure(xEntry.sUCISection, xStack.sConnIfname);
    return nRet;
}

int sl_activateStateConnIdnetifyMod(const Activation& xActivation, Str sBaseIfaceName)
{
    const DbList xPpp = search(kPppLayer.psTable, dm::PppInterface::Name);
    // The IP table is searched only if the PPP search succeeded; otherwise an empty list stands
    // in, and the one test below covers both.
    const DbList xIp = xPpp ? search(kIpLayer.psTable, dm::IpInterface::Name) : DbList();
    if (!xIp)
        return -1;
    // Without a usable connection count there is nothing to rebuild, which is no failure.
    if (!isUsableCount(xActivation.xInHand.xGroups.number(kWanSide.xConnectionCount)))
        return 0;

    int nRet = 0;
    for (Object xEntry : kWanSide.connections(xActivation.xInHand.xGroups)) {
        const Str sBase = xEntry[dm::WanConnection::BaseInterfaceName];
        SL_LOG(DEBUG, "sVal:|%s| psBaseIfaceName:|%s|\n", sBase.c_str(), sBaseIfaceName.c_str());
        if (sBase != sBaseIfaceName)
            continue;
        const Str sName = xEntry[dm::WanConnection::ConnectionName];
        SL_LOG(DEBUG, "WAN Connection %s is created on %s\n", sName.c_str(), sBase.c_str());

        // The prefix of the connection name chooses the table: "ppp0" is looked up among the PPP
        // interfaces, any name without the prefix among the IP interfaces. The same flag goes
        // along with the path, so that the stack is read from the right end.
        const bool bPPP = sName.startsWith("ppp");
        for (Object xInterface : bPPP ? xPpp : xIp) {
            if (xInterface[bPPP ? dm::PppInterface::Name : dm::IpInterface::Name] == sName) {
                SL_LOG(DEBUG, "Modifying Connection %s created on %s\n", sName.c_str(), sBase.c_str());
                nRet = sl_activateStateConnMod(xActivation, xInterface.path(), bPPP);
            }
        }
    }
    return nRet;
}
