// The "ip6addr" that a connection's section is given, decided here for every writer. A section is given 64:
// netifd takes an address without a length for /128. An address that is not valid is never written, since
// netifd then brings up nothing of the interface, its IPv4 side included.
#pragma once

#include "common/lists.h"
#include "common/log.h"

// Where the address is read from.
enum class Ipv6From : uint8_t {
    // A request: a valid address is given 64 whatever length it came with. Its own check answers for the
    // rest.
    Request,
    // A WAN's stored address: a request settled it, so only one without a length still needs its 64.
    StoredWan,
    // A LAN's stored address: no request of a WAN settled it, and it is written as it is.
    StoredLan,
    // The ULA prefix, which the default LAN is given as it is.
    Ula,
};

// The section's "ip6addr" for the address; empty for none, and for one that is not valid. A stored value that
// is not valid is left as it is, after an ERROR line.
Value sectionIp6addr(Str sAddress, Ipv6From eFrom, Caller xCaller = {});

// Makes the request's own address, which the host stores afterwards, what its section was given (sIp6addr,
// empty for none). One that came without a length stays so: start-up gives it its 64 again.
void keepIpv6AsWritten(Object xIpv6Address, Str sIp6addr);
