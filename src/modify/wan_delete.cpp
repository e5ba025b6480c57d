#include "modify/wan.h"

#include "common/commands.h"
#include "common/connection_kind.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/notification.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/bridge_ports.h"
#include "connection/default_route.h"
#include "connection/device_change.h"
#include "extensions/led.h"

namespace {

void sl_sendAutoWANDelNotification(Str sL1Object)
{
    Notification xMsg;
    xMsg.add("mode", sl_getConnectionType(sL1Object)).add("enable", "0");
    if (!xMsg.ready())
        return;
    SL_LOG(
        DEBUG,
        "---------------------- [NW SL]: Sent NOTIFY_NETWORK_AUTOWAN_AUTOWAN_STATUS [Id:%d] ----------------------",
        NOTIFY_NETWORK_AUTOWAN_AUTOWAN_STATUS);
    xMsg.send(NOTIFY_NETWORK_AUTOWAN_AUTOWAN_STATUS);
}

// That of a LAN connection or of a LAN port.
bool isLanInterface(Str sObjName)
{
    const Value sName = search(sObjName, dm::IpInterface::Name).value(dm::IpInterface::Name);
    const NwHardware xHardware;
    const ConnectionEntry xEntry = sl_getConnInfo(sName, xHardware);
    return xEntry ? !xEntry.bWAN : sl_isLANPort(sName, {.xGroups = xHardware}) == 0;
}

class WanDelete {
public:
    WanDelete(xSlRequest& xRequest, Object xDeleted, bool bReplaced)
        : m_xRequest(xRequest), m_xInHand({.xReply = xRequest.pxObjList}), m_xDeleted(xDeleted),
          m_bReplaced(bReplaced)
    {
    }

    int read();
    int apply();
    int answer() const;

private:
    int findSuccessor();
    int deleteSections() const;
    int announce() const;

    xSlRequest& m_xRequest;
    // The delete answers in the request's list. Its lookups go by the stored groups.
    const InHand m_xInHand;
    Object m_xDeleted;
    bool m_bReplaced;

    DbList m_xStored;
    Object m_xAddress;
    Wan m_xWan;
    Path m_sConnObjName;
    ConnL1Info m_xL1;
    bool m_bDefaultConn = false;
    Wan m_xNewDefault;
};

int WanDelete::read()
{
    m_xWan.sObjName = m_xDeleted.path();
    if (m_xWan)
        m_xStored = readSubtree(m_xWan.sObjName);
    if (!m_xStored) {
        SL_LOG(ERROR, "pxIPObjList is NULL");
        return -1;
    }
    m_xWan.sIfname = m_xStored.value(dm::IpInterface::Name);
    m_xAddress = m_xStored.first(Oid::Ipv4Address);
    if (const int nRet = sl_getConnInfoFromDBConfig(m_xStored.value(dm::IpInterface::LowerLayers),
                                                    NON_CHECKING, {}, m_xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure, skipping deletion of %s",
               m_xWan.sIfname.c_str());
        return nRet;
    }
    const ConnectionEntry xEntry = sl_getUCISection(m_xWan.sIfname, true);
    m_xWan.sUCISection = xEntry.sUCISection;
    m_sConnObjName = xEntry.sConnObjName;

    m_bDefaultConn = !m_bReplaced && samePath(lookUpDefaultWan(), m_xWan.sObjName);
    return m_bDefaultConn ? findSuccessor() : 0;
}

int WanDelete::findSuccessor()
{
    Path sLast;
    if (sl_getLastWANConnection(m_xWan.sObjName, sLast) == 0)
        return describeWan(sLast, m_xNewDefault);
    SL_LOG(DEBUG, "No more WAN Connection left on device");
    return 0;
}

int WanDelete::deleteSections() const
{
    const UciWatch xUci;
    // Its port goes with it, whether the request names that or not.
    if (!m_xL1.sPortObjName.empty() &&
        takeWanOffPort(m_xInHand, m_xL1.sPortObjName, m_xL1.sEthLinkObjName) != 0)
        return -1;

    deleteSection(m_xWan.sUCISection);
    sl_deleteWANIface(m_xL1, m_xWan.sUCISection);
    // Its old device goes by the stored groups, and no name of it is answered.
    const InHand xNothing;
    const StoredConnection xConn = {
        .sIfname = m_xWan.sIfname, .sUCISection = m_xWan.sUCISection, .bWAN = true, .xInHand = xNothing};
    if (!xUci.failed())
        DeviceChange(xConn, m_xL1,
                     connectionKind(m_xStored.first(Oid::IpInterface), xConn.bWAN, xConn.sUCISection, &m_xL1))
            .deleteOldDevice();
    return xUci.result();
}

int WanDelete::apply()
{
    if (deleteSections() != 0 || handOverDefault(m_xInHand, {}, m_xNewDefault) != 0)
        return -1;

    if (m_bDefaultConn)
        sl_sendDefWANChangeNotification(m_xWan, m_xNewDefault);
    if (announce() != 0)
        return -1;
    sl_reloadNetwork();
    return 0;
}

int WanDelete::announce() const
{
    const Connection xConn = {
        m_xWan.sUCISection,      m_xWan.sIfname, m_xWan.sObjName, m_xAddress[dm::Ipv4Address::AddressingType],
        m_xL1.sL1MappingObjName, true,           m_bDefaultConn,  m_xL1.nVLANId};
    sl_sendConnDownNotification(
        m_xRequest, xConn, {m_xAddress[dm::Ipv4Address::IPAddress], m_xAddress[dm::Ipv4Address::SubnetMask]});

    // A Status that cannot be read reports the network down, and the LED still shows the Internet as long
    // as a default WAN is up.
    Value sNewDefWANStatus;
    if (m_xNewDefault)
        readValue(m_xNewDefault.sObjName, dm::IpInterface::Status, sNewDefWANStatus);
    tavik_sl_sendLedNotification(sNewDefWANStatus == "Up" ? "net_up" : "net_down");

    ConnChange xChange = {.unAction = OBJ_DEL};
    if (readIpv6Enable(m_xWan.sObjName, xChange.bIPv6Enable) != 0)
        return -1;
    sl_sendConnModNotification(&m_xRequest, xConn, xChange);
    if (!m_bReplaced && m_xWan.sIfname.contains("awn"))
        sl_sendAutoWANDelNotification(m_xL1.sL1MappingObjName);
    return 0;
}

int WanDelete::answer() const
{
    Reply xReply(m_xRequest.pxObjList, {"sl_WANDel"});
    if (removeRelatedObjects(m_xWan.sObjName, xReply) != 0)
        return -1;
    answerDefaultMove(xReply, {}, m_xNewDefault);
    xReply.remove(m_sConnObjName);
    return xReply.result();
}

} // namespace

