// Writing a stored connection into UCI. The caller reloads the network.
#pragma once

#include "common/lower_layers.h"
#include "connection/iface_cfg.h"

struct StoredConnection {
    Str sIfname = {};
    Str sUCISection = {};
    // The IP interface of the default WAN, if there is one.
    Str sDefGatewayObj = {};
    bool bWAN = false;
    // The request that brings it up: its groups, and the names that its reply has changed already.
    const InHand& xInHand;
};

// xList holds xInterface with everything below it.
// Start-up configures an IP WAN only when it is in use: as a default WAN, in a multi-WAN group or in a
// bridge. Then it is even if disabled. A LAN is configured unless it is disabled.
int sl_bringIPConn(Objects xList, Object xInterface, const StoredConnection& xConn);
// A handler that takes an IP WAN into use configures it even when the database does not show it in use.
int takeIpConnIntoUse(Object xInterface, const StoredConnection& xConn);
int sl_bringPPPConn(Objects xList, Object xInterface, const StoredConnection& xConn);

// The pieces that a modification needs to write the same section again. They read the stored values with the
// request's changes, which the database does not have yet.

// The DNS client servers of a static connection. -1 when no list could be made; bValid tells the rest.
int readStaticDns(Str sMappingObjName, const InHand& xInHand, IfaceCfg& xCfg, bool& bValid);
// A static WAN keeps what it was written with. The gateway and name servers that its lease left to it carry
// the lease's flag, which makes the host drop them at a restart, so the reply gives them again as its own:
// the gateway written (sGateway) without the flag, and each server as a new object of the same values.
int keepLeaseSettings(Str sMappingObjName, Str sGateway, const InHand& xInHand);
// The section of a bridged WAN, and the members of the bridge that lists it, if one does.
int writeBridgeMember(const StoredConnection& xConn, IfaceCfg& xCfg, bool bL1LinkEnabled);

// The address that pppd is to ask for, when the current network says that it has one.
struct StaticPpp {
    bool bStatic = false;
    Value sAddress;
};

// Everything but the interface name and the metric. -1 when no list could be made.
int readPppoe(Objects xList, Object xInterface, const InHand& xInHand, IfaceCfg& xCfg, StaticPpp& xStatic);
// Also -1 when the circuit's values are missing or not valid; the rest is read all the same.
int readPppoa(Object xInterface, Object xAtmLink, const InHand& xInHand, IfaceCfg& xCfg);
