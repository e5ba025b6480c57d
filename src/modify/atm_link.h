// Deleting the request's first ATM link.
#pragma once

#include "platform/host.h"

// Refuses while an Ethernet link or a port of the primary bridge lies on it, other than the request's own.
int checkAtmDel(xSlRequest& xRequest);
// The same check, and then the link's nas interface goes.
int sl_atmDel(xSlRequest& xRequest);
