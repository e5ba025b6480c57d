// A bridge's member is named in four places: its port, the bridge's member list, the "ifname" of the bridge's
// section and, for a bridged WAN, the Ethernet link that lies on the port. These keep them in step.
// They answer in the reply of the request in hand, and go by what it says of the same bridge already.
// The caller reloads.
#pragma once

#include "common/in_hand.h"

// The "ifname" alone. An empty list removes the option.
void writeBridgeMembers(Str sBridgeSection, Str sMembers);

int renameBridgePort(const InHand& xInHand, Str sPortObjName, Str sNewName);
// The port goes and its name leaves the bridge. What becomes of a link on it is left to the caller.
int removeBridgePort(const InHand& xInHand, Str sPortObjName);

// A bridged WAN without a bridge: its link comes to lie on the hardware that its port lay on.
// This is for one link, and for all on a bridge's ports that are not named in sKeptMembers.
int takeLinkOffPort(const InHand& xInHand, Str sLinkObjName);
int takeLinksOffBridge(const InHand& xInHand, Str sBridgeObjName, Str sKeptMembers = {});

// A bridged WAN whose port goes leaves the bridge: the port leaves the member lists, and the WAN's link
// comes to lie on the hardware that the port lay on. This is for the WAN that is deleted with its port.
int takeWanOffPort(const InHand& xInHand, Str sPortObjName, Str sLinkObjName);
// The same for a port that is deleted by itself, and a reload. Does nothing unless a link lies on it.
int takeWanOutOfBridge(const InHand& xInHand, Str sPortObjName);
