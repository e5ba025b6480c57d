// The MAC clone settings are only stored: nothing is applied to the system.
#pragma once

#include "common/lists.h"
#include "extensions/control.h"

// Always 0.
int TAVIK_sl_MacClone_handler(Control eControl, Objects xList);
