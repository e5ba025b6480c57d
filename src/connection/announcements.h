// What the other services are told about connections and bridges.
// The senders answer -1 when there was no memory for the payload, and their callers go on regardless.
#pragma once

#include "common/in_hand.h"

// A connection as the notifications describe it. The texts are the caller's.
struct Connection {
    Str sUCISection = {};
    Str sIfname = {};
    Str sMappingObjName = {};
    Str sAddrType = {};
    Str sL1Object = {};
    bool bWAN = false;
    // The default WAN, or the primary LAN.
    bool bDefaultConn = false;
    // Only told for a bridged connection.
    int nVLANId = -1;
};

struct ConnAddress {
    Str sIpAddr = {};
    Str sSubnetMask = {};
    Str sFamily = "IPv4";

    bool isIpv4() const { return sFamily == "IPv4"; }
};

// These also drive the LED, the packet acceleration and the DNS relay, which adds to the request's reply.
// The up sender passes on the request's own parameters, which hold the connection's names and addresses.
int sl_sendConnUpNotification(xSlRequest& xRequest, const Connection& xConn, const ConnAddress& xAddress);
int sl_sendConnDownNotification(xSlRequest& xRequest, const Connection& xConn, const ConnAddress& xAddress);

struct ConnChange {
    // OBJ_ADD, OBJ_DEL or OBJ_MODIFY.
    uint32_t unAction = OBJ_ADD;
    Str sOldIfname = {};
    // With both of these the change goes out once more, for the connection's IPv6 side.
    bool bIPv6Enable = false;
    bool bLinkEnabled = true;
    // Nothing but that.
    bool bSkipMain = false;
};

// Only a deletion needs the request. The connection type is told by the groups of the request in hand.
int sl_sendConnModNotification(xSlRequest* pxRequest, const Connection& xConn, const ConnChange& xChange,
                               const InHand& xInHand = {});

// Sends the IPv6 side of an add, if the connection has one. -1 when that cannot be found out.
int announceIpv6Side(const Connection& xConn, const InHand& xInHand = {});

int sl_sendLANModNotification(const Connection& xConn, Str sOldIfname, const ConnAddress& xOld,
                              const ConnAddress& xNew);

// A connection that was rebuilt: down, and then changed, to the new type if one is given; a LAN other than
// the primary one only down. -1 when its IPv6 side cannot be found out.
int announceRebuild(xSlRequest& xRequest, const Connection& xOldConn, Str sNewIfname, const ConnAddress& xOld,
                    const ConnAddress& xNew, bool bL1LinkEnabled, Str sNewAddrType = {});

int sl_sendBridgeModNotification(Str sBridgeName, Str sOldMembers, Str sMembers, bool bDefaultLanBridge,
                                 uint32_t unAction);
int sl_sendNewPrefixNotification(Str sConnIfname, Str sPrefix, Str sNextHop);
