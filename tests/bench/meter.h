// Times the library's entry, and tells the library's own part from that of the host, libuci and the machine.
// The C library counts as the library's own, and so does reading and writing a file that it has opened.
#pragma once

#include "platform/host.h"

namespace bench {

// The times are without the cost of the measuring.
struct Reading {
    double dSeconds = 0;
    double dOwnSeconds = 0;
    double dRequests = 0;
    double dReads = 0;
    double dUciCalls = 0;
    double dReloads = 0;
};

// sl_network_handler with the meter around it, for Host::setEntry.
void meteredEntry(xSlHostCtx* pxHost, xSlRequest* pxRequest);

// Adds what was served since the last call to xSum, and gives its time.
double takeReading(Reading& xSum);

} // namespace bench
