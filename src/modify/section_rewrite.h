// Writing a connection's section anew after a change from the web interface or the host.
#pragma once

#include "common/text.h"

// The request's values are laid over the stored ones, which the host has not replaced yet.
// Values that are not valid give -1 and leave the old section in place. A PPP interface that is
// switched off loses its section.
int rewriteConnection(xSlRequest& xRequest, Str sMappingObjName);
