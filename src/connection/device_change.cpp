#include "connection/device_change.h"

#include "common/bridge_lookup.h"
#include "connection/bridge_ports.h"
#include "connection/vlan.h"

DeviceChange::DeviceChange(const StoredConnection& xConn, const ConnL1Info& xL1, const ConnKind& xKind)
    : m_xConn(xConn), m_xL1(xL1), m_xKind(xKind), m_xHardware(xConn.xInHand)
{
    const Side& xSide = sideOf(xConn.bWAN);
    m_xEntry = xSide.connections(m_xHardware).findLast(xSide.xUciSection, xConn.sUCISection);
    if (!m_xEntry || !(xConn.bWAN || xKind.bLanVlan))
        return;

    m_sOld = xConn.bWAN ? m_xEntry[dm::WanConnection::ConnInterfaceName] : xConn.sIfname;
    if (m_sOld.empty())
        m_sOld = xL1.sEthLinkIfname;
    m_sNew = sl_getWANIfaceName(xL1, xConn.sUCISection);

    Value sLinkType;
    m_bChanged =
        m_sOld != m_sNew && readAtmLinkType(xL1.sL1MappingObjName, sLinkType) == 0 && !isRoutedAtm(sLinkType);
}

void DeviceChange::deleteOldDevice() const
{
    if (!m_bChanged)
        return;
    const DeviceStack xOld = deviceStackOf(m_sOld, m_xEntry[sideOf(m_xConn.bWAN).xBaseInterfaceName]);
    if (!m_xConn.bWAN)
        sl_addRemVLANInterface(xOld.sBaseIface, xOld.nVLANId, {.bAdd = false}, {.xGroups = m_xHardware});
    else if (deleteWanDevices(xOld, m_xConn.sUCISection, {.xGroups = m_xHardware}) &&
             xOld.carrier() != m_xL1.carrier())
        announceWanVlanGone(xOld);
}

int DeviceChange::follow(Str sMappingObjName) const
{
    if (!m_bChanged)
        return 0;
    SL_LOG(DEBUG, "Need DB Correction for Connection %s(%s)\n", m_xConn.sUCISection.c_str(),
           m_xConn.sIfname.c_str());
    deleteOldDevice();

    Reply xReply(m_xConn.xInHand.xReply);
    if (!m_xKind.bPPP)
        xReply.modify(sMappingObjName).set("Name", m_sNew);
    answerEntry(xReply);
    xReply.modify(m_xL1.sEthLinkObjName).set("Name", m_sNew);
    xReply.modify(m_xL1.sVlanObjName).set("Name", m_xL1.carrier());

    const Path sPort = findPort();
    return xReply.failed() || sPort.empty() ? xReply.result()
                                            : renameBridgePort(m_xConn.xInHand, sPort, m_sNew);
}

void DeviceChange::answerEntry(Reply& xReply) const
{
    const ReplyObject xEntry = xReply.modify(m_xEntry.path());
    if (!m_xKind.bPPP)
        xEntry.set("ConnectionName", m_sNew);
    if (m_xConn.bWAN)
        xEntry.set("ConnInterfaceName", m_sNew);
    else
        xEntry.set("UciSection", vlanSectionName(m_xL1.sBaseIface, m_xL1.nVLANId));
    if (m_xEntry[sideOf(m_xConn.bWAN).xBaseInterfaceName] != m_xL1.sBaseIface)
        xEntry.set("BaseInterfaceName", m_xL1.sBaseIface);
}

// A bridged WAN lies on its port. A LAN VLAN lies beside it, and only their names tie them together.
Path DeviceChange::findPort() const
{
    if (m_xConn.bWAN)
        return m_xL1.sPortObjName;
    return search(kAllBridgePorts, {dm::BridgePort::Name, m_sOld}).first(Oid::BridgePort).path();
}
