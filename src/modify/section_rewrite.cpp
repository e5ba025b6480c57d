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
#include "connection/uci_writers.h"
#include "connection/vlan.h"

namespace {

class SectionRewrite {
public:
    SectionRewrite(xSlRequest& xRequest, Str sMappingObjName)
        : m_xRequest(xRequest), m_xChanges(xRequest.pxObjList), m_sMappingObjName(sMappingObjName)
    {
    }

    int locate();
    Str section() const { return m_xEntry.sUCISection; }
    // Whether the request leaves the connection's PPP interface disabled.
    bool isOff() const { return m_bOff; }
    int switchOff() const;

    int readSettings();
    int write();
    int announce() const;
    int answer() const;

private:
    bool isLanBridge() const { return !m_xEntry.bWAN && m_xEntry.sUCISection.startsWith(kLanSection); }
    bool isPpp() const { return connectionKind(m_xInterface, m_xEntry.bWAN).bPPP; }
    Value newName() const
    {
        return connectionName(m_xEntry.sUCISection, m_sAddrType, isLanBridge(), m_xCfg.sIfname);
    }
    StoredConnection stored() const;
    Connection describe() const;
    ConnAddress oldAddress() const;
    int walkLowerLayers();
    Value sl_getLANBaseIface() const;
    ObjectList readChanged() const;
    int readProtocol(Objects xChanged);
    int readStatic(Objects xChanged);
    int readPpp(Objects xChanged);
    int restoreUla() const;

    xSlRequest& m_xRequest;
    Objects m_xChanges;
    Str m_sMappingObjName;

    // As they are stored, before the change.
    NwHardware m_xHardware;
    DbList m_xStored;
    Object m_xInterface;
    Object m_xAddress;
    Str m_sOldConnIfname;
    Str m_sAddrType;

    ConnectionEntry m_xEntry;
    ConnL1Info m_xL1;
    bool m_bDefaultWan = false;
    bool m_bWasOff = false;
    bool m_bOff = false;
    IfaceCfg m_xCfg;
};

int SectionRewrite::locate()
{
    m_xStored = readSubtree(m_sMappingObjName);
    if (!m_xStored || !m_xHardware)
        return -1;
    m_xInterface = m_xStored.first(Oid::IpInterface);
    m_xAddress = m_xStored.first(Oid::Ipv4Address);
    m_sOldConnIfname = m_xInterface[dm::IpInterface::Name];
    m_sAddrType = m_xAddress[dm::Ipv4Address::AddressingType];

    m_xEntry = sl_getConnInfo(m_sOldConnIfname, m_xHardware);
    if (!isSectionName(m_xEntry.sUCISection)) {
        SL_LOG(ERROR, "Connection Name (%s) not found in Database\n", m_sOldConnIfname.c_str());
        return -1;
    }
    if (const int nRet = walkLowerLayers(); nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure, skipping modification of %s",
               m_xEntry.sConnObjName.c_str());
        return nRet;
    }
    Value sLinkType;
    if (readAtmLinkType(m_xL1.sL1MappingObjName, sLinkType) != 0)
        return -1;
    if (isRoutedAtm(sLinkType))
        m_xL1.bMACVLAN = false;
    m_bDefaultWan = m_xEntry.bWAN && samePath(lookUpDefaultWan(), m_sMappingObjName);
    return 0;
}

// A PPP interface's Enable counts as the request leaves it. Switching off needs no enabled layers.
int SectionRewrite::walkLowerLayers()
{
    const Str sLowerLayer = m_xInterface[dm::IpInterface::LowerLayers];
    if (!isPpp())
        return sl_getConnInfoFromDBConfig(sLowerLayer, CHECKING, m_xHardware, m_xL1);

    const DbList xPpp = readSubtree(sLowerLayer);
    m_bWasOff = isFalse(xPpp.value(dm::PppInterface::Enable));
    sl_updateConfig(m_xChanges, xPpp);
    m_bOff = isFalse(xPpp.value(dm::PppInterface::Enable));
    return sl_getConnInfoFromDBConfig(xPpp.value(dm::PppInterface::LowerLayers),
                                      m_bOff ? NON_CHECKING : CHECKING, m_xHardware, m_xL1);
}

StoredConnection SectionRewrite::stored() const
{
    return {.sIfname = m_sOldConnIfname,
            .sUCISection = m_xEntry.sUCISection,
            .bWAN = m_xEntry.bWAN,
            .xNwHwList = m_xHardware,
            .xReplyList = m_xChanges};
}

