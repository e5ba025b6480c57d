// A connection's Linux device changes with its VLAN id, its hardware and its group's MACVLAN setting.
// Events and lookups find a connection by name, so the stored names have to follow.
#pragma once

#include "common/connection_kind.h"
#include "common/hardware.h"
#include "connection/bring_up.h"

// Compares the stored device of a WAN connection or a LAN VLAN with the one that its lower layers call for.
// While they agree, and for any other connection, its steps do nothing.
// xKind comes from the same walk as xL1.
class DeviceChange {
public:
    DeviceChange(const StoredConnection& xConn, const ConnL1Info& xL1, const ConnKind& xKind);

    // The connection's name from now on. A PPP connection is named after its section, and keeps it.
    Str connectionName() const { return m_bChanged && !m_xKind.bPPP ? Str(m_sNew) : m_xConn.sIfname; }

    // Both need the connection's own section to be gone, or to name the new device.
    void deleteOldDevice() const;
    // Does that too, and answers with every name. sMappingObjName is the connection's IP interface.
    int follow(Str sMappingObjName) const;

private:
    void answerEntry(Reply& xReply) const;
    Path findPort() const;

    const StoredConnection& m_xConn;
    const ConnL1Info& m_xL1;
    ConnKind m_xKind;
    NwHardware m_xHardware;
    Object m_xEntry;
    Str m_sOld;
    Value m_sNew;
    bool m_bChanged = false;
};
