// The handlers of the requests that have no folder of their own.
#pragma once

#include "platform/host.h"

int sl_handleNetworkInit(xSlRequest& xRequest);
int sl_handleNetworkUninit(xSlRequest& xRequest);
// Fills in the request's Stats objects. What cannot be read keeps its value, and the result is always 0.
int sl_handleNetworkGet(xSlRequest& xRequest);
