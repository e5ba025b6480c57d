#include "modify/wan.h"

#include "common/address.h"
#include "common/commands.h"
#include "common/path.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "connection/default_route.h"
#include "connection/ipv6_length.h"
#include "modify/ppp_switch_off.h"
#include "modify/section_rewrite.h"

namespace {

constexpr ParamId kDefaultGateway = dm::IpInterface::X_KORVEN_COM_DefaultGateway;

int changeUlaPrefix(Object xIp, Caller xCaller = {})
{
    for (Param xParam : xIp.params()) {
        if (!xParam.is(dm::Ip::ULAPrefix))
            continue;
        SL_LOG_FOR(xCaller, DEBUG, "IPV6:: Modified ULA Value:%s", xParam.value().c_str());
        const Value sIp6addr = sectionIp6addr(xParam.value(), Ipv6From::Ula, xCaller);
        if (sIp6addr.empty() || commitOption(kLanSection, "ip6addr", sIp6addr, xCaller) != 0)
            return -1;
        sl_reloadNetwork();
    }
    return 0;
}

// The last interface that asks for the default route, if any. Every other value becomes "false".
Object settleDefaultGateway(Objects xObjects)
{
    Object xChosen;
    for (Object xInterface : xObjects.all(Oid::IpInterface)) {
        if (asksForDefaultRoute(xInterface))
            xChosen = xInterface;
    }
    for (Object xInterface : xObjects.all(Oid::IpInterface)) {
        for (Param xParam : xInterface.params()) {
            if (xParam.is(kDefaultGateway))
                xParam.setValue(samePath(xInterface.name(), xChosen.name()) ? "true" : "false");
        }
    }
    return xChosen;
}

// Whether the request says anything about this interface having the default route.
bool speaksFor(Objects xObjects, Str sObjName)
{
    return static_cast<bool>(xObjects.all(Oid::IpInterface).at(sObjName).find(kDefaultGateway));
}

int assignDefaultGateway(Objects xObjects, const Wan& xOld, Caller xCaller = {})
{
    Wan xNew;
    const Object xChosen = settleDefaultGateway(xObjects);
    if (xChosen && describeWan(xChosen.path(), xNew, xCaller) != 0)
        return -1;
    SL_LOG_FOR(xCaller, DEBUG, "bDefWANChange:%d New Default WAN Obj: %s", static_cast<bool>(xNew),
               xNew.sObjName.c_str());

    // Only a WAN connection can take the route, and only the interface that has it can give it up.
    if (xNew && xNew.sUCISection.empty())
        return -1;
    if (!xNew && !speaksFor(xObjects, xOld.sObjName))
        return 0;
    if (samePath(xOld.sObjName, xNew.sObjName)) {
        SL_LOG_FOR(xCaller, DEBUG, "TAVIK : skip same obj (%s)", xNew.sObjName.c_str());
        return handOverDefault({.xReply = xObjects}, {}, xNew, xCaller);
    }

    Reply xReply(xObjects, xCaller);
    if (xNew)
        answerDefaultMove(xReply, xOld, {});
    return xReply.failed() ? -1 : moveDefaultRoute({.xReply = xObjects}, xOld, xNew, xCaller);
}

// Once a request is stored, the database tells who had the route only if the request left that interface
// alone. Otherwise the metric does.
Wan findFormerDefault(Objects xObjects)
{
    const DbList xInterfaces = search(kIpLayer.psTable, kDefaultGateway);
    for (Object xInterface : xInterfaces) {
        const bool bChanged = speaksFor(xObjects, xInterface.name());
        Wan xWan;
        if ((!bChanged && xInterface[kDefaultGateway] != "true") || describeWan(xInterface.path(), xWan) != 0)
            continue;
        if (!bChanged || UciSection(xWan.sUCISection).get("metric") == decimal(kDefaultWanMetric))
            return xWan;
    }
    return {};
}

} // namespace

bool carriesDefaultGateway(Objects xObjects)
{
    for (Object xInterface : xObjects.all(Oid::IpInterface)) {
        if (xInterface.find(kDefaultGateway))
            return true;
    }
    return false;
}

Path activateDefaultGateway(Objects xObjects)
{
    if (!carriesDefaultGateway(xObjects))
        return lookUpDefaultWan();

    // It is too late to refuse an interface that is no WAN connection, so its value is taken back.
    for (Object xInterface : xObjects.all(Oid::IpInterface)) {
        Wan xWan;
        if (asksForDefaultRoute(xInterface) && describeWan(xInterface.path(), xWan) == 0 &&
            xWan.sUCISection.empty())
            xInterface.find(kDefaultGateway).setValue("false");
    }

    const Wan xOld = findFormerDefault(xObjects);
    // An activation answers 0 whatever comes of it, since the server's values are already stored; the
    // connections below are rebuilt with the default that the request settled on.
    if (assignDefaultGateway(xObjects, xOld) != 0)
        SL_LOG(ERROR, "the default route is not moved as the request asks\n");
    if (const Object xNew = xObjects.find(kDefaultGateway, "true"))
        return xNew.path();
    return speaksFor(xObjects, xOld.sObjName) ? Path() : xOld.sObjName;
}

int sl_wanMod(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    Path sMappingObjName;
    for (Object xObj : xObjects) {
        SL_LOG(DEBUG, "Modify Object Name:%s", xObj.name().c_str());
        if (xObj.oid() == Oid::Ip)
            return changeUlaPrefix(xObj);
        if (xObj.oid() == Oid::IpInterface && carriesDefaultGateway(xObjects)) {
            Wan xOld;
            return findDefaultWan(xOld) == 0 ? assignDefaultGateway(xObjects, xOld) : -1;
        }
        if (hasInvalidIpv6Address(xObj) || findConnectionOf(xObj, sMappingObjName) != 0)
            return -1;
    }
    SL_LOG(DEBUG, "Mapping Object Name:%s", sMappingObjName.c_str());
    if (sMappingObjName.empty())
        return 0;
    ChangedConnection xConn(xObjects, sMappingObjName);
    if (const int nRet = xConn.locate(); nRet != 0)
        return nRet;
    return xConn.bOff ? switchOffPpp(xRequest, xConn) : rewriteConnection(xRequest, xConn);
}
