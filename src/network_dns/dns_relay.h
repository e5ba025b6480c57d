// The DNS relay. Another service runs dnsmasq; this one keeps its relay file and its objects.
#pragma once

#include "common/lists.h"

// Writes the relay file when the relay is enabled, and points /etc/resolv.conf at netifd's servers.
int sl_initDNS();

// Whether a modification has objects of the DNS client or relay.
bool hasDnsObject(Objects xObjects);
// Checks the DNS objects of a modification. The result also goes into the request's nResult.
int dns_modify(xSlRequest& xRequest);
// The operation that an object has once dns_modify() has gone through it: it takes a server's or forwarding's
// add for a change.
uint32_t dns_operationAfterModify(Object xObj);
// The same checks, with their refusals and error object, and nothing written or changed.
int dns_checkValues(xSlRequest& xRequest);

// Follows a notification that is about to be sent. WAN events need the request, whose reply they add to.
int dns_notify(xSlRequest* pxSldata, const xNotifyMsg& xMsg);
