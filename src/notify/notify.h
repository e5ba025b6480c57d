// Events from netifd, the host and the other services.
// A handler reads the request's parameters by name, and answers in a list that it stores in the request.
#pragma once

#include "common/globals.h"

// Chooses the handler by the notification's id; 0 for an id that has none.
extern "C" SL_EXPORT int sl_handleNetworkNotify(xSlRequest* pxRequest);

// The hardware groups are reported, or the WAN mode changed: their connections are brought up.
int sl_handleIfaceRegistration(xSlRequest& xRequest);
int sl_WANModeChange(xSlRequest& xRequest);

// netifd reports an address. These add to the request's list if it has one.
int sl_handleIfaceIpaddrAdd(xSlRequest& xRequest);
int sl_handleIfaceIpaddrRem(xSlRequest& xRequest);
int sl_handleIPv6PrefixUpdate(xSlRequest& xRequest);

// The line was probed: the connection that works replaces the one found before.
int sl_handleAutoWANDiagnostics(xSlRequest& xRequest);

// Connections join or leave a multi-WAN group, or one of them is to take the default route.
int sl_handleMWANInfo(xSlRequest& xRequest);
int sl_handleMWANDefWANChangeReq(xSlRequest& xRequest);
