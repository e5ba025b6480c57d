#include "modify/modify.h"

#include <initializer_list>
#include <optional>

#include "common/connection_objects.h"
#include "common/error_object.h"
#include "common/in_hand.h"
#include "common/path.h"
#include "common/reply.h"
#include "connection/bridge_ports.h"
#include "extensions/mac_clone.h"
#include "extensions/multi_bridge.h"
#include "extensions/rip.h"
#include "extensions/static_routes.h"
#include "modify/activation.h"
#include "modify/atm_link.h"
#include "modify/bridges.h"
#include "modify/section_rewrite.h"
#include "modify/value_check.h"
#include "modify/vlans.h"
#include "modify/wan.h"
#include "network_dns/dns_relay.h"

namespace {

// Empty while no handler has ended the request.
using Outcome = std::optional<int>;

// The management server asks twice: first whether anything differs, then, once that is stored, to act on it.
int serveManagementServer(xSlRequest& xRequest, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "Request form DevM ...\n");
    if ((xRequest.unOps | SL_OP_MODIFY) == SL_OP_MODIFY) {
        SL_LOG_FOR(xCaller, DEBUG, "Prcessing DevM requests ...\n");
        return detectChanges(xRequest.pxObjList);
    }
    if ((xRequest.unOps & SL_OP_MODIFY) != 0 && (xRequest.unOps & SL_OP_ACTIVATE) != 0) {
        SL_LOG_FOR(xCaller, DEBUG, "Prcessing DevM Activate requests ...\n");
        sl_ProcessActivateReq(xRequest);
    }
    return 0;
}

// The handlers tear down one of a kind, while the host would forget them all.
bool deletesTwoOfAKind(Objects xObjects)
{
    for (const Oid eOid : {Oid::IpInterface, Oid::Vlan, Oid::AtmLink, Oid::Bridge}) {
        const Object xFirst = xObjects.all(eOid).having(OBJ_DEL);
        for (Object xObj : xObjects.all(eOid)) {
            if (xObj.has(OBJ_DEL) && xObj.path() != xFirst.path()) {
                SL_LOG(ERROR, "Cannot delete both %s and %s in one request\n", xFirst.name().c_str(),
                       xObj.name().c_str());
                return true;
            }
        }
    }
    return false;
}

// A bridge's object is served before all others, wherever it stands.
bool decidesFirst(Object xObj)
{
    return xObj.oid() == Oid::Bridge && xObj.has(OBJ_ADD | OBJ_DEL | OBJ_MODIFY);
}

// Whether the object's handler serves the request once the walk reaches it, with the operation that the DNS
// pass, which runs before the walk, leaves it.
bool decides(Object xObj)
{
    const Oid eOid = xObj.oid();
    const uint32_t unOper = dns_operationAfterModify(xObj);
    if ((unOper & OBJ_ADD) != 0 &&
        (eOid == Oid::IpInterface || eOid == Oid::Vlan || eOid == Oid::Ipv4Forwarding))
        return true;
    if ((unOper & OBJ_DEL) != 0 || eOid == Oid::MultiBridge || eOid == Oid::MultiBridgeEntry ||
        eOid == Oid::MacClone)
        return true;
    // These come along with the object above them.
    return (unOper & OBJ_MODIFY) != 0 && eOid != Oid::AtmQos && eOid != Oid::Pppoe;
}

// The object whose handler serves the request; the others' objects are only stored.
Object findDecider(Objects xObjects)
{
    for (Object xObj : xObjects) {
        if (decidesFirst(xObj))
            return xObj;
    }
    for (Object xObj : xObjects) {
        if (decides(xObj))
            return xObj;
    }
    return Object();
}

