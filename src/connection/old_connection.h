// What start-up does about the traces of a connection's earlier configuration.
#pragma once

#include "connection/bring_up.h"

// Announces the connection as down and deletes its sections. The answer to that lands in xRequest.
// Nothing happens when its lower layers cannot be followed.
int sl_delOldConn(xSlRequest& xRequest, const StoredConnection& xConn, Str sLowerLayer);

// When the connection's device has changed since its names were stored, answers with the new ones.
int sl_doDBCorrection(Object xInterface, Str sLowerLayer, const StoredConnection& xConn);

// The library's one call upwards: a teardown is told to the other services as an address loss.
// Defined in notify/.
int sl_handleIfaceIpaddrRem(xSlRequest& xRequest);
