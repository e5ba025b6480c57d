#include "common/notification.h"

bool Notification::ready(Caller xCaller) const
{
    if (!*this)
        SL_LOG_FOR(xCaller, ERROR, "ZOBA_CREATE_PARAM() Failed");
    return static_cast<bool>(*this);
}

int Notification::send(NotifyId eId) const
{
    xNotifyMsg xMsg = record(eId);
    return *this ? pxSlToCall->pfSendNotify(&xMsg, 1) : -1;
}

const char* notificationName(NotifyId eId)
{
    switch (eId) {
#define SL_NOTIFY_NAME(name, id)                                                                             \
    case name:                                                                                               \
        return #name;
        SL_NOTIFICATIONS(SL_NOTIFY_NAME)
#undef SL_NOTIFY_NAME
    }
    return "";
}