int serveBridge(xSlRequest& xRequest, Object xObj, Caller xCaller = {})
{
    if (xObj.has(OBJ_ADD)) {
        SL_LOG_FOR(xCaller, DEBUG, "Adding a new bridge\n");
        return sl_BridgeAdd(xRequest, xObj);
    }
    if (xObj.has(OBJ_DEL)) {
        SL_LOG_FOR(xCaller, DEBUG, "Deleting a bridge\n");
        return sl_BridgeDel(xRequest, xObj);
    }
    SL_LOG_FOR(xCaller, DEBUG, "Modifying a bridge\n");
    return sl_BridgeMod(xRequest, xObj);
}

// Each handler reads its bridge as stored, which an earlier object of the request may have deleted or
// changed.
int checkBridges(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    for (Object xObj : xObjects) {
        if (!decidesFirst(xObj))
            continue;
        if (xObjects.all(Oid::Bridge).at(xObj.name()).node() != xObj.node()) {
            SL_LOG(ERROR, "%s comes twice in one request\n", xObj.name().c_str());
            return -1;
        }
        if (const int nRet = checkBridge(xRequest, xObj); nRet != 0)
            return nRet;
    }
    return 0;
}

// A bridges page moves a port from one bridge to another in one form, and start-up writes a bridge from its
// ports, not from a stored list: so every bridge object is served, in the request's order, as its own request
// would serve it alone. One that would be refused refuses the request before any of them acts.
int serveAllBridges(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    int nBridges = 0;
    for (Object xObj : xObjects)
        nBridges += decidesFirst(xObj) ? 1 : 0;
    // One alone checks itself as it acts.
    if (const int nRet = nBridges > 1 ? checkBridges(xRequest) : 0; nRet != 0)
        return nRet;
    // The answers go to the end of the list, where the walk must not follow them.
    const Object xLast = xObjects.all().last();
    for (Object xObj : xObjects) {
        if (const int nRet = decidesFirst(xObj) ? serveBridge(xRequest, xObj) : 0; nRet != 0)
            return nRet;
        if (xObj.node() == xLast.node())
            break;
    }
    return 0;
}

Outcome serveBridges(xSlRequest& xRequest, Caller xCaller = {})
{
    for (Object xObj : Objects(xRequest.pxObjList)) {
        SL_LOG_FOR(xCaller, DEBUG, "unObjOper: %d\n", xObj.operation());
        if (decidesFirst(xObj))
            return serveAllBridges(xRequest);
    }
    return std::nullopt;
}

// An add of one of these makes its connection or bridge only when its handler serves the request.
bool isMadeByAnAdd(Object xObj)
{
    const Oid eOid = xObj.oid();
    return xObj.has(OBJ_ADD) && (eOid == Oid::IpInterface || eOid == Oid::Vlan || eOid == Oid::Bridge);
}

// Whether an add that serves the request makes xAdd as one of its own: the deciding add, or any bridge's add
// when the bridges decide, since they are served together.
bool isServed(Objects xObjects, Object xDecider, Object xAdd)
{
    const bool bBridges = decidesFirst(xDecider);
    if (bBridges && xAdd.oid() == Oid::Bridge)
        return true;
    for (Object xServing : xObjects) {
        if ((bBridges ? xServing.oid() == Oid::Bridge : xServing.node() == xDecider.node()) &&
            isMadeByAnAdd(xServing) && ConnectionObjects(xObjects, xServing).holds(xAdd.node()))
            return true;
    }
    return false;
}

// The handlers find their objects as the first of their kind, so an add that another object decides would be
// only stored, and nothing would ever make it: not its own handler, nor the next start.
bool leavesAnAddUnserved(Objects xObjects, Object xDecider)
{
    for (Object xObj : xObjects) {
        if (!isMadeByAnAdd(xObj) || isServed(xObjects, xDecider, xObj))
            continue;
        SL_LOG(ERROR, "%s is left unserved beside %s\n", xObj.name().c_str(), xDecider.name().c_str());
        return true;
    }
    return false;
}

// RIP advertises the LAN's routes, so it starts afresh when they may have changed.
int afterRouteChange(int nResult)
{
    TAVIK_sl_RIP_handler(CONTROL_NOTIFY);
    return nResult;
}

