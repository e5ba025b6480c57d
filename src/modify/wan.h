// Adding, deleting and changing a connection.
#pragma once

#include "common/in_hand.h"
#include "common/naming.h"

// Creates the connection whose objects the request holds, as its changes and its reply; sMappingObjName is its
// new IP interface. A request that is refused, or fails on its values, has changed nothing.
int sl_WANAdd(xSlRequest& xRequest, const InHand& xInHand, const WanOrigin& xOrigin, Str sMappingObjName);

// Deletes the connection of the IP interface that the request deletes.
// One that is being replaced neither hands the default route on nor tells the AutoWAN service.
int sl_WANDel(xSlRequest& xRequest, bool bReplaced);
// What sl_WANDel would refuse, without deleting anything.
int checkWANDel(const xSlRequest& xRequest, Caller xCaller = {});

// Changes the LAN's ULA prefix, moves the default route, or writes a connection's section anew.
int sl_wanMod(xSlRequest& xRequest);
// The same move of the default route, for a request of the management server's that is stored already.
// Gives the IP interface that has the route afterwards, if any.
Path activateDefaultGateway(Objects xObjects);
