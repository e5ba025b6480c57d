// The exported variables. The entry refreshes them at the start of every request.
#pragma once

#include "platform/host.h"

#define SL_EXPORT __attribute__((visibility("default")))

extern "C" {

// The receive and transmit steering that goes into every UCI section.
struct CpuConf {
    uint8_t bEnable;
    char sRps[2];
    char sXps[2];
};

SL_EXPORT extern xSlHostCtx* pxSlToCall;
SL_EXPORT extern uint16_t unvandrelLogLevel;
SL_EXPORT extern uint16_t unvandrelLogType;
SL_EXPORT extern CpuConf xCpuConf;

} // extern "C"

static_assert(sizeof(CpuConf) == 5);
