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

    // Finds its entry and its lower layers, and whether the change leaves its PPP interface disabled.
    int locate();
    bool isPpp() const { return connectionKind(xInterface, xEntry.bWAN, xEntry.sUCISection).bPPP; }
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
    Str typeToWrite() const;
    int walkLowerLayers();
};
