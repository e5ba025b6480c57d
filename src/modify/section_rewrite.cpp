#include "modify/section_rewrite.h"

#include "common/bridge_lookup.h"
#include "common/commands.h"
#include "common/connection_kind.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/stored_config.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/device_change.h"
#include "connection/ipv6_length.h"
#include "connection/uci_writers.h"
#include "connection/vlan.h"

namespace {

class SectionRewrite {
public:
    SectionRewrite(xSlRequest& xRequest, const ChangedConnection& xConn)
        : m_xRequest(xRequest), m_xConn(xConn)
    {
    }

    int readSettings();
    int write();
    int announce() const;
    int answer() const;

private:
    bool isLanBridge() const
    {
        return !m_xConn.xEntry.bWAN && m_xConn.xEntry.sUCISection.startsWith(kLanSection);
    }
    Value newName() const
    {
        return connectionName(m_xConn.xEntry.sUCISection, m_xConn.sAddrType, isLanBridge(), m_xCfg.sIfname);
    }
    Value sl_getLANBaseIface() const;
    ObjectList readChanged() const;
    int readProtocol(Objects xChanged);
    int readStatic(Objects xChanged);
    void readIpv6(Objects xChanged);
    int readPpp(Objects xChanged);
    int restoreUla() const;

    xSlRequest& m_xRequest;
    const ChangedConnection& m_xConn;
    IfaceCfg m_xCfg;
};

Value SectionRewrite::sl_getLANBaseIface() const
{
    const Value sMembers = sl_getLANIfaceName(m_xConn.sOldConnIfname);
    SL_LOG(DEBUG, "psIface:%s", sMembers.c_str());
    return sMembers;
}

// The connection's objects as they will be stored.
ObjectList SectionRewrite::readChanged() const
{
    const ObjectList xWanted = ObjectList::create();
    if (!xWanted)
        return ObjectList();
    Reply xNames(xWanted);
    xNames.modify(m_xConn.sMappingObjName);
    if (m_xConn.isPpp())
        xNames.modify(m_xConn.xInterface[dm::IpInterface::LowerLayers]);
    else if (m_xConn.sAddrType == kAddrTypeStatic &&
             sl_populateRouterObject(m_xConn.sMappingObjName, xNames) != 0)
        return ObjectList();
    return xNames.failed() ? ObjectList() : readWithChanges(xWanted, m_xConn.xInHand);
}

int SectionRewrite::readSettings()
{
    // Without the stored values the new section would be an empty one.
    const ObjectList xChanged = readChanged();
    const Object xAddress = xChanged.first(Oid::Ipv4Address);
    if (!xAddress)
        return -1;

    m_xCfg.sIfname =
        isLanBridge() ? sl_getLANBaseIface() : sl_getWANIfaceName(m_xConn.xL1, m_xConn.xEntry.sUCISection);
    if (m_xConn.xEntry.bWAN)
        m_xCfg.sMetric =
            decimal(m_xConn.bDefaultWan ? kDefaultWanMetric
                                        : standbyMetric(xAddress[dm::Ipv4Address::X_KORVEN_COM_Description]));
    else if (m_xConn.xL1.bVLAN)
        m_xCfg.sEnableVlan = "1";
    return readProtocol(xChanged);
}

int SectionRewrite::readProtocol(Objects xChanged)
{
    if (m_xConn.isPpp())
        return readPpp(xChanged);
    if (m_xConn.sAddrType == kAddrTypeStatic)
        return readStatic(xChanged);
    if (m_xConn.sAddrType == kAddrTypeDhcp) {
        sl_getConfigDhcp(xChanged.first(Oid::Ipv4Address), m_xCfg);
    } else if (m_xConn.sAddrType != kAddrTypeBridged) {
        SL_LOG(ERROR, "Unknown IP Addressing Type [%s]", m_xConn.sAddrType.c_str());
        return -1;
    }
    return 0;
}

int SectionRewrite::readStatic(Objects xChanged)
{
    if (m_xConn.checkAskedAddress() != 0)
        return -1;
    if (sl_getConfigStatic(xChanged.first(Oid::Ipv4Address), m_xCfg) != 0) {
        SL_LOG(ERROR, "Invalid IPv4 IP Address/SubnetMask");
        return -1;
    }
    const Value sGateway = xChanged.value(dm::Ipv4Forwarding::GatewayIPAddress);
    SL_LOG(DEBUG, "Gateway IP Address:|%s|", sGateway.c_str());
    if (!isWritableGateway(sGateway))
        return -1;
    if (sGateway != "0.0.0.0")
        m_xCfg.xStatic.sGateway = sGateway;

    readIpv6(xChanged);
    if (isLanBridge())
        m_xCfg.setBridgeOptions(m_xConn.xEntry.sUCISection);
    bool bDnsValid = true;
    return readStaticDns(m_xConn.sMappingObjName, m_xConn.xInHand, m_xCfg, bDnsValid);
}

// An address that is not changed keeps the length that it has in the section. The default LAN's comes from
// the ULA prefix once the section is written.
void SectionRewrite::readIpv6(Objects xChanged)
{
    const Object xNewIpv6 = m_xConn.xInHand.xChanges.all(Oid::Ipv6Address).below(m_xConn.sMappingObjName);
    if (xNewIpv6.find(dm::Ipv6Address::IPAddress)) {
        sl_getConfigIPv6Static(xNewIpv6, m_xCfg);
        keepIpv6AsWritten(xNewIpv6, m_xCfg.xStatic.sIp6addr);
    } else {
        m_xCfg.xStatic.sIp6addr = UciSection(m_xConn.xEntry.sUCISection).get("ip6addr");
        if (m_xCfg.xStatic.sIp6addr.empty())
            sl_getConfigIPv6Static(xChanged.first(Oid::Ipv6Address), m_xCfg);
    }
    if (m_xConn.xEntry.sUCISection == kLanSection)
        m_xCfg.xStatic.sIp6addr.clear();
}

int SectionRewrite::readPpp(Objects xChanged)
{
    const Object xPpp = xChanged.first(Oid::PppInterface);
    if (!xPpp)
        return -1;
    if (m_xConn.sAddrType == kAddrTypePppoe) {
        StaticPpp xStatic;
        return readPppoe(xChanged, xPpp, m_xConn.xInHand, m_xCfg, xStatic);
    }
    if (m_xConn.sAddrType != kAddrTypePppoa) {
        SL_LOG(ERROR, "Unknown PPP Addressing type [%s]", m_xConn.sAddrType.c_str());
        return -1;
    }
    const DbList xLink = readSubtree(m_xConn.xL1.sL1MappingObjName);
    sl_updateConfig(m_xConn.xInHand.xChanges, xLink);
    return readPppoa(xPpp, xLink.first(Oid::AtmLink), m_xConn.xInHand, m_xCfg);
}

int SectionRewrite::write()
{
    const UciWatch xUci;
    const StoredConnection xConn = m_xConn.stored();
    const Str sSection = xConn.sUCISection;

    // A WAN that was not running, or not on this device, needs its VLAN and MACVLAN first.
    if (xConn.bWAN && m_xConn.xL1.bL1LinkEnabled && m_xConn.sAddrType != kAddrTypePppoa &&
        UciSection(sSection).get("ifname") != m_xCfg.sIfname)
        sl_createWANIface(m_xConn.xL1, sSection, m_xConn.xInHand, true);

    UciSection(sSection).remove();
    if (m_xConn.sAddrType == kAddrTypeBridged)
        writeBridgeMember(xConn, m_xCfg, m_xConn.xL1.bL1LinkEnabled);
    else
        writeConnection(sSection, m_xConn.sAddrType, m_xCfg, m_xConn.xL1.bL1LinkEnabled);
    SL_LOG(DEBUG, "sUCISection:%s sUCISectionNew:%s", sSection.c_str(), sSection.c_str());

    if (xUci.failed() || (xConn.bWAN && DeviceChange(xConn, m_xConn.xL1,
                                                     connectionKind(m_xConn.xInterface, xConn.bWAN,
                                                                    xConn.sUCISection, &m_xConn.xL1))
                                                .follow(m_xConn.sMappingObjName) != 0))
        return -1;
    if (sSection == kLanSection && m_xConn.sAddrType == kAddrTypeStatic && restoreUla() != 0)
        return -1;
    return xUci.result();
}

int SectionRewrite::restoreUla() const
{
    Value sPrefix;
    if (readValue("Device.IP.", dm::Ip::ULAPrefix, sPrefix) != 0)
        return -1;
    printPlain("IPV6:: ULA Value:%s\n", sPrefix.c_str());
    commitOption(m_xConn.xEntry.sUCISection, "ip6addr", sectionIp6addr(sPrefix, Ipv6From::Ula));
    return 0;
}

int SectionRewrite::announce() const
{
    const ConnAddress xNew = {m_xCfg.xStatic.sIpaddr, m_xCfg.xStatic.sNetmask};
    return announceRebuild(m_xRequest, m_xConn.describe(), newName(), m_xConn.oldAddress(), xNew,
                           m_xConn.xL1.bL1LinkEnabled, m_xConn.sAddrType);
}

int SectionRewrite::answer() const
{
    Reply xReply(m_xConn.xInHand.xReply, {"sl_wanMod"});
    const ReplyObject xEntry = xReply.append(m_xConn.xEntry.sConnObjName, OBJ_MODIFY, {.bQuiet = true});
    if (xReply.failed())
        SL_LOG(CRITICAL, "ZOBA_OBJECT_SET failed [%s]", m_xConn.xEntry.sConnObjName.c_str());
    xEntry.set("ConnectionName", newName()).set("UciSection", m_xConn.xEntry.sUCISection);
    // A bridge has no base interface, and keeps its member list there.
    if (!m_xConn.xL1.sBaseIface.empty())
        xEntry.set("BaseInterfaceName", m_xConn.xL1.sBaseIface);
    if (m_xConn.xEntry.bWAN && m_xConn.sAddrType == kAddrTypeStatic &&
        keepLeaseSettings(m_xConn.sMappingObjName, m_xCfg.xStatic.sGateway, m_xConn.xInHand) != 0)
        return -1;
    return xReply.result();
}

} // namespace

