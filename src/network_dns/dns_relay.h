// The DNS relay. Another service runs dnsmasq; this one keeps its relay file and its objects.
#pragma once

#include "platform/host.h"

// Writes the relay file when the relay is enabled, and points /etc/resolv.conf at netifd's servers.
int sl_initDNS();

// Checks the DNS objects of a modification. The result also goes into the request's nResult.
int dns_modify(xSlRequest& xRequest);

// Follows a notification that is about to be sent. WAN events need the request, whose reply they add to.
int dns_notify(xSlRequest* pxSldata, const xNotifyMsg& xMsg);