int addStaticRoutes(xSlRequest& xRequest, Caller xCaller = {})
{
    const Objects xObjects = xRequest.pxObjList;
    // Beside an IP interface a forwarding entry is that connection's own.
    if (xObjects.first(Oid::IpInterface))
        return 0;
    SL_LOG_FOR(xCaller, DEBUG, "Adding a Static Route\n");

    for (Object xEntry : xObjects.all(Oid::Ipv4Forwarding)) {
        if (const int nRet = checkStaticRoute(xEntry); nRet != 0)
            return sl_WANPrepareErrorObj(xRequest, xEntry.name(), {nRet});
    }
    Reply xReply(xObjects, xCaller);
    for (Object xEntry : xObjects.all(Oid::Ipv4Forwarding)) {
        xReply.extend(xEntry).setWithId(dm::Ipv4Forwarding::StaticRoute, "true");
        xEntry.setOperation(OBJ_MODIFY);
        if (xReply.failed() || sl_configureStaticRouting(xEntry, true) != 0)
            return sl_WANPrepareErrorObj(xRequest, xEntry.name(), {-1});
    }
    return afterRouteChange(0);
}

int checkDeletion(xSlRequest& xRequest, const InHand& /*xInHand*/, Object xObj)
{
    switch (xObj.oid()) {
    case Oid::IpInterface:
        return checkWANDel(xRequest, xObj);
    case Oid::Vlan:
        return checkVLANDel(xRequest, xObj);
    case Oid::AtmLink:
        return checkAtmDel(xRequest, xObj);
    default:
        return 0;
    }
}

int carryOutDeletion(xSlRequest& xRequest, const InHand& xInHand, Object xObj)
{
    switch (xObj.oid()) {
    case Oid::IpInterface:
        return sl_WANDel(xRequest, xObj, false);
    case Oid::Vlan:
        return sl_VLANDel(xRequest, xObj);
    case Oid::AtmLink:
        return sl_atmDel(xRequest, xObj);
    case Oid::Ipv4Forwarding:
        return removeStoredRoute(xObj);
    case Oid::BridgePort:
        return sl_portDel(xRequest, xInHand, xObj);
    default:
        return 0;
    }
}

// The host keeps every object of a refused request, so all refusals come before the first deletion.
// A refusal also frees the objects: the walk must not go on after one.
int deleteObjects(xSlRequest& xRequest, const InHand& xInHand)
{
    for (const auto pfStep : {checkDeletion, carryOutDeletion}) {
        for (Object xObj : Objects(xRequest.pxObjList)) {
            if (const int nRet = xObj.has(OBJ_DEL) ? pfStep(xRequest, xInHand, xObj) : 0; nRet != 0)
                return nRet;
        }
    }
    return afterRouteChange(0);
}

int changeRouter(Object xRouter, Caller xCaller = {})
{
    if (xRouter.params().empty())
        return 0;
    const Param xFirst = *xRouter.params().begin();
    if (!xFirst.is(dm::Router::X_TAVIK_StaticRouteEnable)) {
        SL_LOG_FOR(xCaller, DEBUG, "No support MODIFY Device.Routing.Router.1.%s\n", xFirst.name().c_str());
        return 0;
    }
    return afterRouteChange(
        tavik_sl_StaticRouteModify({}, isTrue(xFirst.value()) ? ROUTES_INSTALL_ALL : ROUTES_REMOVE_ALL));
}

int serveChange(xSlRequest& xRequest, Object xObj)
{
    switch (xObj.oid()) {
    case Oid::Router:
        return changeRouter(xObj);
    case Oid::Ipv4Forwarding:
        return isStaticRouteChange(xObj)
                   ? afterRouteChange(tavik_sl_StaticRouteModify(xRequest.pxObjList, ROUTES_REAPPLY))
                   : -1;
    case Oid::Rip:
        return TAVIK_sl_RIP_handler(CONTROL_MODIFY, xRequest.pxObjList);
    default:
        return sl_wanMod(xRequest);
    }
}

