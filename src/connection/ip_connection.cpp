#include "connection/bring_up.h"

#include "common/bridge_lookup.h"
#include "common/connection_kind.h"
#include "common/database.h"
#include "common/name_list.h"
#include "common/naming.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/stored_config.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/ipv6_length.h"
#include "connection/uci_writers.h"
#include "connection/vlan.h"
#include "extensions/device.h"

namespace {

class IpBringUp {
public:
    IpBringUp(Object xInterface, const StoredConnection& xConn)
        : m_xInterface(xInterface), m_xConn(xConn), m_sObjName(xInterface.path())
    {
    }

    // Start-up's test.
    bool isWanted(Objects xList, Caller xCaller = {}) const;
    // The test for a connection that a handler takes into use.
    bool mayTakeIntoUse(Caller xCaller = {}) const;
    int run();

private:
    bool isEnabled(Caller xCaller) const;
    bool isInUse(Objects xList) const;
    bool isLoopback() const
    {
        return connectionKind(m_xInterface, m_xConn.bWAN, m_xConn.sUCISection).bLoopback;
    }
    int createDevice(Value& sIface);
    int writeAddress(Str sIface);
    int writeStatic(Object xAddress);
    int writeIpv6() const;
    int writeUla() const;
    void commitIp6addr(Str sAddress) const;

