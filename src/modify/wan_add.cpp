#include "modify/wan.h"

#include <initializer_list>

#include "common/bridge_lookup.h"
#include "common/commands.h"
#include "common/connection_objects.h"
#include "common/error_object.h"
#include "common/hardware.h"
#include "common/name_list.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/results.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/bring_up.h"
#include "connection/default_route.h"
#include "connection/ipv6_length.h"
#include "connection/request_walk.h"
#include "connection/uci_writers.h"
#include "connection/vlan.h"
#include "modify/wan_validation.h"

namespace {

// What the add of a static connection refuses of its values: a missing or malformed address or mask, gateway
// or name server (of xServers) gives -1. Fills the static part of xCfg.
int readStaticValues(Object xAddress, Object xOwnRoute, Objects xServers, IfaceCfg& xCfg, Caller xCaller = {})
{
    if (clearsIpv4(xAddress) || sl_getConfigStatic(xAddress, xCfg) != 0) {
        SL_LOG_FOR(xCaller, ERROR, "Invalid IPv4 IP Address/SubnetMask");
        return -1;
    }
    if (sl_getConfigGwIp(xOwnRoute, xCfg) != 0) {
        SL_LOG_FOR(xCaller, ERROR, "Invalid IPv4 Gateway IP Address");
        return -1;
    }
    if (sl_getConfigStaticDns(xServers, xCfg) != 0) {
        SL_LOG_FOR(xCaller, ERROR, "Invalid DNS Address");
        return -1;
    }
    return 0;
}

// One add, in three stages: everything that can go wrong with the request, the changes, the answer.
class WanAdd {
public:
    // The library's own request holds this connection alone; a host's may hold others' objects beside it.
    WanAdd(xSlRequest& xRequest, const InHand& xInHand, const WanOrigin& xOrigin, Str sMappingObjName)
        : m_xRequest(xRequest),
          m_xOwn(xRequest.pxObjList, addedInterface(xRequest.pxObjList, sMappingObjName)),
          m_xObjects(xOrigin.bOwnSL ? Objects(xRequest.pxObjList) : m_xOwn.view()),
          m_xInHand(xInHand.withChanges(m_xObjects)), m_xOrigin(xOrigin), m_xWan{sMappingObjName}
    {
    }

    int check();
    int apply();
    int answer();

private:
    bool isType(Str sAddrType) const { return m_sAddrType == shortAddrType(sAddrType); }
    // The hardware group that names a refusal is no connection's own.
    int refuse(int nCode, Oid eNamedAfter)
    {
        const Objects xNaming = eNamedAfter == Oid::WanGroup ? m_xObjects.whole() : m_xObjects;
        return sl_WANPrepareErrorObj(m_xRequest, sl_getObjName(xNaming, eNamedAfter), {nCode});
    }
    static Object addedInterface(Objects xRequest, Str sMappingObjName)
    {
        const Object xAdded = xRequest.all(Oid::IpInterface).at(sMappingObjName);
        return xAdded ? xAdded : xRequest.first(Oid::IpInterface);
    }

    int classify();
    int checkAtmLink();
    int checkSharing();
    int readValues();
    int readStatic();
    int readPpp();
    int readBridge();
    int joinBridge();
    void readSwitches();

    void writeSection();
    void announce();
    void announcePrefix();

    void answerNames(Reply& xReply) const;
    void answerTakenValues(Reply& xReply) const;
    void answerAddresses(Reply& xReply) const;
    void answerRoute(Reply& xReply) const;
    void answerBridge(Reply& xReply) const;
    Value description() const;

    xSlRequest& m_xRequest;
    const ConnectionObjects m_xOwn;
    // What the add reads and answers of the request.
    Objects m_xObjects;
    const InHand m_xInHand;
    WanOrigin m_xOrigin;

