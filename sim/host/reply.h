// How the host stores the objects of a reply.
#pragma once

#include "host/database.h"

namespace sim {

// Applies what it can, and gives a line for each thing that it could not. asPrepared are the empty instances
// that the host made for the request: an add that names one of them only fills it.
std::vector<std::string> applyReply(Database& xDatabase, const Records& aReply,
                                    const std::vector<std::string>& asPrepared = {});

} // namespace sim
