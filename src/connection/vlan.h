// VLAN and MACVLAN devices in UCI.
#pragma once

#include "common/in_hand.h"
#include "common/naming.h"

// The name of the device on top of a WAN connection, which sl_createWANIface gives.
Value wanDeviceName(const DeviceStack& xStack, Str sUCISection);
// Writes the devices that a WAN connection needs, and gives the name of the one on top.
Value sl_createWANIface(const DeviceStack& xStack, Str sUCISection, const InHand& xInHand,
                        bool bL1LinkEnabled);

// Deletes them again, once the connection's own section is gone or names another device. The VLAN stays
// while the section of any WAN connection needs it; true when it went.
bool deleteWanDevices(const DeviceStack& xStack, Str sUCISection, const InHand& xInHand);
// Tells the other services and the packet acceleration.
void announceWanVlanGone(const DeviceStack& xStack);

struct VlanChange {
    bool bAdd = true;
    // A WAN's VLAN reaches the packet acceleration when its connection comes up.
    bool bSkipZRT = false;
    bool bWriteUCI = true;
};

// Adds or deletes a VLAN's section, and announces that even when there was nothing to do.
// -1, without an announcement, when UCI failed.
int sl_addRemVLANInterface(Str sBaseIface, int nVLANId, VlanChange xChange, const InHand& xInHand = {});

// Just the announcement. Always 0.
int sl_handleVLANAddRemEvent(Str sBaseIface, int nVLANId, const InHand& xInHand, bool bAdd);
