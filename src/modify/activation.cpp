#include "modify/activation.h"

#include "common/address.h"
#include "common/commands.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/results.h"
#include "common/upper_layers.h"
#include "connection/announcements.h"
#include "connection/bridge_ports.h"
#include "modify/wan.h"

namespace {

const char* shownValue(Param xParam)
{
    const bool bSecret = xParam.is(dm::PppInterface::Password) || xParam.is(dm::Rip::X_TAVIK_KeyString) ||
                         xParam.name().contains("Password") || xParam.name() == "PIN";
    return bSecret ? "******" : xParam.value().c_str();
}

bool sl_checkDiff(Object xObj)
{
    const DbList xList = readSubtree(xObj.name());
    const Object xStored = xList.first(xObj.oid());
    bool bDiffers = false;
    for (Param xNew : xObj.params()) {
        const Param xOld = xStored.params().find(xNew.id());
        if (xOld && xOld.value() != xNew.value()) {
            SL_LOG(DEBUG, "Value of %s%s is modified [Old:%s New:%s] requesting NEED_ACTIVATE\n",
                   xObj.name().c_str(), xNew.name().c_str(), shownValue(xOld), shownValue(xNew));
            bDiffers = true;
        }
    }
    return bDiffers;
}

// Each path once, so that its connection is rebuilt once.
void collectChange(Object xObj, Objects xModified, Caller xCaller = {})
{
    Object xSame;
    for (Object xKnown : xModified) {
        SL_LOG_FOR(xCaller, DEBUG, "pxObjList->sObjName:|%s| xTempModObjList->sObjName:|%s|\n",
                   xObj.name().c_str(), xKnown.name().c_str());
        if (samePath(xKnown.name(), xObj.name())) {
            xSame = xKnown;
            break;
        }
    }
    SL_LOG_FOR(xCaller, DEBUG, "bMathced: %d\n", static_cast<bool>(xSame));
    if (!xSame) {
        xModified.appendCopy(xObj);
        return;
    }
    for (Param xParam : xObj.params())
        sl_addParam(xSame, xParam.name(), xParam.value());
}

// A user's static route belongs to no connection.
Path interfaceOfForwarding(Object xEntry)
{
    const DbList xList = readSubtree(xEntry.name());
    const Object xStored = xList.first(xEntry.oid());
    if (xEntry.oid() == Oid::Ipv4Forwarding && isStaticRoute(xStored))
        return {};
    return dotted(xStored.params()["Interface"]);
}

// 0 when the object leads up to an IP interface; sUpper may also come back as a PPP interface.
int sl_getWANObjectName(Object xObj, Path& sUpper)
{
    switch (xObj.oid()) {
    case Oid::Vlan:
        sUpper = sl_getMapObjFromEthVLANTermination(xObj.name());
        break;
    case Oid::EthLink:
        sUpper = sl_getMapObjFromEthLink(xObj.name());
        break;
    case Oid::BridgePort:
        sUpper = sl_getMapObjFromBridgePort(xObj.name());
        break;
    default:
        sUpper = interfaceOfForwarding(xObj);
    }
    if (isBelow(sUpper, kIpLayer.psTable))
        return 0;
    SL_LOG(ERROR, "Unknown type of connection [IP/PPP]\n");
    return -1;
}

Path connectionAbove(Object xObj, Caller xCaller = {})
{
    Path sUpper;
    if (sl_getWANObjectName(xObj, sUpper) == 0)
        return sUpper;
    SL_LOG_FOR(xCaller, ERROR, "Mapping WAN Object Name not found for %s\n", xObj.name().c_str());
    return isPppInterface(sUpper) ? sUpper : Path();
}

void announceIpv6Route(Object xEntry, Str sMappingObjName)
{
    const DbList xInterface = readSubtree(sMappingObjName);
    const Value sPrefix = xInterface.value(dm::Ipv6Address::Prefix);
    if (xInterface.value(dm::Ipv4Address::AddressingType) != kAddrTypeStatic || !sl_validateIPv6Addr(sPrefix))
        return;
    const Value sNextHop = readSubtree(xEntry.name()).value(dm::Ipv6Forwarding::NextHop);
    sl_sendNewPrefixNotification(xInterface.value(dm::IpInterface::Name), sPrefix,
                                 sl_validateIPv6Addr(sNextHop) ? sNextHop.c_str() : "");
}

int rebuildOnLink(const Activation& xActivation, Object xLink, Caller xCaller = {})
{
    Value sName;
    if (readValue(xLink.name(), xLink.oid() == Oid::AtmLink ? dm::AtmLink::Name : dm::PtmLink::Name, sName,
                  xCaller) != 0)
        return -1;
    if (sName.empty()) {
        SL_LOG_FOR(xCaller, DEBUG, "No physical interface present for %s\n", xLink.name().c_str());
        return 0;
    }
    SL_LOG_FOR(xCaller, DEBUG, "Trying to identify and modify WAN Connections on %s\n", sName.c_str());
    sl_activateStateConnIdnetifyMod(xActivation, sName);
    return 0;
}

// A connection that fails to come back does not keep the others from being rebuilt.
void sl_ProcessActivateModReq(Objects xModified, xSlRequest& xRequest, const InHand& xInHand)
{
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return;
    const Path sDefWANObjName = activateDefaultGateway(xRequest.pxObjList);
    const InHand xRebuilding = xInHand.withGroups(xHardware);
    const Activation xActivation = {xRequest, xRebuilding, sDefWANObjName};

    for (Object xObj : xModified) {
        switch (xObj.oid()) {
        case Oid::IpInterface:
        case Oid::PppInterface:
            sl_activateStateConnMod(xActivation, xObj.path(), xObj.oid() == Oid::PppInterface);
            break;
        case Oid::EthLink:
        case Oid::Vlan:
        case Oid::Ipv4Forwarding:
        case Oid::BridgePort:
            if (const Path sUpper = connectionAbove(xObj); !sUpper.empty())
                sl_activateStateConnMod(xActivation, sUpper, isPppInterface(sUpper));
            break;
        case Oid::Ipv6Forwarding:
            if (const Path sUpper = connectionAbove(xObj); !sUpper.empty())
                announceIpv6Route(xObj, sUpper);
            break;
        case Oid::AtmLink:
        case Oid::PtmLink:
            if (rebuildOnLink(xActivation, xObj) != 0)
                return;
            break;
        default:
            break;
        }
    }
    sl_reloadNetwork();
}

// 0 when an object with this id lay on the deleted one, and was detached from it.
int sl_checkForUpperLayer(const InHand& xInHand, Str sDeleted, Oid eUpper)
{
    const Path sUpper = sl_findUpperLayerMapping(sDeleted, eUpper);
    if (sUpper.empty())
        return -1;
    SL_LOG(DEBUG, "Removing %s from %s.LowerLayer\n", sDeleted.c_str(), sUpper.c_str());
    Reply(xInHand.xReply).modify(sUpper).set("LowerLayers", "");
    return 0;
}

void sl_ProcessActivateDelReq(Object xDeleted, const InHand& xInHand)
{
    // What can lie on what, in the order in which it is looked for.
    static constexpr struct {
        Oid eDeleted;
        Oid eUpper;
        const char* psUpper;
    } kLayers[] = {
        {Oid::PppInterface, Oid::IpInterface, "IP"},
        {Oid::EthLink, Oid::Vlan, "VLANTermination"},
        {Oid::EthLink, Oid::IpInterface, "IP"},
        {Oid::EthLink, Oid::PppInterface, "PPP"},
        {Oid::Vlan, Oid::IpInterface, "IP"},
        {Oid::Vlan, Oid::PppInterface, "PPP"},
        {Oid::BridgePort, Oid::Vlan, "VLANTermination"},
    };
    for (const auto& xLayer : kLayers) {
        if (xLayer.eDeleted != xDeleted.oid())
            continue;
        if (sl_checkForUpperLayer(xInHand, xDeleted.name(), xLayer.eUpper) == 0)
            return;
        SL_LOG(DEBUG, "No %s Object having %s as LowerLayer\n", xLayer.psUpper, xDeleted.name().c_str());
    }

    // An activation answers 0 whatever its steps did, since the server's values are stored already; a
    // link left on a deleted port can only be told in the log.
    int nRet = 0;
    if (xDeleted.oid() == Oid::BridgePort)
        nRet = takeWanOutOfBridge(xInHand, xDeleted.name());
    else if (xDeleted.oid() == Oid::Bridge)
        nRet = takeLinksOffBridge(xInHand, xDeleted.name());
    if (nRet != 0)
        SL_LOG(ERROR, "Links on %s are not taken off it\n", xDeleted.name().c_str());
}

} // namespace

