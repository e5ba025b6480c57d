// LAN bridges. Bridge N is the section "lanN" and the interface "br-lanN"; bridge 1 is "lan" and "br-lan".
// Each handler takes the request's first bridge. A bridged WAN among the members leaves the bridge that it
// was in; one that is no member any more stays, without a bridge.
#pragma once

#include "platform/host.h"

int sl_BridgeAdd(xSlRequest& xRequest);
// Refuses to leave the primary bridge without a LAN port.
int sl_BridgeMod(xSlRequest& xRequest);
// Refuses the primary bridge.
int sl_BridgeDel(xSlRequest& xRequest);
