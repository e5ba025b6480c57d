// Changes from the management server, which the host stores between the two steps.
#pragma once

#include "common/in_hand.h"

// Marks the objects that differ from the database. kActivationNeeded when any does, else 0. Applies nothing.
int detectChanges(Objects xObjects);

// Rebuilds the connections that changed objects belong to, and detaches what lay on deleted ones.
void sl_ProcessActivateReq(xSlRequest& xRequest);

// What the rebuilds of one activation share.
struct Activation {
    xSlRequest& xRequest;
    // The stored groups, read once for all of them, and the request's list for their answers.
    const InHand& xInHand;
    Str sDefWANObjName;
};

// Rebuilds the connection of an IP or PPP interface from the database.
// When one of its layers is disabled its section stays deleted: that is how a connection is switched off.
int sl_activateStateConnMod(const Activation& xActivation, Str sConnObjName, bool bPPP);
// The same for every WAN connection on a base interface.
int sl_activateStateConnIdnetifyMod(const Activation& xActivation, Str sBaseIfaceName);