int detectChanges(Objects xObjects)
{
    bool bChanged = false;
    for (Object xObj : xObjects) {
        if (xObj.has(OBJ_ADD)) {
            xObj.setOperation(OBJ_MODIFY);
        } else if (sl_checkDiff(xObj)) {
            xObj.setOperation(xObj.operation() | NEED_ACTIVATE);
            bChanged = true;
        } else if (!bChanged) {
            SL_LOG(DEBUG, "No Change found in %s\n", xObj.name().c_str());
        }
    }
    return bChanged ? kActivationNeeded : 0;
}

void sl_ProcessActivateReq(xSlRequest& xRequest)
{
    // Copies, because the rebuilds append to the request's own list.
    const ObjectList xModified = ObjectList::create();
    const ObjectList xDeleted = xModified ? ObjectList::create() : ObjectList();
    if (!xDeleted)
        return;
    for (Object xObj : Objects(xRequest.pxObjList)) {
        if (xObj.has(OBJ_MODIFY))
            collectChange(xObj, xModified);
        else if (xObj.has(OBJ_DEL))
            xDeleted.appendCopy(xObj);
    }

    // The stored values are the server's already, so there are no changes to lay over them.
    const InHand xInHand = {.xReply = xRequest.pxObjList};
    sl_ProcessActivateModReq(xModified, xRequest, xInHand);
    for (Object xObj : xDeleted)
        sl_ProcessActivateDelReq(xObj, xInHand);
    passDefaultOfStoredDelete(xRequest);
}
