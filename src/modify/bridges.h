// LAN bridges. Bridge N is the section "lanN" and the interface "br-lanN"; bridge 1 is "lan" and "br-lan".
// Each handler serves one bridge object of the request, and reads and answers its own objects alone. A
// bridged WAN among the members leaves the bridge that it was in; one that is no member any more stays,
// without a bridge.
#pragma once

#include "common/lists.h"

int sl_BridgeAdd(xSlRequest& xRequest, Object xAdded);
// Refuses to leave the primary bridge without a LAN port.
int sl_BridgeMod(xSlRequest& xRequest, Object xChanged);
// Refuses the primary bridge.
int sl_BridgeDel(xSlRequest& xRequest, Object xDeleted);
// What the handler of this bridge object would refuse, with its error object, but without acting.
int checkBridge(xSlRequest& xRequest, Object xBridge);
