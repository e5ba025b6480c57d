// Connections that the library creates and deletes by itself, by making the request that a user would.
#pragma once

#include "common/in_hand.h"
#include "common/naming.h"

// What the automatic WAN detection found.
struct ConnCfg {
    Value sConnMode;
    Value sAddrType;
    Value sVLANId;
    Value sVPI;
    Value sVCI;
    Value sEncaps;
    Value sLinkType;
    Value sPPPUserName;
    Value sPPPPassword;
    bool bVLAN = false;
    bool bDefaultRoute = false;
};

// Appends the connection's objects to the request's list, and has sl_WANAdd serve them. That list is the
// reply and the changes of the request in hand.
int sl_addWAN(xSlRequest& xRequest, const InHand& xInHand, const ConnCfg& xConnCfg, bool bAutoWAN,
              int nWANIndex);

// Deletes the AutoWAN connection in this WAN mode, if there is one, and sets bDeleted. The objects that go
// come back in xRequest's list. The VLAN device sKeptVlan stays, for the connection that replaces it.
int sl_delWAN(const ConnCfg& xConnCfg, xSlRequest& xRequest, bool& bDeleted, Str sKeptVlan = {});

// The factory LAN: the bridge over all LAN groups, with its objects and its section. Only for the mode "ETH".
int sl_addLAN(xSlRequest& xRequest, const InHand& xInHand, const ConnCfg& xConnCfg);
