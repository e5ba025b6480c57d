// What the library logged, without the function and line in front.
#pragma once

#include <utility>

#include "gateway.h"

// The syslog messages of exactly this priority since the last call, which empties the log.
inline std::vector<std::string> takeMessages(sim::Gateway& gw, int nPriority)
{
    std::vector<std::string> asMessages;
    for (const sim::LogLine& xLine : std::exchange(gw.machine().aSyslog, {})) {
        if (xLine.nPriority == nPriority)
            asMessages.push_back(xLine.sText.substr(xLine.sText.find("}:") + 2));
    }
    return asMessages;
}
