// Logging to syslog and the console, by the setting that the host gives with each request.
// Passwords, PINs and keys never go into a message.
#pragma once

#include "common/globals.h"

// Each value is the syslog priority, and also the log level from which the severity is output.
enum class Severity : uint16_t { CRITICAL = 2, ERROR = 3, INFO = 6, DEBUG = 7 };

// A helper that logs on behalf of its caller ends its arguments with `Caller xCaller = {}`.
struct Caller {
    constexpr Caller(const char* psName = __builtin_FUNCTION(), int nAt = __builtin_LINE())
        : psFunction(psName), nLine(nAt)
    {
    }

    const char* psFunction;
    int nLine;
};

void writeLog(Severity eSeverity, const char* psFormat, ...) __attribute__((cold, format(printf, 2, 3)));

// Prints to standard output whatever the log setting.
void printPlain(const char* psFormat, ...) __attribute__((format(printf, 1, 2)));

// The arguments are not evaluated while the severity is silent.
#define SL_LOG_AT(psFunction, nLine, severity, format, ...)                                                  \
    (unvandrelLogLevel < static_cast<uint16_t>(Severity::severity)                                           \
         ? void()                                                                                            \
         : writeLog(Severity::severity, "vandrel{%s, %d}:" format, psFunction,                               \
                    nLine __VA_OPT__(, ) __VA_ARGS__))

#define SL_LOG(severity, ...) SL_LOG_AT(__func__, __LINE__, severity, __VA_ARGS__)
#define SL_LOG_FOR(xCaller, severity, ...)                                                                   \
    SL_LOG_AT((xCaller).psFunction, (xCaller).nLine, severity, __VA_ARGS__)
