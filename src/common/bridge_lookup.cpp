#include "common/bridge_lookup.h"

#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/name_list.h"
#include "common/path.h"
#include "common/stored_config.h"

namespace {

bool isGroupEnabled(Object xGroup, const Side& xSide, Str sL1Object, Caller xCaller = {})
{
    if (isTrue(xGroup[xSide.xEnable]))
        return true;
    SL_LOG_FOR(xCaller, INFO, "L1 Object %s is disabled\n", sL1Object.c_str());
    return false;
}

bool sl_isValidBridgePort(Str sPortName, Str sL1Object, Str sWanMode, Objects xHardware)
{
    // By the beginning of the name, so that a VLAN on a LAN port goes with that port.
    for (Object xGroup : kLanSide.checkedGroups(xHardware)) {
        if (samePath(xGroup[dm::LanGroup::L1ObjectName], sL1Object) &&
            sPortName.startsWith(xGroup[dm::LanGroup::InterfaceName]))
            return isGroupEnabled(xGroup, kLanSide, sL1Object);
    }
    SL_LOG(DEBUG, "Bridge Port with %s LowerLayer %s not found in LAN VendorConfig\n", sPortName.c_str(),
           sL1Object.c_str());

    for (Object xGroup : kWanSide.checkedGroups(xHardware)) {
        if (samePath(xGroup[dm::WanGroup::L1ObjectName], sL1Object) && xGroup[dm::WanGroup::Mode] == sWanMode)
            return isGroupEnabled(xGroup, kWanSide, sL1Object);
    }
    SL_LOG(DEBUG, "Bridge Port %s with LowerLayer %s not found in WAN VendorConfig\n", sPortName.c_str(),
           sL1Object.c_str());
    return false;
}

bool belongsInBridge(Object xPort, Objects xHardware, Caller xCaller = {})
{
    const Str sPortName = xPort[dm::BridgePort::Name];
    Value sL1Object = xPort[dm::BridgePort::LowerLayers];
    const Value sWanMode = sl_getConnectionType(sL1Object, {.xGroups = xHardware});
    // A DSL group is known by the line below the link.
    if (const DslLinkIds* pxIds = dslLinkIdsOf(sL1Object))
        sL1Object = readSubtree(sL1Object, xCaller).value(pxIds->xLowerLayers);

    if (sL1Object.contains(",") || sl_isValidBridgePort(sPortName, sL1Object, sWanMode, xHardware))
        return true;
    SL_LOG_FOR(xCaller, DEBUG, "Bridge Port %s[%s]is not Valid/Enabled, Not adding to the Bridge\n",
               sPortName.c_str(), sL1Object.c_str());
    return false;
}

} // namespace

bool isBridgePort(Str sObjName)
{
    return isBelow(sObjName, childPath(bridgeOfPort(sObjName), "Port"));
}

Path bridgeOfPort(Str sPortObjName)
{
    return dotted(childPath(kBridgeTable, instanceOf(sPortObjName, kBridgeTable)));
}

Value sl_getLANIfaceName(Str sBridgeName, const InHand& xInHand)
{
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return {};
    const DbList xNamed = search(kBridgeTable, {dm::Bridge::X_KORVEN_COM_Name, sBridgeName});
    if (!xNamed)
        return {};
    const DbList xBridge = readSubtree(sl_getObjName(xNamed, Oid::Bridge));
    if (!xBridge)
        return {};
    sl_updateConfig(xInHand.xReply, xBridge);

    const int nCount = xBridge.number(dm::Bridge::PortNumberOfEntries);
    if (!isUsableCount(nCount)) {
        SL_LOG(ERROR, "Invalid value of Bridge port count [%d]\n", nCount);
        return {};
    }
    const Object xOwnPort = xBridge.first(Oid::BridgePort);
    if (!xOwnPort[dm::BridgePort::Name].startsWith(kLanIfname)) {
        SL_LOG(ERROR, "Bridge Entry for Default LAN not found in DataBase\n");
        return {};
    }

    Value sIfnames;
    for (Object xPort : xBridge.all(Oid::BridgePort, nCount)) {
        if (xPort.node() != xOwnPort.node() && belongsInBridge(xPort, xHardware))
            appendName(sIfnames, xPort[dm::BridgePort::Name], " ");
    }
    SL_LOG(DEBUG, "BR Ifnames:|%s|\n", sIfnames.c_str());
    return sIfnames;
}

Value sl_getBridgeMembers(Str sBridgeIfname)
{
    const DbList xBridges =
        search(kBridgeTable, dm::Bridge::X_KORVEN_COM_Name, dm::Bridge::X_KORVEN_COM_BridgeMembers);
    const Object xBridge = xBridges.find(dm::Bridge::X_KORVEN_COM_Name, sBridgeIfname);
    const Str sMembers = xBridge[dm::Bridge::X_KORVEN_COM_BridgeMembers];
    if (xBridge)
        SL_LOG(DEBUG, "Members of Bridge %s: %s\n", sBridgeIfname.c_str(), sMembers.c_str());
    else if (xBridges)
        SL_LOG(ERROR, "Bridge Interface %s not found in DB.\n", sBridgeIfname.c_str());
    return sMembers;
}

Value sl_getBridgeName(Str sMemberIfname)
{
    const DbList xBridges = search("Device.Bridging.Bridge", dm::Bridge::X_KORVEN_COM_BridgeMembers,
                                   dm::Bridge::X_KORVEN_COM_Name);
    for (Object xBridge : xBridges.all(Oid::Bridge)) {
        if (hasName(xBridge[dm::Bridge::X_KORVEN_COM_BridgeMembers], sMemberIfname))
            return xBridge[dm::Bridge::X_KORVEN_COM_Name];
    }
    if (xBridges)
        SL_LOG(CRITICAL, "%s is not found under any bridge\n", sMemberIfname.c_str());
    return {};
}

int sl_isBridged(Str sIfname)
{
    const DbList xPorts = search("Device.Bridging.Bridge.*.Port", {dm::BridgePort::Name, sIfname});
    const Object xPort = xPorts.first(Oid::BridgePort);
    if (!xPort) {
        SL_LOG(DEBUG, "Interface %s not found under Bridge\n", sIfname.c_str());
        return -1;
    }
    SL_LOG(DEBUG, "Interface %s is found under Bridge[%s]\n", sIfname.c_str(), xPort.name().c_str());
    return 0;
}