int SectionRewrite::switchOff() const
{
    const UciWatch xUci;
    if (m_bWasOff && !UciSection(m_xEntry.sUCISection).exists())
        return xUci.result();

    deleteSection(m_xEntry.sUCISection);
    deleteWanDevices(m_xL1, m_xEntry.sUCISection, m_xHardware);
    if (xUci.failed())
        return -1;
    sl_sendConnDownNotification(m_xRequest, describe(), oldAddress());
    sl_reloadNetwork();
    return 0;
}

Value SectionRewrite::sl_getLANBaseIface() const
{
    const Value sMembers = sl_getLANIfaceName(m_sOldConnIfname);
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
    xNames.modify(m_sMappingObjName);
    if (isPpp())
        xNames.modify(m_xInterface[dm::IpInterface::LowerLayers]);
    else if (m_sAddrType == kAddrTypeStatic && sl_populateRouterObject(m_sMappingObjName, xNames) != 0)
        return ObjectList();
    return xNames.failed() ? ObjectList() : readWithChanges(xWanted, m_xChanges);
}

int SectionRewrite::readSettings()
{
    // Without the stored values the new section would be an empty one.
    const ObjectList xChanged = readChanged();
    const Object xAddress = xChanged.first(Oid::Ipv4Address);
    if (!xAddress)
        return -1;

    m_xCfg.sIfname = isLanBridge() ? sl_getLANBaseIface() : sl_getWANIfaceName(m_xL1, m_xEntry.sUCISection);
    if (m_xEntry.bWAN)
        m_xCfg.sMetric =
            decimal(m_bDefaultWan ? kDefaultWanMetric
                                  : standbyMetric(xAddress[dm::Ipv4Address::X_KORVEN_COM_Description]));
    else if (m_xL1.bVLAN)
        m_xCfg.sEnableVlan = "1";
    return readProtocol(xChanged);
}

int SectionRewrite::readProtocol(Objects xChanged)
{
    if (isPpp())
        return readPpp(xChanged);
    if (m_sAddrType == kAddrTypeStatic)
        return readStatic(xChanged);
    if (m_sAddrType == kAddrTypeDhcp) {
        sl_getConfigDhcp(xChanged.first(Oid::Ipv4Address), m_xCfg);
    } else if (m_sAddrType != kAddrTypeBridged) {
        SL_LOG(ERROR, "Unknown IP Addressing Type [%s]", m_sAddrType.c_str());
        return -1;
    }
    return 0;
}

int SectionRewrite::readStatic(Objects xChanged)
{
    if (sl_getConfigStatic(xChanged.first(Oid::Ipv4Address), m_xCfg) != 0) {
        SL_LOG(ERROR, "Invalid IPv4 IP Address/SubnetMask");
        return -1;
    }
    const Value sGateway = xChanged.value(dm::Ipv4Forwarding::GatewayIPAddress);
    SL_LOG(DEBUG, "Gateway IP Address:|%s|", sGateway.c_str());
    if (!sGateway.empty() && sGateway != "0.0.0.0") {
        if (sl_validateIPv4Addr(sGateway) != 0)
            return -1;
        m_xCfg.xStatic.sGateway = sGateway;
    }

    // An address that is not changed keeps the length that it has in the section.
    const Object xNewIpv6 = m_xChanges.all(Oid::Ipv6Address).below(m_sMappingObjName);
    const bool bNewIpv6 = static_cast<bool>(xNewIpv6.find(dm::Ipv6Address::IPAddress));
    if (!bNewIpv6)
        m_xCfg.xStatic.sIp6addr = UciSection(m_xEntry.sUCISection).get("ip6addr");
    if (m_xCfg.xStatic.sIp6addr.empty())
        sl_getConfigIPv6Static(bNewIpv6 ? xNewIpv6 : xChanged.first(Oid::Ipv6Address), m_xCfg);
    if (m_xEntry.sUCISection == kLanSection)
        m_xCfg.xStatic.sIp6addr.clear();

    if (isLanBridge())
        m_xCfg.setBridgeOptions(m_xEntry.sUCISection);
    bool bDnsValid = true;
    return readStaticDns(m_sMappingObjName, m_xChanges, m_xCfg, bDnsValid);
}

int SectionRewrite::readPpp(Objects xChanged)
{
    const Object xPpp = xChanged.first(Oid::PppInterface);
    if (!xPpp)
        return -1;
    if (m_sAddrType == kAddrTypePppoe) {
        StaticPpp xStatic;
        return readPppoe(xChanged, xPpp, m_xChanges, m_xHardware, m_xCfg, xStatic);
    }
    if (m_sAddrType != kAddrTypePppoa) {
        SL_LOG(ERROR, "Unknown PPP Addressing type [%s]", m_sAddrType.c_str());
        return -1;
    }
    const DbList xLink = readSubtree(m_xL1.sL1MappingObjName);
    sl_updateConfig(m_xChanges, xLink);
    return readPppoa(xPpp, xLink.first(Oid::AtmLink), m_xHardware, m_xCfg);
}

