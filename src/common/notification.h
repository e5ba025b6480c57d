// Notifications to the other services.
#pragma once

#include "common/lists.h"
#include "platform/notifications.h"

// A payload, which may go out more than once and under different ids.
// One with a key missing would mislead its receivers, and is not sent.
class Notification : public ParameterList {
public:
    // Like the conversion to bool, with the usual ERROR line for a payload that is not whole.
    bool ready(Caller xCaller = {}) const;

    xNotifyMsg record(NotifyId eId) const { return {eId, 0, head()}; }
    // The host's answer, or -1.
    int send(NotifyId eId) const;
};

const char* notificationName(NotifyId eId);
