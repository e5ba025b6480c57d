#include "modify/changed_connection.h"

#include "common/naming.h"
#include "common/path.h"
#include "common/stored_config.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"

int ChangedConnection::locate()
{
    xStored = readSubtree(sMappingObjName);
    if (!xStored || !xHardware)
        return -1;
    xInterface = xStored.first(Oid::IpInterface);
    xAddress = xStored.first(Oid::Ipv4Address);
    sOldConnIfname = xInterface[dm::IpInterface::Name];

    xEntry = sl_getConnInfo(sOldConnIfname, xHardware);
    if (!isSectionName(xEntry.sUCISection)) {
        SL_LOG(ERROR, "Connection Name (%s) not found in Database\n", sOldConnIfname.c_str());
        return -1;
    }
    xAskedAddress = xInHand.xChanges.all(Oid::Ipv4Address).at(xAddress.name());
    sOldAddrType = addressingTypeOf(xAddress, xEntry.bWAN);
    sAddrType = typeToWrite();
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
    bDefaultWan = xEntry.bWAN && samePath(lookUpDefaultWan(), sMappingObjName);
    return 0;
}

// A WAN switched between Static and DHCP is written as asked, and Static only with the address to write: one
// that has none yet keeps running as it is.
Str ChangedConnection::typeToWrite() const
{
    const Str sAsked = xAskedAddress[dm::Ipv4Address::AddressingType];
    const bool bAddressGiven =
        xAskedAddress.find(dm::Ipv4Address::IPAddress) && xAskedAddress.find(dm::Ipv4Address::SubnetMask);
    if (xEntry.bWAN && isPlainIp(sOldAddrType) && isPlainIp(sAsked) &&
        (sAsked == kAddrTypeDhcp || bAddressGiven))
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
