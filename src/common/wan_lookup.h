// Questions about the WAN connections as a whole.
#pragma once

#include "common/lists.h"

// The metric of the WAN that carries the default route, and of one that is in no multi-WAN group.
inline constexpr int kDefaultWanMetric = 0;
inline constexpr int kPlainWanMetric = 999;

// Whether an IP interface asks for the default route: its DefaultGateway is "1", or "true" in any case.
bool asksForDefaultRoute(Object xInterface);

// The IP interface that carries the default route, with its final dot; empty when there is none.
Path sl_getDefaultWANObjName();
// The same, with the usual trace when there is none.
Path lookUpDefaultWan(Caller xCaller = {});

// The last upstream IP interface other than this one, preferring the last routed one that is switched on.
// -1 when there is none, or the host's code for a failed read.
int sl_getLastWANConnection(Str sCurrentObjName, Path& sLastObjName);

// A member of a multi-WAN group has " [MWAN<group>:member<member>]" at the end of its description.
bool hasMultiWanTag(Str sDescription);
// The description up to that tag and its blank.
Value withoutMultiWanTag(Str sDescription);
// The group's number followed by the member's; kPlainWanMetric without a tag, -1 for a broken one.
int sl_getWANMetric(Str sDescription);
// The metric of a WAN that is not the default: the same, but kPlainWanMetric for a tag that is of no use.
int standbyMetric(Str sDescription);

// The interface's first IPv4 address, which holds its description.
Path firstAddressOf(Str sMappingObjName);
// Whether that address is bridged. Such a WAN offers no route, so its metric is always kPlainWanMetric.
bool isBridgedWan(Str sMappingObjName);

// The metric that the interface has while it is not the default. -1 when the read failed.
int readWanMetric(Str sMappingObjName, int& nMetric, Caller xCaller = {});
// Whether IPv6 is enabled on the interface. -1 when the read failed.
int readIpv6Enable(Str sMappingObjName, bool& bIPv6Enable, Caller xCaller = {});

// The Linux interfaces under a WAN connection. Those that it does not have are empty.
struct WanIfNames {
    Value sBaseIface;
    Value sVlanIfname;
    Value sMacvlanIfname;
};

int sl_getAllWANIfNames(Str sConnIfName, WanIfNames& xNames);
