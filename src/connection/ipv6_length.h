// The length that a connection's IPv6 address has in its section, decided here for every writer. A section is
// given 64: netifd takes an address without a length for /128.
#pragma once

#include "common/lists.h"

// Where the address is read from.
enum class Ipv6From : uint8_t {
    // A request: it is checked, and a valid address is given 64 whatever length it came with.
    Request,
    // A WAN's stored address: a request settled it, so only one without a length still needs its 64.
    StoredWan,
    // A LAN's stored address: no request of a WAN settled it, and it is written as it is.
    StoredLan,
};

// The section's "ip6addr" for the address; empty for one that is not valid, or for none.
Value sectionIp6addr(Str sAddress, Ipv6From eFrom);

// Makes the request's own address, which the host stores afterwards, what its section was given (sIp6addr,
// empty for none). One that came without a length stays so: start-up gives it its 64 again.
void keepIpv6AsWritten(Object xIpv6Address, Str sIp6addr);
