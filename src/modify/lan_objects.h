// The objects that the host must create for a further LAN interface, be it a bridge or a VLAN.
#pragma once

#include "common/alias.h"
#include "common/data_model.h"
#include "common/path.h"
#include "common/reply.h"

// A form may send the objects that lie on the new interface, as the host makes a new bridge's instances: each
// is answered as the one that the add would make, which the add makes only in its absence.
inline ReplyObject answerOwn(Reply& xReply, Object xSent, Str sTable, Str sAlias)
{
    return xSent ? xReply.extend(xSent) : xReply.add(sTable).set("Alias", sAlias);
}

// Start-up configures an IP interface only if it has an address entry, so the new one always gets one. An
// address that the form sent keeps its values.
inline ReplyObject answerAddress(Reply& xReply, Object xSent, Str sInterface, Str sWhat, Str sIpaddr,
                                 Str sNetmask)
{
    const ReplyObject xAddress = xSent ? xReply.extend(xSent)
                                       : xReply.add(childPath(sInterface, "IPv4Address"))
                                             .set("Enable", "true")
                                             .set("IPAddress", sIpaddr)
                                             .set("SubnetMask", sNetmask);
    return xAddress.set("X_KORVEN_COM_Description", Value::format("%s, Proto: Static", sWhat.c_str()))
        .set("AddressingType", kAddrTypeStatic);
}
