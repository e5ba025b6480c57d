// The objects that the host must create for a further LAN interface, be it a bridge or a VLAN.
#pragma once

#include "common/alias.h"
#include "common/path.h"
#include "common/reply.h"

// Start-up configures an IP interface only if it has an address entry, so the new one gets an empty one.
inline void addUnsetAddress(Reply& xReply, const Aliases& xAliases, Str sWhat)
{
    xReply.add(childPath(xAliases.ipInterfacePath(), "IPv4Address"))
        .set("Enable", "true")
        .set("IPAddress", "0.0.0.0")
        .set("SubnetMask", "0.0.0.0")
        .set("X_KORVEN_COM_Description", Value::format("%s, Proto: Static", sWhat.c_str()));
}