    Object m_xInterface;
    const StoredConnection& m_xConn;
    Path m_sObjName;
    ConnL1Info m_xL1;
    IfaceCfg m_xCfg;
    Value m_sAddrType;
    // These stay empty for an addressing type that is not known.
    Value m_sUCISectionNew;
    Value m_sIfaceNew;
    bool m_bDnsValid = true;
};

bool IpBringUp::isEnabled(Caller xCaller) const
{
    SL_LOG_FOR(xCaller, DEBUG, "InterfaceObjName: %s\n", m_sObjName.c_str());
    return !isDisabled(m_xInterface, dm::IpInterface::Enable, xCaller);
}

bool IpBringUp::isInUse(Objects xList) const
{
    return asksForDefaultRoute(m_xInterface) || sl_getDefWan(m_sObjName) == 0 ||
           tavik_sl_isMultiWan(xList, m_sObjName) == 0 || tavik_sl_isBridgeMember(m_xConn.sIfname) == 0;
}

bool IpBringUp::isWanted(Objects xList, Caller xCaller) const
{
    const bool bEnabled = isEnabled(xCaller);
    return m_xConn.bWAN ? isInUse(xList) : bEnabled;
}

bool IpBringUp::mayTakeIntoUse(Caller xCaller) const
{
    const bool bEnabled = isEnabled(xCaller);
    return m_xConn.bWAN || bEnabled;
}

int IpBringUp::run()
{
    if (isLoopback())
        m_xL1.bL1LinkEnabled = true;
    else if (const int nRet = sl_getConnInfoFromDBConfig(m_xInterface[dm::IpInterface::LowerLayers], CHECKING,
                                                         m_xConn.xInHand, m_xL1);
             nRet != 0)
        return nRet;

    // A LAN VLAN is nothing but its device. A WAN on a VLAN needs its own section too. Whether the WAN ran on
    // the VLAN's device itself, rather than on a MACVLAN, only its name still tells.
    const ConnKind xKind = connectionKind(m_xInterface, m_xConn.bWAN, m_xConn.sUCISection, &m_xL1);
    if (xKind.bLanVlan)
        return sl_addRemVLANInterface(m_xL1.sBaseIface, m_xL1.nVLANId, {}, m_xConn.xInHand);
    if (xKind.bVLAN && m_xConn.sIfname.contains("."))
        sl_addRemVLANInterface(m_xL1.sBaseIface, m_xL1.nVLANId, {.bSkipZRT = true}, m_xConn.xInHand);

    Value sIface;
    if (createDevice(sIface) != 0 || writeAddress(sIface) != 0 || writeIpv6() != 0)
        return -1;
    if (m_xL1.bL1LinkEnabled) {
        const Connection xAnnounced = {.sUCISection = m_xConn.sUCISection,
                                       .sIfname = m_sIfaceNew,
                                       .sMappingObjName = m_sObjName,
                                       .sAddrType = m_sAddrType,
                                       .sL1Object = m_xL1.sL1MappingObjName,
                                       .bWAN = m_xConn.bWAN,
                                       .bDefaultConn = true};
        if (announceIpv6Side(xAnnounced, m_xConn.xInHand) != 0)
            return -1;
    }
    return m_bDnsValid ? 0 : -1;
}

int IpBringUp::createDevice(Value& sIface)
{
    Value sLinkType;
    if (readAtmLinkType(m_xL1.sL1MappingObjName, sLinkType) != 0)
        return -1;
    if (sLinkType == "IPoA")
        m_xL1.bMACVLAN = false;

    if (m_xConn.bWAN)
        sIface = sl_createWANIface(m_xL1, m_xConn.sUCISection, m_xConn.xInHand, m_xL1.bL1LinkEnabled);
    else
        sIface = isLoopback() ? "lo" : sl_getLANIfaceName(m_xConn.sIfname, m_xConn.xInHand);
    return 0;
}

// A section has room for one address, so further entries are passed over.
int IpBringUp::writeAddress(Str sIface)
{
    const int nCount = toInt(m_xInterface[dm::IpInterface::IPv4AddressNumberOfEntries]);
    SL_LOG(DEBUG, "IP IPv4AddressNumberOfEntries: %d\n", nCount);
    if (!isUsableCount(nCount)) {
        SL_LOG(ERROR, "Improper value of IPv4AddressNumberOfEntries:%d\n", nCount);
        return -1;
    }
    const DbList xEntry = readSubtree(childPath(m_sObjName, "IPv4Address.1"));
    if (!xEntry)
        return -1;
    const Object xAddress = xEntry.first(Oid::Ipv4Address);
    m_sAddrType = addressingTypeOf(xAddress, m_xConn.bWAN);
    SL_LOG(DEBUG, "IPv4 Addressing Type: %s\n", m_sAddrType.c_str());
    SL_LOG(DEBUG, "psDefGatewayObj:|%s| InterfaceObjName:|%s|\n", m_xConn.sDefGatewayObj.c_str(),
           m_sObjName.c_str());
    if (m_sAddrType != kAddrTypeStatic && m_sAddrType != kAddrTypeDhcp && m_sAddrType != kAddrTypeBridged) {
        SL_LOG(ERROR, "Unknown IP connection addressing type !!!!!\n");
        return 0;
    }

    sl_getNewNames(m_xConn.sUCISection, sIface, 1, m_sUCISectionNew, m_sIfaceNew);
    SL_LOG(DEBUG, "sUCISectionNew:%s sIfaceNew:%s\n", m_sUCISectionNew.c_str(), m_sIfaceNew.c_str());
    m_xCfg.sIfname = m_sIfaceNew;
    if (m_xConn.bWAN) {
        const bool bDefault = samePath(m_xConn.sDefGatewayObj, m_sObjName);
        m_xCfg.sMetric =
            decimal(bDefault ? kDefaultWanMetric
                             : standbyMetric(xAddress[dm::Ipv4Address::X_KORVEN_COM_Description]));
    }

    if (m_sAddrType == kAddrTypeStatic)
        return writeStatic(xAddress);
    if (m_sAddrType == kAddrTypeBridged)
        return writeBridgeMember(m_xConn, m_xCfg, m_xL1.bL1LinkEnabled);
    if (!m_xConn.bWAN)
        m_xCfg.sMetric = "-1";
    sl_getConfigDhcp(xAddress, m_xCfg);
    return sl_setConfigDhcp(m_sUCISectionNew, m_xCfg, m_xL1.bL1LinkEnabled);
}

int IpBringUp::writeStatic(Object xAddress)
{
    if (sl_getConfigStatic(xAddress, m_xCfg) != 0) {
        SL_LOG(ERROR, "Improper value of IPv4 IP Address/SubnetMask\n");
        return -1;
    }
    if (m_xConn.bWAN) {
        sl_getGatewayIp(m_sObjName, m_xCfg);
        if (m_xCfg.xStatic.sGateway.empty()) {
            SL_LOG(DEBUG, "Connection doesnot have Gateway IP Address\n");
        } else if (sl_validateIPv4Addr(m_xCfg.xStatic.sGateway) != 0) {
            SL_LOG(ERROR, "Improper value of IPv4 Gateway IP Address\n");
            return -1;
        }
    }
    if (readStaticDns(m_sObjName, {}, m_xCfg, m_bDnsValid) != 0)
        return -1;

    const bool bBridge = m_sUCISectionNew.startsWith(kLanSection);
    if (bBridge)
        m_xCfg.setBridgeOptions(m_sUCISectionNew);
    const int nRet = sl_setConfigStatic(m_sUCISectionNew, m_xCfg, m_xL1.bL1LinkEnabled);
    tavik_setIpAddr(bBridge ? m_sUCISectionNew : m_sIfaceNew, m_xCfg.xStatic.sIpaddr);
    if (m_xConn.bWAN && keepLeaseSettings(m_sObjName, m_xCfg.xStatic.sGateway, m_xConn.xInHand) != 0)
        return -1;
    return nRet;
}

int IpBringUp::writeIpv6() const
{
    SL_LOG(DEBUG, "IPv6:: UCI Section:%s\n", m_sUCISectionNew.c_str());
    if (m_sUCISectionNew == kLanSection)
        return writeUla();
    if (m_sAddrType != kAddrTypeStatic)
        return 0;

    const DbList xInterface = readSubtree(m_sObjName);
    if (!xInterface)
        return -1;
    const Value sAddress = xInterface.value(dm::Ipv6Address::IPAddress);
    SL_LOG(DEBUG, "IPV6:: IP Address:%s\n", sAddress.c_str());
    commitIp6addr(sectionIp6addr(sAddress, m_xConn.bWAN ? Ipv6From::StoredWan : Ipv6From::StoredLan));
    return 0;
}

int IpBringUp::writeUla() const
{
    const DbList xIp = search("Device.IP.");
    if (!xIp)
        return -1;
    const Value sPrefix = xIp.value(dm::Ip::ULAPrefix);
    SL_LOG(DEBUG, "IPV6:: ULA Value:%s\n", sPrefix.c_str());
    if (const Value sIp6addr = sectionIp6addr(sPrefix, Ipv6From::Ula); !sIp6addr.empty())
        commitIp6addr(sIp6addr);
    return 0;
}

void IpBringUp::commitIp6addr(Str sAddress) const
{
    commitOption(m_xConn.sUCISection, "ip6addr", m_xL1.bL1LinkEnabled ? sAddress : "");
}

} // namespace

