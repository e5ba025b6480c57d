// The objects that the host must create for a further LAN interface, be it a bridge or a VLAN.
#pragma once

#include "common/alias.h"
#include "common/path.h"
#include "common/reply.h"

// Start-up configures an IP interface only if it has an address entry, so the new one always gets one.
inline ReplyObject addAddressEntry(Reply& xReply, const Aliases& xAliases, Str sWhat, Str sIpaddr,
                                   Str sNetmask)
{
    return xReply.add(childPath(xAliases.ipInterfacePath(), "IPv4Address"))
        .set("Enable", "true")
        .set("IPAddress", sIpaddr)
        .set("SubnetMask", sNetmask)
        .set("X_KORVEN_COM_Description", Value::format("%s, Proto: Static", sWhat.c_str()));
}
