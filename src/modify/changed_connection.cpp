/*
 * Works out from the database which connection a change touches and what its section is to be
 * written from. findConnectionOf leads from a changed object to the path of an IP interface. From
 * that path identify reads the stored subtree and the connection's entry, and locate goes on from
 * there to the lower layers. The remaining methods only read the fields that these two fill, so
 * they mean something only after a return of 0.
 */
#include "modify/changed_connection.h"

#include "common/naming.h"
#include "common/path.h"
#include "common/stored_config.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"

namespace {

// Writes sMappingObjName even when the read failed, so the path counts only if the result is 0.
int readInterfaceOf(Object xObj, ParamId xInterface, Path& sMappingObjName, Caller xCaller)
{
    const DbList xStored = readSubtree(xObj.name(), xCaller);
    sMappingObjName = dotted(xStored.value(xInterface));
    return xStored ? 0 : -1;
}

} // namespace

int ChangedConnection::identify()
{
    xStored = readSubtree(sMappingObjName);
    if (!xStored || !xHardware)
        return -1;
    xInterface = xStored.first(Oid::IpInterface);
    xAddress = xStored.first(Oid::Ipv4Address);
    sOldConnIfname = xInterface[dm::IpInterface::Name];

    // The entry is found by the stored interface name, so a name that the request may bring plays
    // no part here.
    xEntry = sl_getConnInfo(sOldConnIfname, xHardware);
    if (!isSectionName(xEntry.sUCISection)) {
        SL_LOG(ERROR, "Connection Name (%s) not found in Database\n", sOldConnIfname.c_str());
        return -1;
    }
    // Matched by the name of the stored address: an address object that the request sends for
    // another interface is not taken for this one.
    xAskedAddress = xInHand.xChanges.all(Oid::Ipv4Address).at(xAddress.name());
    sOldAddrType = addressingTypeOf(xAddress, xEntry.bWAN);
    // Comes last because typeToWrite reads both xAskedAddress and sOldAddrType.
    sAddrType = typeToWrite();
    return 0;
}

int ChangedConnection::locate()
{
    if (const int nRet = identify(); nRet != 0)
        return nRet;
    if (const int nRet = walkLowerLayers(); nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure, skipping modification of %s",
               xEntry.sConnObjName.c_str());
        return nRet;
    }
    Value sLinkType;
    if (readAtmLinkType(xL1.sL1MappingObjName, sLinkType) != 0)
        return -1;
    if (isRoutedAtm(sLinkType))
        xL1.bMACVLAN = false;
    // The default WAN is told by the path of its IP interface; a LAN connection never gets the
    // flag, and the lookup is spared for it.
    bDefaultWan = xEntry.bWAN && samePath(lookUpDefaultWan(), sMappingObjName);
    return 0;
}

int ChangedConnection::checkAskedAddress(Caller xCaller) const
{
    // Without an address of its own the WAN would be written with the lease's, which does not outlive a
    // restart.
    const bool bAddressGiven =
        xAskedAddress.find(dm::Ipv4Address::IPAddress) && xAskedAddress.find(dm::Ipv4Address::SubnetMask);
    if (switchesToStatic() && !bAddressGiven) {
        SL_LOG_FOR(xCaller, ERROR, "Static needs IPAddress and SubnetMask in the same request");
        return -1;
    }
    IfaceCfg xCfg;
    // An empty address is refused only where needsAddress holds, while a malformed one is refused
    // for every section written as Static. xCfg merely receives the parsed values and is dropped.
    if (sAddrType == kAddrTypeStatic &&
        ((needsAddress() && clearsIpv4(xAskedAddress)) || sl_getConfigStatic(xAskedAddress, xCfg) != 0)) {
        SL_LOG_FOR(xCaller, ERROR, "Invalid IPv4 IP Address/SubnetMask");
        return -1;
    }
    return 0;
}

bool ChangedConnection::switchesToStatic() const
{
    // A WAN stored as Static that is sent Static again is no switch, so it may bring the mask
    // alone.
    return xEntry.bWAN && sOldAddrType == kAddrTypeDhcp &&
           xAskedAddress[dm::Ipv4Address::AddressingType] == kAddrTypeStatic;
}

