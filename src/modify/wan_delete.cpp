#include "modify/wan.h"

#include "common/commands.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/name_list.h"
#include "common/notification.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/default_route.h"
#include "extensions/led.h"
#include "modify/wan_bridge.h"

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

class WanDelete {
public:
    WanDelete(xSlRequest& xRequest, bool bReplaced) : m_xRequest(xRequest), m_bReplaced(bReplaced) {}

    int read();
    int apply();
    int answer() const;

private:
    bool isBridged() const { return m_xAddress[dm::Ipv4Address::AddressingType] == kAddrTypeBridged; }
    int findSuccessor();
    int announce() const;

    xSlRequest& m_xRequest;
    bool m_bReplaced;

    DbList m_xStored;
    Object m_xAddress;
    Wan m_xWan;
    Path m_sConnObjName;
    ConnL1Info m_xL1;
    WanBridge m_xBridge;
    bool m_bDefaultConn = false;
    Wan m_xNewDefault;
};

int WanDelete::read()
{
    m_xWan.sObjName = Objects(m_xRequest.pxObjList).all(Oid::IpInterface).last().path();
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

    if (isBridged() && m_xBridge.read(m_xRequest.pxObjList, {}) != 0)
        return -1;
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

int WanDelete::apply()
{
    const UciWatch xUci;
    if (isBridged()) {
        m_xBridge.sMembers = sl_updateLANIfaceName(m_xBridge.sMembers, m_xWan.sIfname, OBJ_DEL);
        commitOption(bridgeSectionName(m_xBridge.sIfname), "ifname", m_xBridge.sMembers);
    }
    deleteSection(m_xWan.sUCISection);
    sl_deleteWANIface(m_xL1, m_xWan.sUCISection);
    if (xUci.failed() || setDefaultMetrics({}, m_xNewDefault) != 0)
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
    ReplyObject xRoute;
    if (const int nRet = sl_getRouterObject(m_xWan.sObjName, OBJ_DEL, xReply, xRoute); nRet != 0)
        return nRet;
    answerDefaultMove(xReply, {}, m_xNewDefault);
    if (isBridged())
        m_xBridge.answer(xReply);
    xReply.remove(m_sConnObjName);
    return xReply.result();
}

} // namespace

int checkWANDel(const xSlRequest& xRequest, Caller xCaller)
{
    if (!Objects(xRequest.pxObjList).all(Oid::IpInterface).at(kLanInterfacePath))
        return 0;
    SL_LOG_FOR(xCaller, ERROR, "Deleting Default LAN Interface is not Allowed");
    return -1;
}

int sl_WANDel(xSlRequest& xRequest, bool bReplaced)
{
    WanDelete xDelete(xRequest, bReplaced);
    int nRet = checkWANDel(xRequest);
    if (nRet == 0)
        nRet = xDelete.read();
    if (nRet == 0)
        nRet = xDelete.apply();
    return nRet == 0 ? xDelete.answer() : nRet;
}
