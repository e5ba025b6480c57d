#include "common/wan_lookup.h"

#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/path.h"
#include "common/upper_layers.h"

namespace {

// The text before the tag is the user's, and may have brackets of its own.
size_t lengthBeforeTag(Str sDescription)
{
    const char* psTag = strstr(sDescription.c_str(), "[MWAN");
    return psTag != nullptr ? static_cast<size_t>(psTag - sDescription.c_str()) : sDescription.size();
}

// Whether the interface would be brought up now: neither it nor a layer or hardware group below it is
// switched off.
bool isSwitchedOn(Str sObjName)
{
    const DbList xStored = search(sObjName, dm::IpInterface::Enable, dm::IpInterface::LowerLayers);
    const Object xInterface = xStored.first(Oid::IpInterface);
    ConnL1Info xL1;
    return xInterface && !isFalse(xInterface[dm::IpInterface::Enable]) &&
           sl_getConnInfoFromDBConfig(xInterface[dm::IpInterface::LowerLayers], CHECKING, {}, xL1) == 0;
}

// The last upstream interface but the current one that can carry the route.
Object lastRunningRoutedWan(ObjectRange xWans, Str sCurrentObjName)
{
    Object xFound;
    for (Object xWan : xWans) {
        if (!samePath(xWan.name(), sCurrentObjName) && !isBridgedWan(xWan.path()) &&
            isSwitchedOn(xWan.path()))
            xFound = xWan;
    }
    return xFound;
}

} // namespace

Path sl_getDefaultWANObjName()
{
    const DbList xInterfaces = search("Device.IP.Interface.", dm::IpInterface::X_KORVEN_COM_DefaultGateway);
    const Path sObjName = xInterfaces.find(dm::IpInterface::X_KORVEN_COM_DefaultGateway, "true").path();
    if (!sObjName.empty())
        SL_LOG(DEBUG, "Default GW Object:%s\n", sObjName.c_str());
    return sObjName;
}

Path lookUpDefaultWan(Caller xCaller)
{
    const Path sObjName = sl_getDefaultWANObjName();
    if (sObjName.empty())
        SL_LOG_FOR(xCaller, DEBUG, "Default WAN IP Object Not found !!!!\n");
    return sObjName;
}

int sl_getLastWANConnection(Str sCurrentObjName, Path& sLastObjName)
{
    const DbList xUpstream = search("Device.IP.Interface.", {dm::IpInterface::X_KORVEN_COM_UpStream, "true"});
    if (!xUpstream)
        return -1;
    if (!xUpstream.isRead()) {
        SL_LOG(ERROR, "TOLVD_GETVALUE_FROM_DB Failed or No WAN Connection present in system.\n");
        return xUpstream.status();
    }
    const ObjectRange xWans = xUpstream.all(Oid::IpInterface);
    Object xLast = xWans.last();
    if (!xLast) {
        SL_LOG(DEBUG, "No WAN Connections left on Device\n");
        return -1;
    }
    // Only when no routed WAN runs may the route go to the last WAN, which may then be bridged (the
    // gateway's bridge mode) or switched off.
    if (const Object xRouted = lastRunningRoutedWan(xWans, sCurrentObjName)) {
        sLastObjName = xRouted.path();
        return 0;
    }
    if (samePath(xLast.name(), sCurrentObjName)) {
        SL_LOG(
            DEBUG,
            "Cur IP Connection and Last IP Connection are same .. Checking for Second Last IP Connection.\n");
        xLast = xWans.nth(xWans.count() - 1);
    }
    if (!xLast) {
        SL_LOG(DEBUG, "No Second LAST WAN Connection left on Device.\n");
        return -1;
    }
    sLastObjName = xLast.path();
    return 0;
}

bool hasMultiWanTag(Str sDescription)
{
    return sDescription.contains("MWAN");
}

Value withoutMultiWanTag(Str sDescription)
{
    const Value sBase(sDescription, lengthBeforeTag(sDescription));
    return {sBase, sBase.size() - (Str(sBase).endsWith(' ') ? 1 : 0)};
}

