// The host's configuration-access library.
#pragma once

#include "platform/zoba.h"

extern "C" {

struct xNurbMsg {
    uint32_t unOper;
    uint32_t unSopt;
    uint32_t unHostWord1;
    uint32_t unHostWord2;
    uint32_t unReserved;
    ObjList* pxObjList;
};

// Fills each OBJ_GET object of the message with its stored subtree.
int nurb_getValue(xNurbMsg* pxMsg);

// Hands timers to the polling daemon; 0 when it accepted them.
int nurb_sendMsgToKessd(xNurbMsg* pxMsg, TimerList* pxTimers);

} // extern "C"

#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(xNurbMsg) == 6 * sizeof(uint32_t));
#endif
