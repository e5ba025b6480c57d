// What a connection's objects will hold once a request has been stored.
#pragma once

#include "common/in_hand.h"
#include "platform/nurb.h"

// Fills the message's list with the stored subtree of the interface that each object lies in.
int sl_getDBConfig(Objects xObjects, xNurbMsg& xMsg);

// Lays newer values, a request's changes or what its reply has renamed, over a stored copy.
void sl_updateConfig(Objects xNewer, Objects xStored);

// Both steps, with the changes of the request in hand; null when the copy could not be made.
ObjectList readWithChanges(Objects xObjects, const InHand& xInHand, Caller xCaller = {});
