#include "common/connection_objects.h"

#include "common/database.h"
#include "common/naming.h"
#include "common/path.h"

namespace {

// What each layer lies on.
constexpr ParamId kLowerLayers[] = {dm::IpInterface::LowerLayers, dm::PppInterface::LowerLayers,
                                    dm::Vlan::LowerLayers,        dm::EthLink::LowerLayers,
                                    dm::BridgePort::LowerLayers,  dm::AtmLink::LowerLayers};

// The objects that hang on an IP interface by naming it.
constexpr ParamId kInterfaceOf[] = {dm::Ipv4Forwarding::Interface, dm::Ipv6Forwarding::Interface,
                                    dm::Dhcpv4Client::Interface, dm::DnsServer::Interface};

Str lowerLayerOf(Object xLayer)
{
    for (const ParamId xId : kLowerLayers) {
        if (xLayer.oid() == xId.eObject)
            return xLayer[xId];
    }
    return {};
}

const ParamId* interfaceParamOf(Object xObj)
{
    for (const ParamId& xId : kInterfaceOf) {
        if (xObj.oid() == xId.eObject)
            return &xId;
    }
    return nullptr;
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
    return isTrue(xEntry[dm::Ipv4Forwarding::StaticRoute]) ||
           static_cast<bool>(xEntry.find(dm::Ipv4Forwarding::DestIPAddress));
}

ConnectionObjects::ConnectionObjects(Objects xRequest, Object xAdded)
    : m_xRequest(xRequest.whole()), m_xAdded(xAdded)
{
    for (Object xLayer = xAdded; xLayer && m_nLayers < kMaxLayers;
         xLayer = m_xRequest.all().at(lowerLayerOf(xLayer))) {
        // A chain that comes back to itself ends there.
        if (isInChain(xLayer))
            break;
        m_axChain[m_nLayers++] = xLayer;
    }
    if (xAdded.oid() == Oid::Bridge)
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
    const ParamId* pxInterface = interfaceParamOf(xObj);
    if (pxInterface == nullptr || m_xAdded.oid() != Oid::IpInterface ||
        (xObj.oid() == Oid::Ipv4Forwarding && isUserRoute(xObj)))
        return false;
    const Str sInterface = xObj[*pxInterface];
    return samePath(sInterface, m_xAdded.name()) || (sInterface.empty() && xObj.has(OBJ_ADD));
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
