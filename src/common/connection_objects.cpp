#include "common/connection_objects.h"

#include <optional>

#include "common/database.h"
#include "common/naming.h"
#include "common/path.h"

namespace {

// What the layer lies on; empty for an object that is no layer.
Str lowerLayerOf(Object xLayer)
{
    switch (xLayer.oid()) {
    case Oid::IpInterface:
        return xLayer[dm::IpInterface::LowerLayers];
    case Oid::PppInterface:
        return xLayer[dm::PppInterface::LowerLayers];
    case Oid::Vlan:
        return xLayer[dm::Vlan::LowerLayers];
    case Oid::EthLink:
        return xLayer[dm::EthLink::LowerLayers];
    case Oid::BridgePort:
        return xLayer[dm::BridgePort::LowerLayers];
    case Oid::AtmLink:
        return xLayer[dm::AtmLink::LowerLayers];
    default:
        return {};
    }
}

// The IP interface that an object which hangs on one names, empty where it names none; nothing for another
// kind.
std::optional<Str> interfaceOf(Object xObj)
{
    switch (xObj.oid()) {
    case Oid::Ipv4Forwarding:
        return xObj[dm::Ipv4Forwarding::Interface];
    case Oid::Ipv6Forwarding:
        return xObj[dm::Ipv6Forwarding::Interface];
    case Oid::Dhcpv4Client:
        return xObj[dm::Dhcpv4Client::Interface];
    case Oid::DnsServer:
        return xObj[dm::DnsServer::Interface];
    default:
        return std::nullopt;
    }
}

// An address of a bridge that is being added lies on no interface yet. The host cannot say which, and a
// stored interface's address is that interface's own.
Object findNewAddress(Objects xRequest)
{
    for (Object xAddress : xRequest.all(Oid::Ipv4Address)) {
        const Path sInterface = sl_getInterfaceObjectName(xAddress.name());
        if (sInterface.empty())
            continue;
        const DbList xStored = search(sInterface, dm::IpInterface::Name);
        if (xStored.isRead() && !xStored.first(Oid::IpInterface))
            return xAddress;
    }
    return Object();
}

} // namespace

bool isUserRoute(Object xEntry)
{
    const auto isAnywhere = [](Str sValue) { return sValue.empty() || sValue == "0.0.0.0"; };
    return isTrue(xEntry[dm::Ipv4Forwarding::StaticRoute]) ||
           !isAnywhere(xEntry[dm::Ipv4Forwarding::DestIPAddress]) ||
           !isAnywhere(xEntry[dm::Ipv4Forwarding::DestSubnetMask]);
}

ConnectionObjects::ConnectionObjects(Objects xRequest, Object xAdded)
    : m_xRequest(xRequest.whole()), m_xAdded(xAdded), m_xViewHead(m_xRequest.head(), *this)
{
    for (Object xLayer = xAdded; xLayer && m_nLayers < kMaxLayers;
         xLayer = m_xRequest.all().at(lowerLayerOf(xLayer))) {
        // A chain that comes back to itself ends there.
        if (isInChain(xLayer))
            break;
        m_axChain[m_nLayers++] = xLayer;
    }
    const bool bLanAdd = xAdded.has(OBJ_ADD) && (xAdded.oid() == Oid::Bridge || xAdded.oid() == Oid::Vlan);
    // Each layer on one that is taken already; a bridged WAN lies on a port, not on the bridge.
    for (int nAt = 0; bLanAdd && nAt < m_nLayers; ++nAt) {
        for (Object xObj : m_xRequest) {
            if (m_nLayers < kMaxLayers && !isInChain(xObj) &&
                samePath(lowerLayerOf(xObj), m_axChain[nAt].name()))
                m_axChain[m_nLayers++] = xObj;
        }
    }
    if (xAdded.oid() == Oid::Bridge && !view().first(Oid::IpInterface))
        m_xBridgeAddress = findNewAddress(m_xRequest);
}

bool ConnectionObjects::isInChain(Object xObj) const
{
    for (int nAt = 0; nAt < m_nLayers; ++nAt) {
        if (m_axChain[nAt].node() == xObj.node())
            return true;
    }
    return false;
}

bool ConnectionObjects::isReferenceToAdded(Object xObj) const
{
    const std::optional<Str> sInterface = interfaceOf(xObj);
    if (!sInterface || m_xAdded.oid() != Oid::IpInterface ||
        (xObj.oid() == Oid::Ipv4Forwarding && isUserRoute(xObj)))
        return false;
    return samePath(*sInterface, m_xAdded.name()) || (sInterface->empty() && xObj.has(OBJ_ADD));
}

bool ConnectionObjects::holds(const ObjList* pxNode) const
{
    const Object xObj(const_cast<ObjList*>(pxNode));
    if (isInChain(xObj) || xObj.node() == m_xBridgeAddress.node())
        return true;
    for (int nAt = 0; nAt < m_nLayers; ++nAt) {
        if (isBelow(xObj.name(), m_axChain[nAt].name()))
            return true;
    }
    return isReferenceToAdded(xObj);
}