int sl_bringIPConn(Objects xList, Object xInterface, const StoredConnection& xConn)
{
    IpBringUp xBringUp(xInterface, xConn);
    if (!xBringUp.isWanted(xList)) {
        SL_LOG(DEBUG, "END_FUNCTION\n");
        return -1;
    }
    return xBringUp.run();
}

int takeIpConnIntoUse(Object xInterface, const StoredConnection& xConn)
{
    IpBringUp xBringUp(xInterface, xConn);
    if (!xBringUp.mayTakeIntoUse()) {
        SL_LOG(DEBUG, "END_FUNCTION\n");
        return -1;
    }
    return xBringUp.run();
}

int readStaticDns(Str sMappingObjName, const InHand& xInHand, IfaceCfg& xCfg, bool& bValid)
{
    const DbList xClient = readSubtree("Device.DNS.Client.");
    const ObjectList xOwnServers = xClient ? ObjectList::create() : ObjectList();
    if (!xOwnServers)
        return -1;
    sl_updateConfig(xInHand.xChanges, xClient);

    for (Object xServer : xClient.all(Oid::DnsServer)) {
        const Str sInterface = xServer[dm::DnsServer::Interface];
        SL_LOG(DEBUG, "pxParam->sParamValue:|%s| InterfaceObjName:|%s|\n", sInterface.c_str(),
               sMappingObjName.c_str());
        const Object xChanged = xInHand.xChanges.all().at(xServer.name());
        if (samePath(sInterface, sMappingObjName) && !(xChanged && xChanged.has(OBJ_DEL)) &&
            !xOwnServers.appendCopy(xServer))
            return -1;
    }
    bValid = sl_getConfigStaticDns(xOwnServers, xCfg) == 0;
    if (!bValid)
        SL_LOG(ERROR, "Invalid DNS Address\n");
    return 0;
}

