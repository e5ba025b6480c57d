// What a connection's objects will hold once a request has been stored.
#pragma once

#include "common/lists.h"
#include "platform/nurb.h"

// Fills the message's list with the stored subtree of the interface that each object lies in.
int sl_getDBConfig(Objects xObjects, xNurbMsg& xMsg);

// Lays the request's values over a stored copy.
void sl_updateConfig(Objects xRequest, Objects xStored);

// Both steps; null when the copy could not be made.
ObjectList readWithChanges(Objects xObjects, Objects xRequest, Caller xCaller = {});
