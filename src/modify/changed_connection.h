// The connection that a change from the web interface or the host is about, as it is stored before the
// change.
#pragma once

#include "common/connection_kind.h"
#include "common/database.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "connection/announcements.h"
#include "connection/bring_up.h"

struct ChangedConnection {
    // Reads the stored groups. The request's objects are its changes, and its answer goes into the same list.
    ChangedConnection(Objects xObjects, Str sObjName)
        : sMappingObjName(sObjName), xInHand({.xGroups = xHardware, .xReply = xObjects, .xChanges = xObjects})
    {
    }

    // Finds its entry, its stored address and the type that its section is to be written by.
    int identify();
    // And then its lower layers, and whether the change leaves its PPP interface disabled.
    int locate();
    // What its rewrite refuses of the request's own address: -1 for an address or mask that is malformed or,
    // where one is needed, empty; and for a WAN's switch from DHCP to Static that does not bring both.
    int checkAskedAddress(Caller xCaller = {}) const;
    bool isPpp() const { return connectionKind(xInterface, xEntry.bWAN, xEntry.sUCISection).bPPP; }
    // Whether the request makes a leased WAN static.
    bool switchesToStatic() const;
    StoredConnection stored() const;
    // Under the names that it has before the change.
    Connection describe() const;
    ConnAddress oldAddress() const;

    Str sMappingObjName;

    // As they are stored, before the change.
    NwHardware xHardware;
    // The request in hand, with those groups.
    const InHand xInHand;
    DbList xStored;
    Object xInterface;
    Object xAddress;
    // The request's changes of it.
    Object xAskedAddress;
    Str sOldConnIfname;
    // The type that the section is written by, and the one stored before the change.
    Str sAddrType;
    Str sOldAddrType;

    ConnectionEntry xEntry;
    ConnL1Info xL1;
    bool bDefaultWan = false;
    bool bWasOff = false;
    // Whether the request leaves the connection's PPP interface disabled.
    bool bOff = false;

private:
    // Whether its section, written so, must have an IPv4 address.
    bool needsAddress() const { return xEntry.bWAN || xEntry.sUCISection == kLanSection; }
    Str typeToWrite() const;
    int walkLowerLayers();
};

// The IP interface of the connection that the object belongs to; unchanged for one that belongs to none.
int findConnectionOf(Object xObj, Path& sMappingObjName, Caller xCaller = {});
// A request's IPv6 address that no section can be given. An empty one is none.
bool hasInvalidIpv6Address(Object xObj);
