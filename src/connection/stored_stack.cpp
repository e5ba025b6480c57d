#include "connection/stored_stack.h"

#include "common/commands.h"
#include "common/connection_kind.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "connection/device_change.h"

int StoredStack::readFromIp(Str sIpObjName, Caller xCaller)
{
    xIp = readSubtree(sIpObjName, xCaller);
    if (!xIp.isRead())
        return -1;
    sConnIfname = ipInterface()[dm::IpInterface::Name];

    if (const Str sLowerLayer = lowerLayer(); isPppInterface(sLowerLayer)) {
        xPpp = readSubtree(sLowerLayer, xCaller);
        return xPpp.isRead() ? 0 : -1;
    }
    return 0;
}

int StoredStack::readFromPpp(Str sPppObjName, Caller xCaller)
{
    xPpp = readSubtree(sPppObjName, xCaller);
    if (!xPpp.isRead())
        return -1;

    const Path sIpObjName = sl_findUpperLayerMapping(sPppObjName, Oid::IpInterface);
    if (sIpObjName.empty()) {
        SL_LOG_FOR(xCaller, DEBUG, "No IP Object having %s as LowerLayer\n", sPppObjName.c_str());
        return -1;
    }
    xIp = readSubtree(sIpObjName, xCaller);
    sConnIfname = pppInterface()[dm::PppInterface::Name];
    return xIp.isRead() ? 0 : -1;
}

Str StoredStack::lowerLayer() const
{
    return xPpp ? pppInterface()[dm::PppInterface::LowerLayers] : ipInterface()[dm::IpInterface::LowerLayers];
}

int StoredStack::bringUp(const StoredConnection& xConn) const
{
    return xPpp ? sl_bringPPPConn(xPpp, pppInterface(), xConn) : sl_bringIPConn(xIp, ipInterface(), xConn);
}

int StoredStack::takeIntoUse(const StoredConnection& xConn) const
{
    return xPpp ? sl_bringPPPConn(xPpp, pppInterface(), xConn) : takeIpConnIntoUse(ipInterface(), xConn);
}

int takeWanIntoUse(Str sMappingObjName, Str sUCISection, bool bDefault, const InHand& xInHand)
{
    if (!isSectionName(sUCISection) || UciSection(sUCISection).exists())
        return 0;

    // The stored groups, whatever the request's are.
    const NwHardware xHardware;
    StoredStack xStack;
    ConnL1Info xL1;
    if (!xHardware || xHardware.failed() || xStack.readFromIp(sMappingObjName) != 0)
        return -1;
    const InHand xTaking = {.xGroups = xHardware, .xReply = xInHand.xReply};
    if (sl_getConnInfoFromDBConfig(xStack.ipInterface()[dm::IpInterface::LowerLayers], CHECKING, xTaking,
                                   xL1) != 0 ||
        !xL1.bL1LinkEnabled)
        return 0;

    const StoredConnection xConn = {.sIfname = xStack.sConnIfname,
                                    .sUCISection = sUCISection,
                                    .sDefGatewayObj = bDefault ? sMappingObjName : "",
                                    .bWAN = true,
                                    .xInHand = xTaking};
    int nRet = xStack.takeIntoUse(xConn);
    if (xInHand.xReply &&
        DeviceChange(xConn, xL1, connectionKind(xStack.ipInterface(), xConn.bWAN, xConn.sUCISection, &xL1))
                .follow(sMappingObjName) != 0)
        nRet = -1;
    sl_reloadNetwork();
    return nRet;
}
