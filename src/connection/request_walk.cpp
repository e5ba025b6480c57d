#include "connection/request_walk.h"

#include "common/hardware.h"
#include "common/path.h"
#include "connection/atm.h"

namespace {

bool addsAtmLink(Objects xRequest, Caller xCaller = {})
{
    if (!xRequest.all(Oid::AtmLink).having(OBJ_ADD))
        return false;
    SL_LOG_FOR(xCaller, DEBUG, "New ATM Auto WAN Creation");
    return true;
}

// The host will number the new link after the last one, whose instance number is thus the new index.
int nextNasId(Objects xAtm, Caller xCaller = {})
{
    const int nCount = xAtm.number(dm::Atm::LinkNumberOfEntries);
    SL_LOG_FOR(xCaller, DEBUG, "ATM Link Number of Entries:%d", nCount);
    if (nCount == 0) {
        SL_LOG_FOR(xCaller, DEBUG, "No ATM Link Is Present");
        return 0;
    }
    if (!isUsableCount(nCount))
        return kNasIdFromName;

    const Path sLast = sl_getObjName(xAtm, Oid::AtmLink, nCount);
    SL_LOG_FOR(xCaller, DEBUG, "ATM Object Name:%s", sLast.c_str());
    const int nNasId = instanceNumber(sLast, "Device.ATM.Link.");
    if (!sl_isATMWAN(sLast))
        SL_LOG_FOR(xCaller, ERROR, "Invaild ATM Link Name: %s", sLast.c_str());
    else if (nNasId < 0)
        SL_LOG_FOR(xCaller, ERROR, "Error in getting ATM Link index");
    else
        SL_LOG_FOR(xCaller, DEBUG, "Nas Id:%u", static_cast<unsigned>(nNasId));
    return nNasId;
}

int takeRequestedLink(const Walk& xWalk, int nNasId, RequestedL1Info& xL1, Value& sL1ObjectName)
{
    if (xWalk.refuses(xWalk.xRequest, dm::AtmLink::Enable, xL1.sL1MappingObjName))
        return -1;
    xL1.nMissingNasId = nNasId;
    sl_verifyCreateATMIface(xWalk.xRequest, 1, xL1.sBaseIface, nNasId, AtmAction::Verify);
    sL1ObjectName = xWalk.xRequest.value(dm::AtmLink::LowerLayers);
    return 0;
}

int takeDslLink(const Walk& xWalk, const DslLinkIds& xIds, bool bOwnSL, RequestedL1Info& xL1,
                Value& sL1ObjectName)
{
    const bool bAtm = sl_isATMWAN(xL1.sL1MappingObjName);
    if (bAtm && bOwnSL && addsAtmLink(xWalk.xRequest, xWalk.xCaller)) {
        const DbList xAtm = readSubtree("Device.ATM.", xWalk.xCaller);
        return xAtm ? takeRequestedLink(xWalk, nextNasId(xAtm, xWalk.xCaller), xL1, sL1ObjectName) : -1;
    }

    const DbList xLink = readSubtree(xL1.sL1MappingObjName, xWalk.xCaller);
    if (!xLink)
        return -1;
    xL1.sBaseIface = xLink.value(xIds.xName);
    if (bAtm)
        SL_LOG_FOR(xWalk.xCaller, DEBUG, "ATM Link Name:|%s|", xL1.sBaseIface.c_str());
    if (bAtm && !isAtmIfname(xL1.sBaseIface)) {
        SL_LOG_FOR(xWalk.xCaller, DEBUG, "New ATM Cretion Request");
        return takeRequestedLink(xWalk, kNasIdFromName, xL1, sL1ObjectName);
    }
    sL1ObjectName = xLink.value(xIds.xLowerLayers);
    return xWalk.refuses(xLink, xIds.xEnable, xL1.sL1MappingObjName) ? -1 : 0;
}

} // namespace

int sl_getConnInfoFromTolvdConfig(const InHand& xInHand, const WanOrigin& xOrigin, Str sLowerLayer,
                                  WalkMode uOper, RequestedL1Info& xL1)
{
    const Walk xWalk = {.uOper = uOper, .xRequest = xInHand.xChanges, .xCaller = Caller()};
    if (xWalk.toL1Object(sLowerLayer, xInHand, xL1) != 0)
        return -1;

    const Str sMapping = xL1.sL1MappingObjName;
    const DslLinkIds* pxDsl = dslLinkIdsOf(sMapping);
    Value sL1ObjectName;
    const int nRet = pxDsl != nullptr
                         ? takeDslLink(xWalk, *pxDsl, xOrigin.bOwnSL, xL1, sL1ObjectName)
                         : sl_getNonDslL1Ifname(sMapping, xInHand, sL1ObjectName, xL1.sBaseIface);
    if (nRet != 0)
        return nRet;

    SL_LOG(DEBUG, "sL1MappingObjName:%s sL1ObjectName:%s", sMapping.c_str(), sL1ObjectName.c_str());
    sl_CheckMACVLANSupport(sL1ObjectName, sMapping, xInHand, xL1.bMACVLAN);
    xWalk.trace(xL1);
    return 0;
}

int createMissingNas(Objects xRequest, RequestedL1Info& xL1)
{
    if (!xL1.nMissingNasId || !isAtmIfname(xL1.sBaseIface))
        return 0;
    return sl_verifyCreateATMIface(xRequest, 1, xL1.sBaseIface, *xL1.nMissingNasId, AtmAction::Create);
}

bool isAtmIfname(Str sName)
{
    return sName.startsWith("nas") || sName == "atm";
}
