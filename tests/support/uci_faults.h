// Failing writes to UCI. The linker sends libuci's calls through here, so the real library can fail too.
#pragma once

#include "host/platform.h"

// Counts each set, delete, save and commit, but for those that find no section to work on anyway.
sim::Fault& uciWrites();
// How many notifications the request had sent when its write was made to fail.
size_t sentBeforeFailedWrite();
