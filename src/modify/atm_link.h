// Deleting the request's first ATM link.
#pragma once

#include "platform/host.h"

// Refuses while a port of the primary bridge, or an Ethernet link other than the request's own, lies on it.
int checkAtmDel(xSlRequest& xRequest);
// The same check, and then the link's nas interface goes.
int sl_atmDel(xSlRequest& xRequest);
