// Modification requests. A handler finds its objects in the request, and appends what the host must store.
// One that refuses the request leaves an error object in place of them.
#pragma once

#include "platform/host.h"

int sl_handleNetworkModify(xSlRequest& xRequest);
