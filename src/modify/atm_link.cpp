#include "modify/atm_link.h"

#include "common/bridge_lookup.h"
#include "common/error_object.h"
#include "common/path.h"
#include "common/results.h"
#include "common/upper_layers.h"
#include "connection/atm.h"

namespace {

// A link that cannot be checked counts as being in use.
bool isUsedBy(const UpperLayer& xLayer, Str sATMObjName, Str sExcept, Caller xCaller = {})
{
    const auto sUser = findUserOf(sATMObjName, xLayer, sExcept, xCaller);
    if (sUser && !sUser->empty())
        SL_LOG_FOR(xCaller, ERROR, "Connection exists on %s [%s] !!!\n", sATMObjName.c_str(), sUser->c_str());
    return !sUser || !sUser->empty();
}

// A port goes with the connection whose Ethernet link lies on it. Beyond the primary bridge a port counts
// only with such a link.
bool sl_checkBridgedATMWANConn(Str sATMObjName, Str sOwnEthLink)
{
    Value sOwnPort;
    if (!sOwnEthLink.empty() && readValue(sOwnEthLink, dm::EthLink::LowerLayers, sOwnPort) != 0)
        return true;
    if (isUsedBy(kPrimaryBridgePorts, sATMObjName, sOwnPort))
        return true;

    const DbList xPorts = search(kAllBridgePorts, dm::BridgePort::LowerLayers);
    for (Object xPort : xPorts) {
        if (samePath(xPort[dm::BridgePort::LowerLayers], sATMObjName) &&
            isUsedBy(kEthLinkLayer, xPort.name(), sOwnEthLink))
            return true;
    }
    return !xPorts;
}

bool sl_checkNonBridgedATMWANConn(Str sATMObjName, Str sOwnEthLink)
{
    return isUsedBy(kEthLinkLayer, sATMObjName, sOwnEthLink);
}

} // namespace

int checkAtmDel(xSlRequest& xRequest, Object xLink)
{
    const Objects xObjects = xRequest.pxObjList;
    const Path sATMObjName = xLink.path();
    const Path sEthLinkObjName = sl_getObjName(xObjects, Oid::EthLink);
    SL_LOG(DEBUG, "sATMObjName:|%s| sBridgeObjName:|%s| sEthLinkObjName:|%s|\n", sATMObjName.c_str(),
           sl_getObjName(xObjects, Oid::Vlan).c_str(), sEthLinkObjName.c_str());
    if (sl_checkBridgedATMWANConn(sATMObjName, sEthLinkObjName) ||
        sl_checkNonBridgedATMWANConn(sATMObjName, sEthLinkObjName))
        return sl_WANPrepareErrorObj(xRequest, sATMObjName, {kRefusedAtmLinkInUse});
    return 0;
}

int sl_atmDel(xSlRequest& xRequest, Object xLink)
{
    if (const int nRet = checkAtmDel(xRequest, xLink); nRet != 0)
        return nRet;
    const DbList xStored = readSubtree(xLink.path());
    if (!xStored)
        return -1;
    const Value sLinkType = xStored.value(dm::AtmLink::LinkType);
    SL_LOG(DEBUG, "ATM LinkType:%s\n", sLinkType.c_str());
    if (sLinkType == "PPPoA")
        return 0;
    const Value sName = xStored.value(dm::AtmLink::Name);
    SL_LOG(DEBUG, "ATM Interface name:|%s|\n", sName.c_str());
    if (!sName.startsWith("nas"))
        return 0;

    const Path sIndex = Tokens(sName, "nas")[0];
    if (sIndex.empty()) {
        SL_LOG(ERROR, "Error getting nas index\n");
        return 0;
    }
    const auto unNasId = static_cast<uint16_t>(toInt(sIndex));
    SL_LOG(DEBUG, "Nas Id:%u\n", unNasId);
    return sl_removeATMInterfaces(unNasId);
}
