// What the handlers of an address gained and of an address lost have in common.
#pragma once

#include "common/database.h"
#include "common/lower_layers.h"
#include "common/reply.h"
#include "connection/announcements.h"

struct AddressEvent {
    Value sConnIfname;
    Value sConnname;
    // Whether the connection is in the WAN table.
    bool bGroup = false;
    Str sFamily;

    // The connection's IP interface and its own first IPv4 address, as they are stored.
    DbList xIp;
    Object xInterface;
    Object xAddress;
    Path sMappingObjName;
    Str sAddrType;
    ConnL1Info xL1;

    // Fills all of the above but xL1. psBadCount begins the message for a count that is not usable.
    int read(Params xParams, const char* psBadCount, Caller xCaller = {});
    // Fills xL1 as far as the notification needs it; -1 when a bridged connection's VLAN cannot be told.
    int readLowerLayers(Caller xCaller = {});

    bool isIpv4() const { return sFamily == "IPv4"; }
    bool isType(Str sType) const { return sAddrType == sType; }
    bool isPpp() const { return sAddrType.startsWith("X_KORVEN_COM_PPPo"); }
    Connection describe(bool bWAN, bool bDefaultConn) const;
};

// The objects of a reply that record an IPv4 address. Those that the connection lacks ignore their
// parameters.
struct Ipv4Objects {
    ReplyObject xAddress;
    ReplyObject xRoute;
    ReplyObject xDhcpClient;
    ReplyObject xPpp;

    int collect(const AddressEvent& xEvent, Reply& xReply, Caller xCaller = {});
};

// The change of a static connection's IPv6 address.
ReplyObject modifyIpv6Address(const AddressEvent& xEvent, Reply& xReply, Caller xCaller = {});

// -1 without a "conn_ifname", or with one that is no connection's name.
int sl_parseNotifictionParams(Params xParams, Value& sConnIfname, Value& sConnname, bool& bGroup);
int sl_getConnectionGroup(Str sConnIfname, bool& bGroup);
// "IPv4" or "IPv6".
Str sl_getIpVersionFromConnName(Str sConnname);
