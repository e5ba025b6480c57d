// A change that leaves a connection's PPP interface disabled takes the connection down.
#pragma once

#include "modify/changed_connection.h"

// Deletes its section and the devices that only it needed, and tells that it went down. One that was off
// already and has no section is left as it is.
int switchOffPpp(xSlRequest& xRequest, const ChangedConnection& xConn);
