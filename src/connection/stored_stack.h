// Bringing up one stored connection, outside the start-up of its group.
#pragma once

#include "common/database.h"
#include "connection/bring_up.h"

// A connection's IP interface and the PPP interface below it, as they are stored.
struct StoredStack {
    DbList xIp;
    // Null for an IP connection.
    DbList xPpp;
    Value sConnIfname;

    int readFromIp(Str sIpObjName, Caller xCaller = {});
    int readFromPpp(Str sPppObjName, Caller xCaller = {});

    Object ipInterface() const { return xIp.first(Oid::IpInterface); }
    Object pppInterface() const { return xPpp.first(Oid::PppInterface); }
    Str lowerLayer() const;

    // As start-up would, or as a connection that is in use whatever the database shows.
    int bringUp(const StoredConnection& xConn) const;
    int takeIntoUse(const StoredConnection& xConn) const;
};

// Start-up passes over an IP WAN that is not in use, so one that a handler takes into use, as the default, in
// a multi-WAN group or in a bridge, may have no section yet. This writes it and reloads, unless it has a
// section already, its link is down or one of its layers is disabled.
// When the request in hand has a reply, the stored names follow the device. -1 when the stored connection
// could not be read, brought up or renamed.
int takeWanIntoUse(Str sMappingObjName, Str sUCISection, bool bDefault, const InHand& xInHand = {});
