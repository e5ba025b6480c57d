// Deleting the ATM link that the request deletes.
#pragma once

#include "common/lists.h"

// Refuses while an Ethernet link or a port of the primary bridge lies on it, other than the request's own.
int checkAtmDel(xSlRequest& xRequest, Object xLink);
// The same check, and then the link's nas interface goes.
int sl_atmDel(xSlRequest& xRequest, Object xLink);
