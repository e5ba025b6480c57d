// Questions about bridges and their members. A bridge is known by its Linux name, such as "br-lan".
#pragma once

#include "common/in_hand.h"

inline constexpr const char* kBridgeTable = "Device.Bridging.Bridge.";
inline constexpr const char* kAllBridgePorts = "Device.Bridging.Bridge.*.Port.";

bool isBridgePort(Str sObjName);
// The bridge that a port is part of.
Path bridgeOfPort(Str sPortObjName);

// The names of the bridge's ports whose hardware is enabled, separated by blanks, with the names that the
// reply so far has changed.
Value sl_getLANIfaceName(Str sBridgeName, const InHand& xInHand = {});

// The stored member list, separated by commas; empty, after an ERROR line, for an unknown bridge.
Value sl_getBridgeMembers(Str sBridgeIfname);

// The first bridge that lists this member; empty, after a CRITICAL line, when none does.
Value sl_getBridgeName(Str sMemberIfname);

// 0 when a port of some bridge has this name, else -1.
int sl_isBridged(Str sIfname);