int rewriteConnection(xSlRequest& xRequest, const ChangedConnection& xConn)
{
    SectionRewrite xRewrite(xRequest, xConn);
    // A change that is only stored leaves the running connection as it was, and that is no news.
    const SectionPrint xBefore(xConn.xEntry.sUCISection);
    if (xRewrite.readSettings() != 0 || xRewrite.write() != 0)
        return -1;
    if (xBefore.changed() && xRewrite.announce() != 0)
        return -1;
    sl_reloadNetwork();
    return xRewrite.answer();
}

int keepLeaseOfStaticSwitches(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    for (Object xAddress : xObjects.all(Oid::Ipv4Address)) {
        const Path sMappingObjName = sl_getInterfaceObjectName(xAddress.name());
        if (xAddress.has(OBJ_ADD | OBJ_DEL) || xAddress[dm::Ipv4Address::AddressingType] != kAddrTypeStatic ||
            xObjects.all(Oid::IpInterface).at(sMappingObjName).has(OBJ_DEL))
            continue;
        ChangedConnection xConn(xObjects, sMappingObjName);
        if (xConn.identify() != 0 || !xConn.switchesToStatic())
            continue;
        // The gateway that the section is to be written with, as the request leaves the entry.
        const DbList xRouter = readSubtree(kRouterPath);
        if (!xRouter)
            return -1;
        sl_updateConfig(xObjects, xRouter);
        const Str sGateway = findOwnRoute(xRouter, sMappingObjName)[dm::Ipv4Forwarding::GatewayIPAddress];
        if (keepLeaseSettings(sMappingObjName, sGateway == "0.0.0.0" ? "" : sGateway, xConn.xInHand) != 0)
            return -1;
    }
    return 0;
}
