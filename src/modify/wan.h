// Adding, deleting and changing a connection.
#pragma once

#include "common/in_hand.h"
#include "common/naming.h"
#include "connection/iface_cfg.h"

// Creates the connection whose objects the request holds, as its changes and its reply; sMappingObjName is
// its new IP interface. A request that is refused, or fails on its values, has changed nothing.
int sl_WANAdd(xSlRequest& xRequest, const InHand& xInHand, const WanOrigin& xOrigin, Str sMappingObjName);

// Deletes the connection of xDeleted, the IP interface that the request deletes. Its port goes with it.
// One that is being replaced neither hands the default route on nor tells the AutoWAN service.
int sl_WANDel(xSlRequest& xRequest, Object xDeleted, bool bReplaced);
// A request whose delete of the default WAN is only stored passes the default on as sl_WANDel would, in its
// answer alone: the delete takes effect at the next start, which must find a default.
void passDefaultOfStoredDelete(xSlRequest& xRequest);
// What sl_WANDel would refuse, without deleting anything.
int checkWANDel(const xSlRequest& xRequest, Object xDeleted, Caller xCaller = {});
// A port that the request deletes. Beside a deleted IP interface it is that connection's own, and goes with
// it; by itself it takes the WAN on it out of the bridge.
int sl_portDel(const xSlRequest& xRequest, const InHand& xInHand, Object xPort);

// Whether the request sets any interface's X_KORVEN_COM_DefaultGateway.
bool carriesDefaultGateway(Objects xObjects);
// Changes the LAN's ULA prefix, moves the default route, or writes a connection's section anew.
int sl_wanMod(xSlRequest& xRequest);
// The same move of the default route, for a request of the management server's that is stored already.
// Gives the IP interface that has the route afterwards, if any.
Path activateDefaultGateway(Objects xObjects);
