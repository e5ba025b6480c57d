// The way down from a connection to its hardware:
//   IP interface > [PPP interface] > [VLAN termination] > Ethernet link > [bridge port] > L1 object
#pragma once

#include "common/in_hand.h"
#include "common/naming.h"

// What lies at the bottom. A walk that fails leaves what it had found by then.
struct ConnL1Info : DeviceStack {
    // An ATM link, a PTM link or an Ethernet interface; a text with "," for a link over a whole bridge.
    Value sL1MappingObjName;
    // Only a checking walk finds this out.
    bool bL1LinkEnabled = false;
    // The objects on the way. A chain without a VLAN or a bridge port has no name for it.
    Value sVlanObjName;
    Value sEthLinkObjName;
    Value sEthLinkIfname;
    Value sPortObjName;
};

// A checking walk refuses a chain with a disabled object or hardware group; tearing down must not.
enum WalkMode { CHECKING = 1, NON_CHECKING = 2 };

// sLowerLayer is the LowerLayers value of the connection's IP interface. 0 or -1.
int sl_getConnInfoFromDBConfig(Str sLowerLayer, WalkMode uOper, const InHand& xInHand, ConnL1Info& xL1);
// The same, but a link over a whole bridge leads on through the bridge's first port.
int sl_getInitConnInfoFromDBConfig(Str sLowerLayer, WalkMode uOper, const InHand& xInHand, ConnL1Info& xL1);
// Just the L1 object, without any check.
Value sl_getL1Object(Str sLowerLayer);

// The base interface, and the L1ObjectName under which the hardware group is known.
int sl_getDslL1Ifname(Str sL1MappingObject, WalkMode uOper, Value& sL1ObjectName, Value& sBaseIface);
int sl_getNonDslL1Ifname(Str sL1MappingObject, const InHand& xInHand, Value& sL1ObjectName,
                         Value& sBaseIface);

// The LinkType of the connection's ATM link, empty on other hardware. -1 when no list could be made.
int readAtmLinkType(Str sL1MappingObject, Value& sLinkType, Caller xCaller = {});
// IPoA and PPPoA carry no Ethernet frames, so they have neither VLANs nor MACVLANs.
bool isRoutedAtm(Str sLinkType);

// The pieces of a walk, for the one that follows a chain through a request.
struct Walk {
    WalkMode uOper = NON_CHECKING;
    // Where the chain's objects come from when they are not stored yet.
    Objects xRequest = {};
    bool bStopAtWholeBridge = false;
    Caller xCaller = {};

    // Down to the L1 object, and for a checking walk the check of its hardware group.
    int toL1Object(Str sLowerLayer, const InHand& xInHand, ConnL1Info& xL1) const;
    // The Enable test, with its CRITICAL line.
    bool refuses(Objects xList, ParamId xEnable, Str sObjName) const;
    void trace(const ConnL1Info& xL1) const;
};

// The parameters that ATM and PTM links have in common.
struct DslLinkIds {
    ParamId xEnable;
    ParamId xName;
    ParamId xLowerLayers;
};

// Null for anything but an ATM or PTM link.
const DslLinkIds* dslLinkIdsOf(Str sL1MappingObject);