namespace {

// A request may keep one lease twice; the second time finds the work done in the reply. Not only the first
// object at the path counts: a handler's own answer may come before.
bool hasAnswered(Objects xReply, Str sObjName, bool (*pfDone)(Object))
{
    for (Object xObj : xReply) {
        if (samePath(xObj.name(), sObjName) && pfDone(xObj))
            return true;
    }
    return false;
}

bool givesOrigin(Object xObj)
{
    return static_cast<bool>(xObj.params().find("Origin"));
}

bool deletes(Object xObj)
{
    return xObj.has(OBJ_DEL);
}

} // namespace

int keepLeaseSettings(Str sMappingObjName, Str sGateway, const InHand& xInHand)
{
    if (!xInHand.xReply)
        return 0;
    const DbList xRouter = readSubtree(kRouterPath);
    const DbList xClient = readSubtree("Device.DNS.Client.");
    if (!xRouter || !xClient)
        return -1;
    sl_updateConfig(xInHand.xChanges, xClient);

    Reply xReply(xInHand.xReply);
    const Str sLeased = sl_getIpaddrOrigin(kAddrTypeDhcp, "IPv4");
    const Str sOwn = sl_getIpaddrOrigin(kAddrTypeStatic, "IPv4");
    if (const Object xRoute = findOwnRoute(xRouter, sMappingObjName);
        !sGateway.empty() && xRoute[dm::Ipv4Forwarding::Origin] == sLeased &&
        !hasAnswered(xInHand.xReply, xRoute.name(), givesOrigin))
        xReply.modify(xRoute.path()).set("GatewayIPAddress", sGateway).set("Origin", sOwn);
    // The relay records a lease's servers under the addressing type.
    for (Object xServer : xClient.all(Oid::DnsServer)) {
        if (!samePath(xServer[dm::DnsServer::Interface], sMappingObjName) ||
            xServer[dm::DnsServer::Type] != kAddrTypeDhcp ||
            hasAnswered(xInHand.xChanges, xServer.name(), deletes))
            continue;
        xReply.remove(xServer.path());
        xReply.add("Device.DNS.Client.Server")
            .set("Enable", xServer[dm::DnsServer::Enable])
            .set("Status", xServer[dm::DnsServer::Status])
            .set("DNSServer", xServer[dm::DnsServer::DNSServer])
            .set("Interface", sMappingObjName)
            .set("Type", kAddrTypeStatic);
    }
    return xReply.result();
}

int writeBridgeMember(const StoredConnection& xConn, IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    xCfg.sMetric = decimal(kPlainWanMetric);
    const Value sBridgeName = sl_getBridgeName(xConn.sIfname);
    if (sBridgeName.empty())
        return sl_setConfigBridgedInit(xConn.sUCISection, xCfg, bL1LinkEnabled);

    const Value sMembers = sl_getLANIfaceName(sBridgeName, xConn.xInHand);
    SL_LOG(DEBUG, "LAN Ifnames:|%s| sIfaceNew:|%s|\n", sMembers.c_str(), xCfg.sIfname.c_str());
    return sl_setConfigBridgedAdd(xConn.sUCISection, xCfg, bridgeSectionName(sBridgeName), sMembers,
                                  bL1LinkEnabled);
}