int SectionRewrite::write()
{
    const UciWatch xUci;
    const StoredConnection xConn = stored();
    const Str sSection = xConn.sUCISection;

    // A WAN that was not running, or not on this device, needs its VLAN and MACVLAN first.
    if (xConn.bWAN && m_xL1.bL1LinkEnabled && m_sAddrType != kAddrTypePppoa &&
        UciSection(sSection).get("ifname") != m_xCfg.sIfname)
        sl_createWANIface(m_xL1, sSection, m_xHardware, true);

    UciSection(sSection).remove();
    if (m_sAddrType == kAddrTypeBridged)
        writeBridgeMember(xConn, m_xCfg, m_xL1.bL1LinkEnabled);
    else
        writeConnection(sSection, m_sAddrType, m_xCfg, m_xL1.bL1LinkEnabled);
    SL_LOG(DEBUG, "sUCISection:%s sUCISectionNew:%s", sSection.c_str(), sSection.c_str());

    if (xUci.failed() ||
        (xConn.bWAN && DeviceChange(xConn, m_xL1, connectionKind(m_xInterface, xConn.bWAN, &m_xL1))
                               .follow(m_sMappingObjName) != 0))
        return -1;
    if (sSection == kLanSection && m_sAddrType == kAddrTypeStatic && restoreUla() != 0)
        return -1;
    return xUci.result();
}

int SectionRewrite::restoreUla() const
{
    Value sPrefix;
    if (readValue("Device.IP.", dm::Ip::ULAPrefix, sPrefix) != 0)
        return -1;
    printPlain("IPV6:: ULA Value:%s\n", sPrefix.c_str());
    commitOption(m_xEntry.sUCISection, "ip6addr", sPrefix);
    return 0;
}

Connection SectionRewrite::describe() const
{
    return {
        .sUCISection = m_xEntry.sUCISection,
        .sIfname = m_sOldConnIfname,
        .sMappingObjName = m_sMappingObjName,
        .sAddrType = m_sAddrType,
        .sL1Object = m_xL1.sL1MappingObjName,
        .bWAN = m_xEntry.bWAN,
        .bDefaultConn = m_sOldConnIfname == kLanIfname || m_bDefaultWan,
        .nVLANId = m_xL1.nVLANId,
    };
}

ConnAddress SectionRewrite::oldAddress() const
{
    return {m_xAddress[dm::Ipv4Address::IPAddress], m_xAddress[dm::Ipv4Address::SubnetMask]};
}

int SectionRewrite::announce() const
{
    const ConnAddress xNew = {m_xCfg.xStatic.sIpaddr, m_xCfg.xStatic.sNetmask};
    return announceRebuild(m_xRequest, describe(), newName(), oldAddress(), xNew, m_xL1.bL1LinkEnabled);
}

int SectionRewrite::answer() const
{
    Reply xReply(m_xChanges, {"sl_wanMod"});
    const ReplyObject xEntry = xReply.append(m_xEntry.sConnObjName, OBJ_MODIFY, {.bQuiet = true});
    if (xReply.failed())
        SL_LOG(CRITICAL, "ZOBA_OBJECT_SET failed [%s]", m_xEntry.sConnObjName.c_str());
    xEntry.set("ConnectionName", newName()).set("UciSection", m_xEntry.sUCISection);
    // A bridge has no base interface, and keeps its member list there.
    if (!m_xL1.sBaseIface.empty())
        xEntry.set("BaseInterfaceName", m_xL1.sBaseIface);
    return xReply.result();
}

} // namespace

int rewriteConnection(xSlRequest& xRequest, Str sMappingObjName)
{
    SectionRewrite xRewrite(xRequest, sMappingObjName);
    if (const int nRet = xRewrite.locate(); nRet != 0)
        return nRet;
    if (xRewrite.isOff())
        return xRewrite.switchOff();
    // A change that is only stored leaves the running connection as it was, and that is no news.
    const SectionPrint xBefore(xRewrite.section());
    if (xRewrite.readSettings() != 0 || xRewrite.write() != 0)
        return -1;
    if (xBefore.changed() && xRewrite.announce() != 0)
        return -1;
    sl_reloadNetwork();
    return xRewrite.answer();
}
