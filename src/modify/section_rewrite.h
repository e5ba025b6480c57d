// Writing a connection's section anew after a change from the web interface or the host.
#pragma once

#include "modify/changed_connection.h"

// The request's values are laid over the stored ones, which the host has not replaced yet.
// Values that are not valid give -1 and leave the old section in place. The connection is located, and its
// PPP interface, if it has one, stays enabled.
int rewriteConnection(xSlRequest& xRequest, const ChangedConnection& xConn);

// A web or host switch of a leased WAN to Static, whichever handler served the request: the reply keeps the
// lease's gateway and name servers as the connection's own, as a rewrite of its section does.
int keepLeaseOfStaticSwitches(xSlRequest& xRequest);
