#include "common/lower_layers.h"

#include <initializer_list>

#include "common/hardware.h"
#include "common/path.h"

namespace {

constexpr DslLinkIds kAtmLink = {dm::AtmLink::Enable, dm::AtmLink::Name, dm::AtmLink::LowerLayers};
constexpr DslLinkIds kPtmLink = {dm::PtmLink::Enable, dm::PtmLink::Name, dm::PtmLink::LowerLayers};

// A position in a chain, moved down one layer at a time.
class Descent {
public:
    Descent(const Walk& xWalk, Str sStart) : m_xWalk(xWalk), m_sCurrent(sStart) {}

    Str current() const { return m_sCurrent; }
    // A value of the object that the last step left.
    Value left(ParamId xId) const { return source().value(xId); }

    bool step(ParamId xEnable, ParamId xLowerLayers)
    {
        if (!m_xWalk.xRequest) {
            m_xStored = readSubtree(m_sCurrent, m_xWalk.xCaller);
            if (!m_xStored)
                return false;
        }
        if (m_xWalk.refuses(source(), xEnable, m_sCurrent))
            return false;
        const Value sLowerLayers = left(xLowerLayers);
        SL_LOG_FOR(m_xWalk.xCaller, DEBUG, "%s Object LowerLayer:%s\n", m_sCurrent.c_str(),
                   sLowerLayers.c_str());
        m_sCurrent = sLowerLayers;
        return true;
    }

private:
    Objects source() const { return m_xWalk.xRequest ? m_xWalk.xRequest : Objects(m_xStored); }

    const Walk& m_xWalk;
    Path m_sCurrent;
    DbList m_xStored;
};

bool descend(const Walk& xWalk, Str sLowerLayer, ConnL1Info& xL1)
{
    Descent xAt(xWalk, sLowerLayer);
    if (isPppInterface(xAt.current()) && !xAt.step(dm::PppInterface::Enable, dm::PppInterface::LowerLayers))
        return false;

    const bool bVLAN = isVlanTermination(xAt.current());
    // A stored VLAN counts even when it turns out to be disabled; a requested one does not.
    if (!xWalk.xRequest)
        xL1.bVLAN = bVLAN;
    xL1.sVlanObjName = bVLAN ? xAt.current() : "";
    if (bVLAN && !xAt.step(dm::Vlan::Enable, dm::Vlan::LowerLayers))
        return false;
    xL1.bVLAN = bVLAN;
    xL1.nVLANId = bVLAN ? toInt(xAt.left(dm::Vlan::VLANID)) : -1;

    xL1.sEthLinkObjName = xAt.current();
    if (!xAt.step(dm::EthLink::Enable, dm::EthLink::LowerLayers))
        return false;
    xL1.sEthLinkIfname = xAt.left(dm::EthLink::Name);

    if (isBelow(xAt.current(), "Device.Bridging.Bridge")) {
        if (xWalk.bStopAtWholeBridge && !xAt.current().contains("Port")) {
            xL1.sL1MappingObjName = ",";
            return true;
        }
        xL1.sPortObjName = xAt.current();
        if (!xAt.step(dm::BridgePort::Enable, dm::BridgePort::LowerLayers))
            return false;
    }
    xL1.sL1MappingObjName = xAt.current();
    return true;
}

int walkStoredChain(const Walk& xWalk, Str sLowerLayer, const InHand& xInHand, ConnL1Info& xL1)
{
    // One read serves the three lookups below.
    const NwHardware xHardware(xInHand, xWalk.xCaller);
    const InHand xRead = {.xGroups = xHardware};
    if (!xHardware || xWalk.toL1Object(sLowerLayer, xRead, xL1) != 0)
        return -1;

    const Str sMapping = xL1.sL1MappingObjName;
    Value sL1ObjectName;
    const int nRet = dslLinkIdsOf(sMapping) != nullptr
                         ? sl_getDslL1Ifname(sMapping, xWalk.uOper, sL1ObjectName, xL1.sBaseIface)
                         : sl_getNonDslL1Ifname(sMapping, xRead, sL1ObjectName, xL1.sBaseIface);
    if (nRet != 0)
        return nRet;
    // Where no group has a say, the connection stays on the device that it has.
    xL1.bMACVLAN = isMacvlanName(xL1.sEthLinkIfname);
    if (!sL1ObjectName.empty())
        sl_CheckMACVLANSupport(sL1ObjectName, sMapping, xRead, xL1.bMACVLAN);
    xWalk.trace(xL1);
    return 0;
}

} // namespace

bool Walk::refuses(Objects xList, ParamId xEnable, Str sObjName) const
{
    if (uOper == NON_CHECKING || !isFalse(xList.value(xEnable)))
        return false;
    SL_LOG_FOR(xCaller, CRITICAL, "Object %s is disabled\n", sObjName.c_str());
    return true;
}

