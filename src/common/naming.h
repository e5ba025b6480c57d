// The names that tie the data model, UCI and Linux together.
#pragma once

#include "common/lists.h"

// The Linux devices between a connection and its hardware.
struct DeviceStack {
    Value sBaseIface;
    bool bVLAN = false;
    int nVLANId = -1;
    bool bMACVLAN = false;

    // What a MACVLAN device would sit on: the VLAN device if there is one, else the base interface.
    Value carrier() const;
};

// Who asks for a new WAN connection.
struct WanOrigin {
    // The library made the request's objects itself, so the host does not know them yet.
    bool bOwnSL = false;
    bool bAutoWANAdd = false;
    // Numbers the UCI section when bOwnSL is set.
    int nWANIndex = -1;
};

// "eth1.10", and its section "eth110".
Value vlanIfname(Str sBaseIface, int nVLANId);
Path vlanSectionName(Str sBaseIface, int nVLANId, Caller xCaller = {});
Path macvlanSectionName(const DeviceStack& xStack, Str sUCISection, Caller xCaller = {});
// A bridge's section is its name without "br-".
Str bridgeSectionName(Str sBridgeName);

// The Linux interface that the WAN connection with this section runs on.
Value sl_getWANIfaceName(const DeviceStack& xStack, Str sUCISection);
// The way back, from such a name and the base interface that it was made with.
DeviceStack deviceStackOf(Str sIfname, Str sBaseIface);
bool isMacvlanName(Str sIfname);
// Deletes the connection's MACVLAN section, if it has one.
void sl_deleteWANIface(const DeviceStack& xStack, Str sUCISection);

// The Name of a connection's IP interface: netifd's name for PPP and for a bridge, else its device's.
Value connectionName(Str sUCISection, Str sAddrType, bool bBridge, Str sDevice);

Value sl_nextUCISection(Objects xRequest, const WanOrigin& xOrigin);
// The instance number after that of the last IP interface, or -1.
int sl_getNextIPIndex();

// The IP or PPP interface that a path lies in, empty when it has no instance; any other path as it is.
Path sl_getInterfaceObjectName(Str sObjName);
bool sl_isATMWAN(Str sL1ObjName);
bool isPtmLink(Str sL1ObjName);
bool isPppInterface(Str sObjName);
bool isVlanTermination(Str sObjName);

enum ConnectionKind : int { NO_CONNECTION = -1, IP_CONNECTION = 0, PPP_CONNECTION = 1 };
ConnectionKind sl_getConnType(Objects xList);

// The short address type that the objects of a request stand for; empty when they tell none.
Str sl_getPppProto(Objects xList);
Str sl_getIPv4Proto(Objects xList);
// "PPPoE" for "X_KORVEN_COM_PPPoE", and the way back; "Static" and "DHCP" have one form only.
Str shortAddrType(Str sAddrType);
Str longAddrType(Str sAddrType);
// The Origin of a route; empty for any family but "IPv4".
Str sl_getIpaddrOrigin(Str sAddrType, Str sFamily);
