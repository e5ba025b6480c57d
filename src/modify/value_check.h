// The values of a modification from the web interface or the host, checked before any handler acts on it.
// One handler serves a request and the others only store their objects, so a value that no one checked
// would reach the next start.
#pragma once

#include "common/lists.h"
#include "platform/host.h"

// Refuses the request when any of its values is one that its own handler refuses: malformed, out of range,
// or empty where that is refused; also a change of a connection's own forwarding entry other than its
// gateway and the values that it resends as stored. The result, and the error object where there is one, are
// that handler's. 0 lets the request through, untouched.
int checkValues(xSlRequest& xRequest);
