// Egress priority maps for the VLANs of the device maker's multi-bridge feature.
#pragma once

#include "common/lists.h"

// Applies the entries of the list, or without a list the stored ones, when the feature is on.
int tavik_sl_MultiBridge_handler(Objects xList = {});
// kErrInvalidValue when a switch in the list reads neither as on nor as off, as the handler reads it; else 0.
int checkMultiBridgeSwitch(Objects xList);
