// The LAN bridge that a bridged WAN joins or leaves.
#pragma once

#include "common/reply.h"

struct WanBridge {
    Path sObjName;
    Value sIfname;
    // Separated by blanks.
    Value sMembers;

    // Finds the bridge of the request's first bridge port. -1 when no list could be made.
    int read(Objects xRequest, Objects xNwHwList, Caller xCaller = {});
    // Asks the host to store the members.
    void answer(Reply& xReply) const;
};
