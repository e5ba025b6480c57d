// A WAN address inside the LAN's subnet cannot be routed, so the LAN gets out of its way.
#pragma once

#include "platform/host.h"

// Moves the LAN back to where it once was if that is free now, else to a neighbouring subnet,
// and adds the change to the request's reply. Does nothing without a conflict.
void tavik_sl_handleWanLanIpConflict(xSlRequest& xRequest);
