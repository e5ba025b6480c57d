// The request in hand, as the lookups below a handler must see it. The database still holds what was there
// before the request, so a lookup reads the stored values through these lists.
#pragma once

#include "common/lists.h"
#include "common/uci_section.h"

struct InHand {
    // The hardware groups as this request sees them: a registration's working copy, or the stored groups
    // that a handler has read once for all its lookups. Null where no one has read them: then each lookup
    // reads the stored groups itself.
    Objects xGroups = {};
    // The answer so far, with the names that have changed since the database was read.
    Objects xReply = {};
    // The request's own objects, with values that the database does not have yet.
    Objects xChanges = {};
    // Whether UCI has failed since the request came in.
    UciWatch xUci = {};

    // For a lookup that goes by the database and the groups alone.
    InHand onlyGroups() const { return {.xGroups = xGroups}; }
    // The same request, once its groups have been read, so that the lookups below share that read.
    InHand withGroups(Objects xRead) const { return {xRead, xReply, xChanges, xUci}; }
    // The same request, as a handler that reads only some of its objects sees it.
    InHand withChanges(Objects xOwn) const { return {xGroups, xReply, xOwn, xUci}; }
};