    Wan m_xWan;
    bool m_bPPP = false;
    Str m_sAddrType;
    RequestedL1Info m_xL1;
    Value m_sLinkType;
    // The VLAN or MACVLAN device, or else the base interface; PPPoA has none.
    Value m_sDevice;
    IfaceCfg m_xCfg;
    // The bridge that a bridged connection joins, and its member lists in UCI and stored with the connection.
    DbList m_xBridge;
    Value m_sUciMembers;
    Value m_sStoredMembers;
    bool m_bIPv6Enable = false;
    bool m_bDefWANChange = false;
    Wan m_xOldDefault;
};

int WanAdd::check()
{
    int nRet = classify();
    if (nRet == 0 && sl_isATMWAN(m_xL1.sL1MappingObjName))
        nRet = checkAtmLink();
    // With MACVLAN each connection has a device of its own.
    if (nRet == 0 && !m_xL1.bMACVLAN)
        nRet = checkSharing();
    if (nRet == 0)
        nRet = readValues();
    if (nRet != 0)
        return nRet;

    readSwitches();
    return m_bDefWANChange ? findDefaultWan(m_xOldDefault) : 0;
}

int WanAdd::classify()
{
    m_xWan.sUCISection = sl_nextUCISection(m_xObjects, m_xOrigin);
    const Str sLowerLayer = m_xObjects.first(Oid::IpInterface)[dm::IpInterface::LowerLayers];
    m_bPPP = isPppInterface(sLowerLayer);
    m_sAddrType = m_bPPP ? sl_getPppProto(m_xObjects) : sl_getIPv4Proto(m_xObjects);
    if (m_sAddrType.empty()) {
        SL_LOG(ERROR, "Unknown %s Addressing Type !!!!", m_bPPP ? "PPP" : "IPv4");
        return -1;
    }
    if (!isSectionName(m_xWan.sUCISection)) {
        SL_LOG(ERROR, "Invalid UCI section name [%s]\n", m_xWan.sUCISection.c_str());
        return -1;
    }

    if (const int nRet = sl_getConnInfoFromTolvdConfig(m_xInHand, m_xOrigin, sLowerLayer, CHECKING, m_xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromTolvdConfig() returned failure, skipping addition of New WAN %s",
               m_xWan.sUCISection.c_str());
        return nRet;
    }
    if (m_xL1.bVLAN && !isVlanId(m_xL1.nVLANId)) {
        SL_LOG(ERROR, "Invalid VLAN Id !!! <<< Rejecting WAN Creation request >>> ");
        return -1;
    }
    return 0;
}

int WanAdd::checkAtmLink()
{
    if (const Object xLink = m_xObjects.first(Oid::AtmLink)) {
        SL_LOG(DEBUG, "WAN is ATM WAN");
        m_sLinkType = xLink[dm::AtmLink::LinkType];
    } else if (readAtmLinkType(m_xL1.sL1MappingObjName, m_sLinkType) != 0) {
        return -1;
    }

    if (isRoutedAtm(m_sLinkType)) {
        if (m_xL1.bVLAN) {
            SL_LOG(ERROR, "VLAN is not allowed for IPOA Linktype/PPPoA Connection !!! Rejecting Connection");
            return refuse(kRefusedVlanOnRoutedAtm, Oid::IpInterface);
        }
        if (!sl_isFirstConn(m_xL1.sL1MappingObjName)) {
            SL_LOG(ERROR,
                   "Multiple WAN Connections on \"%s\" Object is not possible !!! Rejecting Connection",
                   dotted(m_xL1.sL1MappingObjName).c_str());
            return refuse(kRefusedSecondAtmConnection, Oid::IpInterface);
        }
        m_xL1.bMACVLAN = false;
    }
    if (m_sLinkType == "IPoA")
        m_xWan.sUCISection = Value::format("ipoa_%s", m_xWan.sUCISection.c_str());
    if (m_sLinkType == "PPPoA") {
        m_sAddrType = shortAddrType(kAddrTypePppoa);
    } else if (!isAtmIfname(m_xL1.sBaseIface)) {
        SL_LOG(ERROR, "No nas interface can be made for %s\n", m_xL1.sL1MappingObjName.c_str());
        return -1;
    }
    return 0;
}

int WanAdd::checkSharing()
{
    SL_LOG(DEBUG, "Validating WAN Connection Request ...");
    if (const int nRefusal = sl_validateRequest(m_sAddrType, m_xInHand, m_xL1.carrier()); nRefusal != 0) {
        SL_LOG(ERROR, "WAN Connection creation request is rejected");
        return refuse(nRefusal, Oid::WanGroup);
    }
    SL_LOG(DEBUG, "Valid WAN Conecction request");
    return 0;
}

int WanAdd::readValues()
{
    if (m_bPPP)
        return readPpp();
    if (isType(kAddrTypeStatic))
        return readStatic();
    if (isType(kAddrTypeDhcp)) {
        sl_getConfigDhcp(m_xObjects.first(Oid::Ipv4Address), m_xCfg);
        return 0;
    }
    if (!isType(kAddrTypeBridged)) {
        SL_LOG(ERROR, "Unknown IP Addressing Type [%s]", m_sAddrType.c_str());
        return -1;
    }
    return readBridge();
}

int WanAdd::readStatic()
{
    if (const int nRet = readStaticValues(m_xObjects.first(Oid::Ipv4Address),
                                          m_xObjects.first(Oid::Ipv4Forwarding), m_xObjects, m_xCfg);
        nRet != 0)
        return nRet;
    const Object xIpv6 = m_xObjects.first(Oid::Ipv6Address);
    sl_getConfigIPv6Static(xIpv6, m_xCfg);
    keepIpv6AsWritten(xIpv6, m_xCfg.xStatic.sIp6addr);
    return 0;
}

int WanAdd::readPpp()
{
    Reply xReply(m_xObjects);
    for (Object xPpp : m_xObjects.all(Oid::PppInterface))
        xReply.extend(xPpp)
            .setWithId(dm::PppInterface::LCPEcho, "30")
            .setWithId(dm::PppInterface::LCPEchoRetry, "5");
    if (xReply.failed())
        return -1;

    const Object xPpp = m_xObjects.first(Oid::PppInterface);
    if (isType(kAddrTypePppoe)) {
        sl_getConfigPPPoE(xPpp, m_xCfg);
        getPppoeNames(m_xObjects.first(Oid::Pppoe), m_xCfg);
        sl_getConfigMTU(xPpp, m_xInHand, m_xCfg);
        return 0;
    }
    const Object xRequested = m_xObjects.first(Oid::AtmLink);
    const DbList xStored = xRequested ? DbList() : readSubtree(m_xL1.sL1MappingObjName);
    return readPppoa(xPpp, xRequested ? xRequested : xStored.first(Oid::AtmLink), m_xInHand, m_xCfg);
}

int WanAdd::readBridge()
{
    const Path sPortObjName = sl_getObjName(m_xObjects, Oid::BridgePort);
    SL_LOG(DEBUG, "Bridge Port ObjectName:%s", sPortObjName.c_str());
    if (!isBridgePort(sPortObjName))
        SL_LOG(DEBUG, "Improper value of Bridge Port ObjName:%s", sPortObjName.c_str());
    m_xBridge = search(bridgeOfPort(sPortObjName), dm::Bridge::X_KORVEN_COM_Name,
                       dm::Bridge::X_KORVEN_COM_BridgeMembers);
    return m_xBridge.isRead() ? joinBridge() : -1;
}

// The stored list also has the members whose hardware is off, which must come back when it is on again.
// Start-up writes the bridge from it, so a connection that it cannot take would be lost at the next start.
int WanAdd::joinBridge()
{
    m_sDevice = wanDeviceName(m_xL1, m_xWan.sUCISection);
    const Value sBridge = m_xBridge.value(dm::Bridge::X_KORVEN_COM_Name);
    const auto sUciMembers =
        sl_updateLANIfaceName(sl_getLANIfaceName(sBridge, m_xInHand.onlyGroups()), m_sDevice, OBJ_ADD);
    m_sStoredMembers = m_xBridge.value(dm::Bridge::X_KORVEN_COM_BridgeMembers);
    const bool bStored = hasName(m_sStoredMembers, m_sDevice) || appendName(m_sStoredMembers, m_sDevice, ",");
    if (!sUciMembers || !bStored) {
        SL_LOG(ERROR, "Bridge %s has no room for %s !!! Rejecting Connection", sBridge.c_str(),
               m_sDevice.c_str());
        return -1;
    }
    m_sUciMembers = *sUciMembers;
    return 0;
}

void WanAdd::readSwitches()
{
    for (Object xInterface : m_xObjects.all(Oid::IpInterface)) {
        m_bIPv6Enable = m_bIPv6Enable || isTrueNoCase(xInterface[dm::IpInterface::IPv6Enable]);
        // Everything that looks for the default WAN expects this spelling.
        if (const Param xDefault = xInterface.find(dm::IpInterface::X_KORVEN_COM_DefaultGateway);
            isTrueNoCase(xDefault.value())) {
            xDefault.setValue("true");
            m_bDefWANChange = true;
        }
    }
}

int WanAdd::apply()
{
    const UciWatch xUci;
    if (createMissingNas(m_xObjects, m_xL1) != 0)
        return -1;
    if (!isType(kAddrTypePppoa))
        m_sDevice = sl_createWANIface(m_xL1, m_xWan.sUCISection, m_xInHand, m_xL1.bL1LinkEnabled);
    m_xWan.sIfname = connectionName(m_xWan.sUCISection, m_sAddrType, false, m_sDevice);
    if (xUci.failed() || handOverDefault(m_xInHand, m_xOldDefault, {}) != 0)
        return -1;
    writeSection();
    if (xUci.failed())
        return -1;
    announce();
    return 0;
}

void WanAdd::writeSection()
{
    const Str sSection = m_xWan.sUCISection;
    const bool bLink = m_xL1.bL1LinkEnabled;
    m_xCfg.sIfname = m_sDevice;
    m_xCfg.sMetric =
        decimal(m_bDefWANChange && !isType(kAddrTypeBridged) ? kDefaultWanMetric : kPlainWanMetric);
    if (!isType(kAddrTypeBridged)) {
        writeConnection(sSection, longAddrType(m_sAddrType), m_xCfg, bLink);
        return;
    }
    const Value sBridge = m_xBridge.value(dm::Bridge::X_KORVEN_COM_Name);
    sl_setConfigBridgedAdd(sSection, m_xCfg, bridgeSectionName(sBridge), m_sUciMembers, bLink);
}

void WanAdd::announce()
{
    const Connection xConn = {m_xWan.sUCISection,      m_xWan.sIfname, m_xWan.sObjName, m_sAddrType,
                              m_xL1.sL1MappingObjName, true,           m_bDefWANChange};
    sl_sendConnModNotification(
        &m_xRequest, xConn,
        {.unAction = OBJ_ADD, .bIPv6Enable = m_bIPv6Enable, .bLinkEnabled = m_xL1.bL1LinkEnabled});
    if (m_bDefWANChange)
        sl_sendDefWANChangeNotification(m_xOldDefault, m_xWan);
    sl_reloadNetwork();
    if (isType(kAddrTypeStatic))
        announcePrefix();
}

// The other services get the texts as they came; the database gets only valid ones.
void WanAdd::announcePrefix()
{
    const Value sPrefix = m_xObjects.value(dm::Ipv6Address::Prefix);
    if (!sl_validateIPv6Addr(sPrefix))
        sl_setValue(m_xObjects, dm::Ipv6Address::Prefix, "");
    else if (const Ipv6Address xPrefix = sl_splitIPv6Addr(sPrefix); xPrefix.nPrefixLen == 0)
        sl_setValue(m_xObjects, dm::Ipv6Address::Prefix, xPrefix.sAddress);

    const Value sIPv6NextHop = m_xObjects.value(dm::Ipv6Forwarding::NextHop);
    if (!sl_validateIPv6Addr(sIPv6NextHop))
        sl_setValue(m_xObjects, dm::Ipv6Forwarding::NextHop, "");
    sl_sendNewPrefixNotification(m_xWan.sIfname, sPrefix, sIPv6NextHop);
}

int WanAdd::answer()
{
    Reply xReply(m_xObjects, {"sl_WANAdd"});
    const Object xLastAsked = m_xObjects.whole().all().last();
    answerNames(xReply);
    answerTakenValues(xReply);
    answerAddresses(xReply);

    answerRoute(xReply);

    SL_LOG(DEBUG, "bDefWANChange: %d bFirstDefWAN:%d", m_bDefWANChange, m_bDefWANChange && !m_xOldDefault);
    if (m_bDefWANChange)
        answerDefaultMove(xReply, m_xOldDefault, {});
    else
        xReply.setOnEach(Oid::IpInterface, "X_KORVEN_COM_DefaultGateway", "false");

    if (isType(kAddrTypeBridged))
        answerBridge(xReply);
    addConnectionEntry(xReply, true, m_xWan.sIfname, m_xWan.sUCISection, m_xL1.sBaseIface)
        .set("ConnInterfaceName", m_sDevice)
        .set("AddressType", m_sAddrType);
    // Last: the view tells some of the connection's objects by their being added.
    if (!m_xOrigin.bOwnSL)
        xReply.turnAddsIntoChanges(xLastAsked);
    return xReply.result();
}

void WanAdd::answerNames(Reply& xReply) const
{
    xReply.setOnEach(Oid::AtmLink, "Name", m_xL1.sBaseIface);
    if (m_xL1.bVLAN)
        xReply.setOnEach(Oid::Vlan, "Name", m_xL1.carrier());
    xReply.setOnEach(Oid::EthLink, "Name", isType(kAddrTypePppoa) ? m_xWan.sIfname : m_sDevice);
    xReply.setOnEach(Oid::PppInterface, "Name", m_xWan.sIfname);

    for (Object xInterface : m_xObjects.all(Oid::IpInterface)) {
        xReply.extend(xInterface)
            .set("Name", m_xWan.sIfname)
            .setBookkeeping("Status", "Down")
            .set("X_KORVEN_COM_UpStream", "true");
        for (Param xParam : xInterface.params()) {
            if (xParam.is(dm::IpInterface::Enable))
                xParam.node()->unParamFlag = FLAG_BOOKKEEPING;
        }
    }
}

// Start-up and a rebuild read these from the database, where a host keeps its own default for what a request
// leaves out. What the add took in its place is stored, so that the connection starts again as it ran.
void WanAdd::answerTakenValues(Reply& xReply) const
{
    const auto fillIn = [&xReply](Object xObj, ParamId xId, Str sTaken) {
        if (const Param xGiven = xObj.find(xId); !xGiven)
            xReply.extend(xObj).set(xId.psName, sTaken);
        else if (xGiven.value().empty())
            xGiven.setValue(sTaken);
    };
    // The walk through the request let each of these pass unless it said false.
    for (const ParamId xEnable : {dm::PppInterface::Enable, dm::Vlan::Enable, dm::EthLink::Enable,
                                  dm::BridgePort::Enable, dm::AtmLink::Enable}) {
        for (Object xLayer : m_xObjects.all(xEnable.eObject))
            fillIn(xLayer, xEnable, "true");
    }
    if (m_bPPP && !m_xCfg.sMtu.empty()) {
        for (Object xPpp : m_xObjects.all(Oid::PppInterface))
            fillIn(xPpp, dm::PppInterface::MaxMRUSize, m_xCfg.sMtu);
    }
}

// Only a static connection brings its address objects along. The others get empty ones for netifd to fill.
void WanAdd::answerAddresses(Reply& xReply) const
{
    const bool bStatic = isType(kAddrTypeStatic);
    const ReplyObject xAddress = bStatic ? xReply.extend(m_xObjects.all(Oid::Ipv4Address).last())
                                         : xReply.add(childPath(m_xWan.sObjName, "IPv4Address"))
                                               .setBookkeeping("IPAddress")
                                               .setBookkeeping("SubnetMask");
    xAddress.set("AddressingType", longAddrType(m_sAddrType)).set("X_KORVEN_COM_Description", description());

    if (m_bIPv6Enable && !bStatic) {
        SL_LOG(DEBUG, "IPv6 Non-Static WAN Connection");
        xReply.add(childPath(m_xWan.sObjName, "IPv6Address"))
            .setBookkeeping("IPAddress")
            .setBookkeeping("Status", "Disabled");
    }
}

// Start-up finds a static connection's gateway only in an enabled entry that names the interface, also once
// another type has been made static.
void WanAdd::answerRoute(Reply& xReply) const
{
    if (!isType(kAddrTypeStatic)) {
        addOwnRoute(xReply, m_xWan.sObjName).set("Enable", "true").setBookkeeping("GatewayIPAddress");
        return;
    }
    for (Object xEntry : m_xObjects.all(Oid::Ipv4Forwarding)) {
        const ReplyObject xRoute = xReply.extend(xEntry).set("StaticRoute", "false");
        if (xEntry[dm::Ipv4Forwarding::Enable].empty())
            xRoute.set("Enable", "true");
        if (xEntry[dm::Ipv4Forwarding::Interface].empty())
            xRoute.set("Interface", m_xWan.sObjName);
    }
}

void WanAdd::answerBridge(Reply& xReply) const
{
    xReply.setOnEach(Oid::BridgePort, "Name", m_xWan.sIfname);
    xReply.modify(sl_getObjName(m_xBridge, Oid::Bridge)).set("X_KORVEN_COM_BridgeMembers", m_sStoredMembers);
}

Value WanAdd::description() const
{
    Value sDescription =
        Value::format("%s %sWAN, Proto: %s", sl_getConnectionType(m_xL1.sL1MappingObjName, m_xInHand).c_str(),
                      m_xOrigin.bAutoWANAdd ? "Auto" : "", m_sAddrType.c_str());
    if (m_xL1.bVLAN)
        sDescription.append(Value::format(", VLAN: %d", m_xL1.nVLANId));
    SL_LOG(DEBUG, "WAN Description:%s", sDescription.c_str());
    return sDescription;
}

} // namespace

int sl_WANAdd(xSlRequest& xRequest, const InHand& xInHand, const WanOrigin& xOrigin, Str sMappingObjName)
{
    SL_LOG(DEBUG, "OwnSL:%d bAutoWANAdd:%d WAN Index:%d", xOrigin.bOwnSL, xOrigin.bAutoWANAdd,
           xOrigin.nWANIndex);
    // One read for all the lookups of the add.
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    const InHand xAdding = xInHand.withGroups(xHardware);
    WanAdd xAdd(xRequest, xAdding, xOrigin, sMappingObjName);
    if (const int nRet = xAdd.check(); nRet != 0)
        return nRet;
    return xAdd.apply() == 0 ? xAdd.answer() : -1;
}