Outcome serveObject(xSlRequest& xRequest, const InHand& xInHand, Object xObj, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "unObjOper: %d\n", xObj.operation());
    if (!decides(xObj))
        return std::nullopt;
    const Objects xObjects = xRequest.pxObjList;
    const Oid eOid = xObj.oid();
    if (xObj.has(OBJ_ADD) && eOid == Oid::IpInterface)
        return sl_WANAdd(xRequest, xInHand, {}, xObj.path());
    if (xObj.has(OBJ_ADD) && eOid == Oid::Vlan)
        return sl_VLANAdd(xRequest, xObj);
    if (xObj.has(OBJ_ADD) && eOid == Oid::Ipv4Forwarding)
        return addStaticRoutes(xRequest);
    if (xObj.has(OBJ_DEL))
        return deleteObjects(xRequest, xInHand);
    if (eOid == Oid::MultiBridge || eOid == Oid::MultiBridgeEntry)
        return tavik_sl_MultiBridge_handler(xObjects);
    if (eOid == Oid::MacClone)
        return TAVIK_sl_MacClone_handler(CONTROL_MODIFY, xObjects);
    return serveChange(xRequest, xObj);
}

// A handler that serves the request leaves its other deletes stored only, and the next start must still find
// a default WAN.
int passDefaultOnAfter(xSlRequest& xRequest, int nResult)
{
    if (nResult == 0)
        passDefaultOfStoredDelete(xRequest);
    return nResult;
}

int serveRequest(xSlRequest& xRequest, const InHand& xInHand)
{
    const Objects xObjects = xRequest.pxObjList;
    if (const Outcome nResult = serveBridges(xRequest))
        return passDefaultOnAfter(xRequest, *nResult);
    if (const int nResult = hasDnsObject(xObjects) ? dns_modify(xRequest) : 0; nResult != 0)
        return nResult;
    for (Object xObj : xObjects) {
        // The deletes' own handler has settled the default. A refusal frees the object.
        const bool bDelete = xObj.has(OBJ_DEL);
        if (const Outcome nResult = serveObject(xRequest, xInHand, xObj))
            return bDelete ? *nResult : passDefaultOnAfter(xRequest, *nResult);
    }
    return 0;
}

int sl_wanModify(xSlRequest& xRequest, const InHand& xInHand)
{
    SL_LOG(DEBUG, "Modification request from:0x%x [TR69:0x%x WEB:0x%x TOLVD:0x%x]\n", xRequest.unFrom, TR69,
           WEB, TOLVD);
    if ((xRequest.unFrom & TR69) != 0)
        return serveManagementServer(xRequest);

    const Objects xObjects = xRequest.pxObjList;
    if (deletesTwoOfAKind(xObjects))
        return -1;
    // The handler that serves the request only stores the others' objects.
    const Object xDecider = findDecider(xObjects);
    if (const int nRet = checkValues(xRequest); nRet != 0)
        return nRet;
    if (leavesAnAddUnserved(xObjects, xDecider))
        return -1;
    const int nResult = serveRequest(xRequest, xInHand);
    // A switch to Static that another handler leaves stored only is written from the database at the next
    // start, which must still have what the lease gave.
    return nResult == 0 ? keepLeaseOfStaticSwitches(xRequest) : nResult;
}

} // namespace

int sl_handleNetworkModify(xSlRequest& xRequest)
{
    // A modification's objects are its changes, and the host takes its answer from the same list.
    const InHand xInHand = {.xReply = xRequest.pxObjList, .xChanges = xRequest.pxObjList};
    const int nRet = sl_wanModify(xRequest, xInHand);
    // The management server's change is stored by the time it is activated, so it cannot be turned down.
    return nRet == 0 && (xRequest.unFrom & TR69) == 0 ? xInHand.xUci.result() : nRet;
}