int sl_getWANMetric(Str sDescription)
{
    if (!hasMultiWanTag(sDescription)) {
        SL_LOG(DEBUG, "WAN is not part of MultiWAN group\n");
        return kPlainWanMetric;
    }
    const Str sGroup = sDescription.skip(lengthBeforeTag(sDescription) + 1);
    const Str sMember = sGroup.skip(sGroup.lengthBefore(":") + 1);
    if (!sMember.contains("]"))
        return -1;

    const Value sGroupPart(sGroup, sGroup.lengthBefore(":"));
    const Value sMemberPart(sMember, sMember.lengthBefore("]"));
    Value sMetric = Str(sGroupPart).skip(Str("MWAN").size());
    sMetric.append(Str(sMemberPart).skip(Str("member").size()));
    SL_LOG(DEBUG, "WAN Metric:%s\n", sMetric.c_str());
    return toInt(sMetric);
}

int standbyMetric(Str sDescription)
{
    const int nMetric = sl_getWANMetric(sDescription);
    return nMetric > kDefaultWanMetric ? nMetric : kPlainWanMetric;
}

bool asksForDefaultRoute(Object xInterface)
{
    return isTrueNoCase(xInterface[dm::IpInterface::X_KORVEN_COM_DefaultGateway]);
}

Path firstAddressOf(Str sMappingObjName)
{
    return childPath(sMappingObjName, "IPv4Address.1.");
}

bool isBridgedWan(Str sMappingObjName)
{
    Value sAddrType;
    // A failed read leaves the type empty, which counts as routed, as a type that the host has none for does.
    readValue(firstAddressOf(sMappingObjName), dm::Ipv4Address::AddressingType, sAddrType);
    return sAddrType == kAddrTypeBridged;
}

int readWanMetric(Str sMappingObjName, int& nMetric, Caller xCaller)
{
    Value sDescription;
    if (readValue(firstAddressOf(sMappingObjName), dm::Ipv4Address::X_KORVEN_COM_Description, sDescription,
                  xCaller) != 0)
        return -1;
    nMetric = standbyMetric(sDescription);
    return 0;
}

int readIpv6Enable(Str sMappingObjName, bool& bIPv6Enable, Caller xCaller)
{
    Value sIPv6Enable;
    const int nRet = readValue(sMappingObjName, dm::IpInterface::IPv6Enable, sIPv6Enable, xCaller);
    bIPv6Enable = isTrue(sIPv6Enable);
    return nRet;
}

int sl_getAllWANIfNames(Str sConnIfName, WanIfNames& xNames)
{
    const ConnectionEntry xEntry = sl_getUCISection(sConnIfName, true);
    const DbList xIp = readSubtree("Device.IP.");
    if (!xIp)
        return -1;
    const Str sLowerLayer =
        ipInterfaces(xIp).find(dm::IpInterface::Name, sConnIfName)[dm::IpInterface::LowerLayers];

    ConnL1Info xL1;
    if (sl_getConnInfoFromDBConfig(sLowerLayer, CHECKING, {}, xL1) != 0)
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure (%s)\n", sLowerLayer.c_str());
    Value sLinkType;
    if (readAtmLinkType(xL1.sL1MappingObjName, sLinkType) != 0)
        return -1;

    xNames.sBaseIface = xL1.sBaseIface;
    // A walk that stopped above the base interface leaves nothing to build a name on.
    if (!isRoutedAtm(sLinkType) && !xL1.sBaseIface.empty()) {
        if (xL1.bVLAN)
            xNames.sVlanIfname = xL1.carrier();
        if (xL1.bMACVLAN)
            xNames.sMacvlanIfname = sl_getWANIfaceName(xL1, xEntry.sUCISection);
    }
    SL_LOG(DEBUG, "psConnIfName:%s psBaseIface:%s VLAN:%s MACVLAN:%s\n", sConnIfName.c_str(),
           xNames.sBaseIface.c_str(), xNames.sVlanIfname.c_str(), xNames.sMacvlanIfname.c_str());
    return 0;
}
