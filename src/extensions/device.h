// The device maker's questions about WAN interfaces, and its kernel module's table of IPv4 addresses.
// Unless it says otherwise, a question is answered with 0 for yes and -1 for no.
#pragma once

#include "common/lists.h"

// In 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
int tavik_validateIPv4PrivateAdd(uint32_t unAddress);

// Whether another component has marked the first start as complete.
int tavik_isInitDone();

// The first two IP interfaces, and the one that the current network names.
int sl_getDefWan(Str sObjName);
// xList holds the interface's IPv4 addresses.
int tavik_sl_isMultiWan(Objects xList, Str sObjName);
// A member of an enabled bridge.
int tavik_sl_isBridgeMember(Str sIfname);
// 1 when the default gateway is a bridged connection, 0 when not, -1 when no list could be made.
int tavik_sl_isBridgeMode();

// The first of these IP interfaces whose DefaultGateway begins with "true", in any case, or reads as 1.
Object findDefaultGateway(Objects xInterfaces);

// Enters an address that hosts can have; sIfname may be a LAN bridge's section.
void tavik_setIpAddr(Str sIfname, Str sIpAddr);
void clearIpAddr(Str sIfname);
