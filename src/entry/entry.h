// What the host looks up after it has loaded the library.
#pragma once

#include "common/globals.h"

extern "C" {

SL_EXPORT extern const xSlRegistration _sl_id; // NOLINT(bugprone-reserved-identifier)
SL_EXPORT extern const char* const supported[];
SL_EXPORT extern const char* const depends[];
SL_EXPORT extern const uint32_t notify[];

// Serves one request. The outcome is the request's nResult.
SL_EXPORT void sl_network_handler(xSlHostCtx* pxHost, xSlRequest* pxRequest);

} // extern "C"
