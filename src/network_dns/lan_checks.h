// The DNS relay's value checks, its error objects, and its look at the running processes.
#pragma once

#include <optional>

#include "common/address.h"
#include "common/error_object.h"

// Replaces the request's objects by one whose parameters carry the code: the parameter that xError names,
// or else every parameter of the failed object. 0, kErrNoObject or kErrAllocation.
int lan_prepareErrorObj(xSlRequest& xRequest, Object xFailed, const xErrInfo& xError);

// 1 for an IPv4 address other than 0.0.0.0, else -1.
int lan_isValidIpAddress(Str sText);
Ipv6Address lan_splitIPv6Addr(Str sText);
std::optional<Ipv6Address> lan_validateIPv6Addr(Str sText);

// The component of a path at this index, counted from 0, as a number; 0 when there is none.
int dnsmasq_getInstanceNumber(Str sObjName, uint32_t unIndex);

// The id of the first process that runs this program, or -1.
int dnsmasq_getRunningStatus(Str sProgram);
