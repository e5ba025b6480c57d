#include "common/naming.h"

#include <initializer_list>

#include "common/database.h"
#include "common/path.h"
#include "common/uci_section.h"

namespace {

constexpr const char* kIpInterfaces = "Device.IP.Interface.";
constexpr const char* kPppInterfaces = "Device.PPP.Interface.";
constexpr const char* kVendorPrefix = "X_KORVEN_COM_";
constexpr const char* kVendorAddrTypes[] = {kAddrTypePppoe, kAddrTypePppoa, kAddrTypeBridged};

// Drops the dashes, which a section name may not have; true when there were any.
bool dropDashes(Path& sName)
{
    const bool bHadDashes = sName.contains("-");
    sl_remCharFromStr(sName.data(), '-');
    return bHadDashes;
}

// Interface names have 15 characters at most, so a MACVLAN on a bond abbreviates its base.
Value macvlanStem(Str sBaseIface)
{
    const Str sBond = "bond-bond";
    if (!sBaseIface.startsWith(sBond))
        return sBaseIface;
    return Value::format("bnd%s", sBaseIface.skip(sBond.size()).c_str());
}

} // namespace

Value DeviceStack::carrier() const
{
    return bVLAN ? vlanIfname(sBaseIface, nVLANId) : sBaseIface;
}

Value vlanIfname(Str sBaseIface, int nVLANId)
{
    return Value::format("%s.%d", sBaseIface.c_str(), nVLANId);
}

Path vlanSectionName(Str sBaseIface, int nVLANId, Caller xCaller)
{
    Path sName = Path::format("%s%d", sBaseIface.c_str(), nVLANId);
    if (dropDashes(sName))
        SL_LOG_FOR(xCaller, DEBUG, "Modified VLAN Section name:%s\n", sName.c_str());
    return sName;
}

Path macvlanSectionName(const DeviceStack& xStack, Str sUCISection, Caller xCaller)
{
    Path sName = xStack.sBaseIface;
    if (xStack.bVLAN)
        sName.append(decimal(xStack.nVLANId));
    sName.append(sUCISection);
    if (dropDashes(sName))
        SL_LOG_FOR(xCaller, DEBUG, "Modified MACVLAN Section name:%s\n", sName.c_str());
    return sName;
}

Str bridgeSectionName(Str sBridgeName)
{
    return sBridgeName.skip(Str("br-").size());
}

Value sl_getWANIfaceName(const DeviceStack& xStack, Str sUCISection)
{
    Value sName;
    if (xStack.bMACVLAN && xStack.bVLAN)
        sName = Value::format("%s_%d_%s", macvlanStem(xStack.sBaseIface).c_str(), xStack.nVLANId,
                              sUCISection.c_str());
    else if (xStack.bMACVLAN)
        sName = Value::format("%s_%s", macvlanStem(xStack.sBaseIface).c_str(), sUCISection.c_str());
    else if (!xStack.bVLAN && xStack.sBaseIface.startsWith("wwan"))
        sName = Value::format("wwan-%s", sUCISection.c_str());
    else
        sName = xStack.carrier();

    SL_LOG(DEBUG, "bVLAN:%d nVLANId:%d bMACVLAN:%d psUCISection:%s psBaseIface:%s WANIfaceName:%s\n",
           xStack.bVLAN, xStack.nVLANId, xStack.bMACVLAN, sUCISection.c_str(), xStack.sBaseIface.c_str(),
           sName.c_str());
    return sName;
}

DeviceStack deviceStackOf(Str sIfname, Str sBaseIface)
{
    const bool bMACVLAN = isMacvlanName(sIfname);
    const size_t unStem = bMACVLAN ? macvlanStem(sBaseIface).size() : sBaseIface.size();
    const int nVLANId = toInt(sIfname.skip(unStem + 1));
    return {sBaseIface, nVLANId > 0, nVLANId > 0 ? nVLANId : -1, bMACVLAN};
}

bool isMacvlanName(Str sIfname)
{
    return sIfname.contains("_wan") || sIfname.contains("_awn");
}

void sl_deleteWANIface(const DeviceStack& xStack, Str sUCISection)
{
    // Without the connection's section the name would be that of the VLAN, which others may be using.
    if (xStack.bMACVLAN && !sUCISection.empty())
        deleteSection(macvlanSectionName(xStack, sUCISection));
}

Value connectionName(Str sUCISection, Str sAddrType, bool bBridge, Str sDevice)
{
    if (longAddrType(sAddrType) == kAddrTypePppoe)
        return Value::format("pppoe-%s", sUCISection.c_str());
    if (longAddrType(sAddrType) == kAddrTypePppoa)
        return Value::format("pppoa-%s", sUCISection.c_str());
    return bBridge ? Value::format("br-%s", sUCISection.c_str()) : Value(sDevice);
}

