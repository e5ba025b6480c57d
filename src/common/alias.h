// Aliases let the objects of one reply refer to each other before the host has numbered them.
#pragma once

#include "common/text.h"

// The next number of a counter that is kept in a file and wraps from 99999 to 1. The very first is 0.
// Without its file the counter falls back to random numbers.
int sl_getRandNum();

// The aliases of one chain of new objects, which share a number.
class Aliases {
public:
    Aliases() : m_nNumber(sl_getRandNum()) {}

    // "cpe-SL-IPInterface-7" for the kind "IPInterface".
    Value of(Str sKind) const { return Value::format("cpe-SL-%s-%d", sKind.c_str(), m_nNumber); }
    // The path of that object in its table, with the final dot.
    Value pathIn(Str sTable, Str sKind) const
    {
        return Value::format("%s%s.", sTable.c_str(), of(sKind).c_str());
    }

    Value ethLink() const { return of("EthernetLink"); }
    Value ethLinkPath() const { return pathIn("Device.Ethernet.Link.", "EthernetLink"); }
    Value ipInterface() const { return of("IPInterface"); }
    Value ipInterfacePath() const { return pathIn("Device.IP.Interface.", "IPInterface"); }

private:
    int m_nNumber;
};