// A WAN switched between Static and DHCP is written as asked. Static comes with the address to write, which
// the request's check makes sure of.
Str ChangedConnection::typeToWrite() const
{
    const Str sAsked = xAskedAddress[dm::Ipv4Address::AddressingType];
    // For example, a WAN stored as DHCP and asked for Static gives Static, but a LAN keeps its
    // stored type whatever the request asks.
    if (xEntry.bWAN && isPlainIp(sOldAddrType) && isPlainIp(sAsked))
        return sAsked;
    return sOldAddrType;
}

// A PPP interface's Enable counts as the request leaves it. Switching off needs no enabled layers.
int ChangedConnection::walkLowerLayers()
{
    const Str sLowerLayer = xInterface[dm::IpInterface::LowerLayers];
    if (!isPpp())
        return sl_getConnInfoFromDBConfig(sLowerLayer, CHECKING, xInHand, xL1);

    const DbList xPpp = readSubtree(sLowerLayer);
    // Has to be read before sl_updateConfig lays the request over the stored values, since the
    // same expression gives bOff afterwards. An interface stored enabled that the request disables
    // ends with bWasOff false and bOff true, and its layers are walked with NON_CHECKING.
    bWasOff = isFalse(xPpp.value(dm::PppInterface::Enable));
    sl_updateConfig(xInHand.xChanges, xPpp);
    bOff = isFalse(xPpp.value(dm::PppInterface::Enable));
    return sl_getConnInfoFromDBConfig(xPpp.value(dm::PppInterface::LowerLayers),
                                      bOff ? NON_CHECKING : CHECKING, xInHand, xL1);
}

StoredConnection ChangedConnection::stored() const
{
    return {.sIfname = sOldConnIfname,
            .sUCISection = xEntry.sUCISection,
            .bWAN = xEntry.bWAN,
            .xInHand = xInHand};
}

Connection ChangedConnection::describe() const
{
    // Needs locate, not just identify, because the layer 1 object, the VLAN id and the default
    // flag come from there. The type is the old one, not the one to be written.
    return {
        .sUCISection = xEntry.sUCISection,
        .sIfname = sOldConnIfname,
        .sMappingObjName = sMappingObjName,
        .sAddrType = sOldAddrType,
        .sL1Object = xL1.sL1MappingObjName,
        .bWAN = xEntry.bWAN,
        .bDefaultConn = sOldConnIfname == kLanIfname || bDefaultWan,
        .nVLANId = xL1.nVLANId,
    };
}

ConnAddress ChangedConnection::oldAddress() const
{
    return {xAddress[dm::Ipv4Address::IPAddress], xAddress[dm::Ipv4Address::SubnetMask]};
}

// An empty address takes the old one away.
bool hasInvalidIpv6Address(Object xObj)
{
    const Str sAddress = xObj[dm::Ipv6Address::IPAddress];
    return !sAddress.empty() && !sl_validateIPv6Addr(sAddress);
}

int findConnectionOf(Object xObj, Path& sMappingObjName, Caller xCaller)
{
    switch (xObj.oid()) {
    case Oid::Dhcpv4Client:
        return readInterfaceOf(xObj, dm::Dhcpv4Client::Interface, sMappingObjName, xCaller);
    case Oid::Ipv4Forwarding:
        return readInterfaceOf(xObj, dm::Ipv4Forwarding::Interface, sMappingObjName, xCaller);
    case Oid::Ipv4Address:
        sMappingObjName = sl_getInterfaceObjectName(xObj.name());
        return 0;
    case Oid::PppInterface: {
        // The link is stored only in the upper object, so the IP interfaces are searched for the
        // one whose LowerLayers names this PPP interface. Finding none still returns 0 and leaves
        // the path as it came.
        const DbList xIp = readSubtree("Device.IP.", xCaller);
        if (const Object xAbove =
                ipInterfaces(xIp).findReferenceTo(dm::IpInterface::LowerLayers, xObj.name()))
            sMappingObjName = xAbove.path();
        return xIp ? 0 : -1;
    }
    default:
        return 0;
    }
}
