// Tells the packet-acceleration engine (ZRT) about interfaces that come and go.
#pragma once

#include "common/text.h"

// unAction is OBJ_ADD or OBJ_DEL. sBaseIfname, which may be empty, is the interface that this one is built
// on.
int sl_sendZRTNotification(Str sIfname, Str sBaseIfname, bool bFlag, uint32_t unAction);

// Every Linux interface of a connection. A nas or VLAN interface outlives its connection and is not deleted
// here.
void sl_sendAllZRTAddNotification(Str sIfname, bool bWAN);
void sl_sendAllZRTDelNotification(Str sIfname, bool bWAN);
