// The kind of request that one of the device maker's handlers is called for.
#pragma once

#include "common/log.h"

enum Control : uint32_t { CONTROL_INIT, CONTROL_GET, CONTROL_MODIFY, CONTROL_NOTIFY, CONTROL_UNINIT };

// Traces "RIP_INIT START" and its like. False for a value that is none of the above.
inline bool traceControl(const char* psHandler, Control eControl, Caller xCaller = {})
{
    static constexpr char kNames[][7] = {"INIT", "GET", "MODIFY", "NOTIFY", "UNINIT"};
    if (eControl > CONTROL_UNINIT) {
        SL_LOG_FOR(xCaller, DEBUG, "NOT Supported operation. the control arg value = %d\n", eControl);
        return false;
    }
    SL_LOG_FOR(xCaller, DEBUG, "%s_%s START\n", psHandler, kNames[eControl]);
    return true;
}
