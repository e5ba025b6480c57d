// Egress priority maps for the VLANs of the device maker's multi-bridge feature.
#pragma once

#include "common/lists.h"

// Applies the entries of the list, or without a list the stored ones, when the feature is on.
int tavik_sl_MultiBridge_handler(Objects xList = {});
