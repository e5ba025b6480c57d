// Whether a new WAN connection fits beside those that there are.
#pragma once

#include "common/in_hand.h"

// Whether nothing lies on the ATM link yet: IPoA and PPPoA need one to themselves.
bool sl_isFirstConn(Str sL1Object);

// 0, or the refusal for a connection of this short address type on this interface; -1 when no list could be
// made.
int sl_validateRequest(Str sAddrType, const InHand& xInHand, Str sConnIfaceName);
