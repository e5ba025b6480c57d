// RIP on the LAN and the default WAN, through the quagga daemons.
#pragma once

#include "common/lists.h"
#include "extensions/control.h"

// Rewrites quagga's files from the stored settings, stops it, and starts it again when RIP is on.
// With CONTROL_MODIFY the settings in xList go before the stored ones. -1 without a default gateway.
int TAVIK_sl_RIP_handler(Control eControl, Objects xList = {});
