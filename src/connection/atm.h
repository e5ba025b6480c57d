// The "nas" interfaces that br2684ctl makes for Ethernet or IP over an ATM circuit. PPPoA needs none.
#pragma once

#include "common/lists.h"

// An interface's index is its link's instance number less one.
inline constexpr int kNasIdFromName = -1;

enum class AtmAction { Verify, Create, Remove };

// Checks the list's n-th ATM link, and only then acts on it. sBaseIface gets the name of an interface that
// was, or could be, created. A link that needs none answers 0 and leaves sBaseIface alone.
int sl_verifyCreateATMIface(Objects xList, int nInstance, Value& sBaseIface, int nNasId, AtmAction eAction);

// -1 when UCI or br2684ctl failed; the section goes without the latter all the same.
int sl_removeATMInterfaces(uint16_t unNasId);

// Acts on every stored link. -1 when there is none.
int sl_initATMInterfaces(bool bRemove);