Value sl_nextUCISection(Objects xRequest, const WanOrigin& xOrigin)
{
    if (xOrigin.bOwnSL) {
        SL_LOG(DEBUG, "WAN is created by SL, Not by any Management Entity (ME)\n");
        SL_LOG(DEBUG, "WAN is %screated by AutoWAN Service\n", xOrigin.bAutoWANAdd ? "" : "Not ");
        return Value::format("%s%d", xOrigin.bAutoWANAdd ? "awn" : "wan", xOrigin.nWANIndex);
    }

    SL_LOG(DEBUG, "WAN is created by Management Entity (ME)\n");
    const Path sObjName = sl_getObjName(xRequest, Oid::IpInterface);
    SL_LOG(DEBUG, "IP Interface Object Name:%s\n", sObjName.c_str());
    const int nInstance = instanceNumber(sObjName, kIpInterfaces);
    if (nInstance < 0)
        SL_LOG(ERROR, "Object instance not found in IP Interface Object Name [%s]\n", sObjName.c_str());
    const Value sSection = Value::format("wan%d", nInstance);
    SL_LOG(DEBUG, "Next UCI Section Name:%s\n", sSection.c_str());
    return sSection;
}

int sl_getNextIPIndex()
{
    const DbList xIp = readSubtree("Device.IP.");
    const int nCount = xIp.number(dm::Ip::InterfaceNumberOfEntries);
    if (!isUsableCount(nCount))
        return -1;

    const Path sLast = sl_getObjName(xIp, Oid::IpInterface, nCount);
    SL_LOG(DEBUG, "Lats IP Interface Object Name:%s\n", sLast.c_str());
    if (!sLast.contains(kIpInterfaces)) {
        SL_LOG(ERROR, "Invalid IP Interface Object Name: %s\n", sLast.c_str());
        return -1;
    }
    const int nInstance = instanceNumber(sLast, kIpInterfaces);
    if (nInstance < 0)
        SL_LOG(ERROR, "Object instance not found in Object Name [%s]\n", sLast.c_str());
    const int nNext = nInstance < INT_MAX ? nInstance + 1 : -1;
    SL_LOG(DEBUG, "Next IP Instance:%u\n", static_cast<unsigned>(nNext));
    return nNext;
}

Path sl_getInterfaceObjectName(Str sObjName)
{
    SL_LOG(DEBUG, "Object: %s\n", sObjName.c_str());
    Path sInterface = sObjName;
    for (const char* psTable : {kIpInterfaces, kPppInterfaces}) {
        if (isBelow(sObjName, psTable)) {
            sInterface = Path::format("%s%s.", psTable, instanceOf(sObjName, psTable).c_str());
        } else if (samePath(sObjName, psTable)) {
            SL_LOG(ERROR, "Object instance not found in Object Name !!!!!\n");
            sInterface.clear();
        }
    }
    SL_LOG(DEBUG, "Object: |%s|\n", sInterface.c_str());
    return sInterface;
}

bool sl_isATMWAN(Str sL1ObjName)
{
    return isAtOrBelow(sL1ObjName, "Device.ATM.Link");
}

bool isPtmLink(Str sL1ObjName)
{
    return isAtOrBelow(sL1ObjName, "Device.PTM.Link");
}

bool isPppInterface(Str sObjName)
{
    return isBelow(sObjName, kPppInterfaces);
}

bool isVlanTermination(Str sObjName)
{
    return isAtOrBelow(sObjName, "Device.Ethernet.VLANTermination");
}

ConnectionKind sl_getConnType(Objects xList)
{
    for (Object xObj : xList) {
        if (xObj.oid() >= Oid::Ppp && xObj.oid() < Oid::Atm)
            return PPP_CONNECTION;
        if (xObj.oid() >= Oid::Ip && xObj.oid() < Oid::Ppp)
            return IP_CONNECTION;
    }
    return NO_CONNECTION;
}

Str sl_getPppProto(Objects /*xList*/)
{
    // Only the ATM link below it makes a connection PPPoA.
    return "PPPoE";
}

Str sl_getIPv4Proto(Objects xList)
{
    for (Object xObj : xList) {
        if (xObj.oid() == Oid::Dhcpv4Client)
            return kAddrTypeDhcp;
        if (xObj.oid() == Oid::Ipv4Address)
            return kAddrTypeStatic;
        if (xObj.oid() == Oid::BridgePort)
            return shortAddrType(kAddrTypeBridged);
    }
    return {};
}

Str shortAddrType(Str sAddrType)
{
    for (Str sLong : kVendorAddrTypes) {
        if (sAddrType == sLong)
            return sLong.skip(Str(kVendorPrefix).size());
    }
    return sAddrType;
}

Str longAddrType(Str sAddrType)
{
    for (Str sLong : kVendorAddrTypes) {
        if (sAddrType == shortAddrType(sLong))
            return sLong;
    }
    return sAddrType;
}

Str sl_getIpaddrOrigin(Str sAddrType, Str sFamily)
{
    if (sFamily == "IPv4")
        return sAddrType == kAddrTypeDhcp ? "DHCPv4" : sAddrType;
    if (sFamily == "IPv6")
        SL_LOG(ERROR, "IPv6 yet to be Implemented !!!\n");
    else
        SL_LOG(ERROR, "Unknown Address Familiy !!!\n");
    return {};
}
