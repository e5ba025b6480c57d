#include "common/upper_layers.h"

#include "common/path.h"

namespace {

constexpr UpperLayer kUpperLayers[] = {kIpLayer, kPppLayer, kVlanLayer, kEthLinkLayer};

void traceSource(Str sSrcObjName, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "psSrcObjName:%s\n", sSrcObjName.c_str());
}

} // namespace

std::optional<Path> findUserOf(Str sSrcObjName, const UpperLayer& xLayer, Str sExcept, Caller xCaller)
{
    const DbList xList = search(xLayer.psTable, xLayer.xLowerLayers, {}, xCaller);
    if (!xList)
        return std::nullopt;
    for (Object xUpper : xList) {
        const Str sLowerLayers = xUpper[xLayer.xLowerLayers];
        SL_LOG_FOR(xCaller, DEBUG, "%s LowerLayers:|%s| psL1Object:|%s|\n", xLayer.psTracedAs,
                   dotted(sLowerLayers).c_str(), dotted(sSrcObjName).c_str());
        if (samePath(sLowerLayers, sSrcObjName) && !samePath(xUpper.name(), sExcept)) {
            SL_LOG_FOR(xCaller, DEBUG, "%s.LowerLayer=%s\n", xUpper.name().c_str(), sSrcObjName.c_str());
            return xUpper.path();
        }
    }
    return Path();
}

Path sl_findUpperLayerMapping(Str sSrcObjName, Oid eUpper)
{
    for (const UpperLayer& xLayer : kUpperLayers) {
        if (xLayer.xLowerLayers.eObject == eUpper)
            return findUserOf(sSrcObjName, xLayer).value_or(Path());
    }
    return {};
}

Path sl_findPPPMapping(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    return sl_findUpperLayerMapping(sSrcObjName, Oid::PppInterface);
}

Path sl_findIPMapping(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    return sl_findUpperLayerMapping(sSrcObjName, Oid::IpInterface);
}

Path sl_findVLANMapping(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    const Path sVlan = sl_findUpperLayerMapping(sSrcObjName, Oid::Vlan);
    return sVlan.empty() ? sVlan : sl_getMapObjFromEthVLANTermination(sVlan);
}

Path sl_findEthLinkMapping(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    const Path sLink = sl_findUpperLayerMapping(sSrcObjName, Oid::EthLink);
    return sLink.empty() ? sLink : sl_getMapObjFromEthLink(sLink);
}

Path sl_getMapObjFromEthVLANTermination(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    const Path sPpp = sl_findPPPMapping(sSrcObjName);
    return sPpp.empty() ? sl_findIPMapping(sSrcObjName) : sPpp;
}

Path sl_getMapObjFromEthLink(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    Path sUpper = sl_findVLANMapping(sSrcObjName);
    if (sUpper.empty())
        sUpper = sl_findPPPMapping(sSrcObjName);
    return sUpper.empty() ? sl_findIPMapping(sSrcObjName) : sUpper;
}

Path sl_getMapObjFromBridgePort(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    return sl_findEthLinkMapping(sSrcObjName);
}

Path sl_getMapObjFromIPv4Forwarding(Str sSrcObjName)
{
    traceSource(sSrcObjName);
    return sl_findIPMapping(sSrcObjName);
}

Path sl_getMappingIPObjName(Str sIfname)
{
    const DbList xIp = readSubtree("Device.IP.");
    if (!xIp)
        return {};
    if (const int nCount = xIp.number(dm::Ip::InterfaceNumberOfEntries); !isUsableCount(nCount)) {
        SL_LOG(ERROR, "Improper value of IP InterfaceNumberOfEntries[%d]\n", nCount);
        return {};
    }
    const Object xInterface = ipInterfaces(xIp).find(dm::IpInterface::Name, sIfname);
    if (!xInterface)
        SL_LOG(ERROR, "%s not found in Device.IP. Object !!!!! \n", sIfname.c_str());
    return xInterface.path();
}

ObjectRange ipInterfaces(Objects xIp)
{
    return xIp.all(Oid::IpInterface, xIp.number(dm::Ip::InterfaceNumberOfEntries));
}
