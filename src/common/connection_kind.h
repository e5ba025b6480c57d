// What kind of connection a stored chain makes. Names follow the chain only after a while, so they are no
// guide to it.
#pragma once

#include "common/naming.h"

struct ConnKind {
    bool bLoopback = false;
    bool bPPP = false;
    // On a VLAN termination, with its id; the id is -1 until a walk has read the VLAN.
    bool bVLAN = false;
    int nVLANId = -1;
    // A LAN connection on a VLAN: nothing but the VLAN's device.
    bool bLanVlan = false;
};

// xTop is the connection's IP interface, or its PPP interface where the caller has read no further, and
// sUCISection is its section. pxWalked is what a walk from there found below. Without one, only the layer
// right under an IP interface tells whether the connection lies on a VLAN.
ConnKind connectionKind(Object xTop, bool bWAN, Str sUCISection, const DeviceStack* pxWalked = nullptr);

// The AddressingType of a connection's IPv4 address. A LAN connection's address without one is static:
// earlier releases stored further bridges and LAN VLANs so, and a host need have no default for it. A WAN's
// stays empty.
Str addressingTypeOf(Object xAddress, bool bWAN);
// Static or DHCP: a connection of its own on an interface, which may switch between the two.
bool isPlainIp(Str sAddrType);
