// The lower layers of a connection that is being added, whose objects are in the request and not yet stored.
#pragma once

#include <optional>

#include "common/lower_layers.h"

struct RequestedL1Info : ConnL1Info {
    // The index of the nas interface that the request's ATM link still needs. sBaseIface has its name already
    // if the link's values are sound, but it is not made until the whole request has been accepted.
    std::optional<int> nMissingNasId;
};

// The chain's objects come from the request's changes where it has them.
int sl_getConnInfoFromTolvdConfig(const InHand& xInHand, const WanOrigin& xOrigin, Str sLowerLayer,
                                  WalkMode uOper, RequestedL1Info& xL1);

// Makes that interface, if one is missing.
int createMissingNas(Objects xRequest, RequestedL1Info& xL1);

// Whether an ATM link with this Name has its Linux interface.
bool isAtmIfname(Str sName);
