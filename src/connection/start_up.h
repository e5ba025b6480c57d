// Connection start-up: the stored connections of a hardware group become UCI sections.
#pragma once

#include "connection/bring_up.h"

struct GroupState {
    // The connections of a group that is not new are torn down first.
    bool bNewConnGroup = true;
    bool bL1Enabled = true;
    bool bL1LinkEnabled = true;
};

// Every connection of the group: sConnType is "LAN" or "WAN", and sIfname a WAN group's interface.
// A connection that fails is logged and passed over. The caller reloads the network.
int sl_initConn(xSlRequest& xRequest, Str sConnType, Str sIfname, const InHand& xInHand, GroupState xGroup);

// Whether a connection has an interface, as far as its table could be read. An empty table is read.
enum class Presence : uint8_t { Unread, Absent, Found };

// One connection, whose IP interface is answered with its Enable.
int sl_initIpConfig(xSlRequest& xRequest, const StoredConnection& xConn, GroupState xGroup,
                    Presence& ePresence);
int sl_initPPPConfig(xSlRequest& xRequest, const StoredConnection& xConn, GroupState xGroup,
                     Presence& ePresence);

void startLoopback(xSlRequest& xRequest, Caller xCaller = {});