void passDefaultOfStoredDelete(xSlRequest& xRequest)
{
    const ObjectRange xInterfaces = Objects(xRequest.pxObjList).all(Oid::IpInterface);
    // A request that names the default itself has settled it.
    if (!xInterfaces.having(OBJ_DEL) || carriesDefaultGateway(xRequest.pxObjList))
        return;
    const Path sDefault = sl_getDefaultWANObjName();
    Path sNext;
    if (xInterfaces.at(sDefault).has(OBJ_DEL) && sl_getLastWANConnection(sDefault, sNext) == 0 &&
        !xInterfaces.at(sNext).has(OBJ_DEL))
        Reply(xRequest.pxObjList).modify(sNext).set("X_KORVEN_COM_DefaultGateway", "true");
}

int checkWANDel(const xSlRequest& xRequest, Object xDeleted, Caller xCaller)
{
    if (Objects(xRequest.pxObjList).all(Oid::IpInterface).at(kLanInterfacePath))
        SL_LOG_FOR(xCaller, ERROR, "Deleting Default LAN Interface is not Allowed");
    else if (const Str sObjName = xDeleted.name(); isLanInterface(sObjName))
        SL_LOG_FOR(xCaller, ERROR, "%s belongs to the LAN, and goes only with its bridge or VLAN",
                   sObjName.c_str());
    else
        return 0;
    return -1;
}

int sl_WANDel(xSlRequest& xRequest, Object xDeleted, bool bReplaced)
{
    WanDelete xDelete(xRequest, xDeleted, bReplaced);
    int nRet = checkWANDel(xRequest, xDeleted);
    if (nRet == 0)
        nRet = xDelete.read();
    if (nRet == 0)
        nRet = xDelete.apply();
    return nRet == 0 ? xDelete.answer() : nRet;
}

int sl_portDel(const xSlRequest& xRequest, const InHand& xInHand, Object xPort)
{
    if (Objects(xRequest.pxObjList).all(Oid::IpInterface).having(OBJ_DEL))
        return 0;
    return takeWanOutOfBridge(xInHand, xPort.name());
}