int Walk::toL1Object(Str sLowerLayer, const InHand& xInHand, ConnL1Info& xL1) const
{
    if (!descend(*this, sLowerLayer, xL1))
        return -1;
    if (uOper != NON_CHECKING && sl_isL1Enabled(xL1.sL1MappingObjName, xInHand, xL1.bL1LinkEnabled) != 0) {
        SL_LOG_FOR(xCaller, INFO, "WAN Mode with L1 Object %s is disabled\n", xL1.sL1MappingObjName.c_str());
        return -1;
    }
    return 0;
}

void Walk::trace(const ConnL1Info& xL1) const
{
    SL_LOG_FOR(xCaller, DEBUG,
               "sL1MappingObjName:%s bL1LinkEnabled:%d bVLAN:%d nVLANId:%d bMACVLAN:%d psBaseIface:%s "
               "psEthLinkObjName:%s psEthLinkIfname:%s\n",
               xL1.sL1MappingObjName.c_str(), xL1.bL1LinkEnabled, xL1.bVLAN, xL1.nVLANId, xL1.bMACVLAN,
               xL1.sBaseIface.c_str(), xL1.sEthLinkObjName.c_str(), xL1.sEthLinkIfname.c_str());
}

int sl_getConnInfoFromDBConfig(Str sLowerLayer, WalkMode uOper, const InHand& xInHand, ConnL1Info& xL1)
{
    return walkStoredChain({.uOper = uOper, .bStopAtWholeBridge = true, .xCaller = Caller()}, sLowerLayer,
                           xInHand, xL1);
}

int sl_getInitConnInfoFromDBConfig(Str sLowerLayer, WalkMode uOper, const InHand& xInHand, ConnL1Info& xL1)
{
    return walkStoredChain({.uOper = uOper, .xCaller = Caller()}, sLowerLayer, xInHand, xL1);
}

Value sl_getL1Object(Str sLowerLayer)
{
    ConnL1Info xL1;
    descend({.xCaller = Caller()}, sLowerLayer, xL1);
    return xL1.sL1MappingObjName;
}

const DslLinkIds* dslLinkIdsOf(Str sL1MappingObject)
{
    if (isPtmLink(sL1MappingObject))
        return &kPtmLink;
    return sl_isATMWAN(sL1MappingObject) ? &kAtmLink : nullptr;
}

int sl_getDslL1Ifname(Str sL1MappingObject, WalkMode uOper, Value& sL1ObjectName, Value& sBaseIface)
{
    const DslLinkIds& xIds = isPtmLink(sL1MappingObject) ? kPtmLink : kAtmLink;
    const DbList xLink = readSubtree(sL1MappingObject);
    if (!xLink || Walk{.uOper = uOper, .xCaller = Caller()}.refuses(xLink, xIds.xEnable, sL1MappingObject))
        return -1;

    sBaseIface = xLink.value(xIds.xName);
    sL1ObjectName = xLink.value(xIds.xLowerLayers);
    // PPPoA runs on the circuit itself.
    if (sBaseIface.empty() && xLink.value(dm::AtmLink::LinkType) != "PPPoA") {
        SL_LOG(ERROR, "Unable to get Base interface name\n");
        return -1;
    }
    return 0;
}

int sl_getNonDslL1Ifname(Str sL1MappingObject, const InHand& xInHand, Value& sL1ObjectName, Value& sBaseIface)
{
    if (sL1MappingObject.contains(","))
        return 0;
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;

    sL1ObjectName = sL1MappingObject;
    for (const Side* pxSide : {&kWanSide, &kLanSide}) {
        if (const Object xGroup =
                pxSide->checkedGroups(xHardware).findReferenceTo(pxSide->xL1ObjectName, sL1MappingObject)) {
            sBaseIface = xGroup[pxSide->xInterfaceName];
            return 0;
        }
    }
    if (sBaseIface.empty())
        SL_LOG(ERROR, "Unable to get Base interface name\n");
    return -1;
}

int readAtmLinkType(Str sL1MappingObject, Value& sLinkType, Caller xCaller)
{
    sLinkType.clear();
    if (!sl_isATMWAN(sL1MappingObject))
        return 0;
    SL_LOG_FOR(xCaller, DEBUG, "WAN is ATM WAN\n");
    const DbList xLink = readSubtree(sL1MappingObject, xCaller);
    sLinkType = xLink.value(dm::AtmLink::LinkType);
    return xLink ? 0 : -1;
}

bool isRoutedAtm(Str sLinkType)
{
    return sLinkType == "IPoA" || sLinkType == "PPPoA";
}
