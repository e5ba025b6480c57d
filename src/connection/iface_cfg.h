// The settings of one connection on their way to UCI, and the readers that take them from objects.
// A reader that is given a null object changes nothing and succeeds.
#pragma once

#include "common/address.h"
#include "common/in_hand.h"

// The caller fills the head and the part of its protocol. DHCP and bridged connections need the head alone.
struct IfaceCfg {
    Path sIfname;
    Text<24> sType;
    Text<2> sMulticastQuerier;
    Value sForwardDelay;
    Value sPriority;
    Text<5> sMtu;
    Text<2> sEnableVlan;
    Text<5> sMetric;

    struct Static {
        Ipv4Text sIpaddr;
        Ipv4Text sNetmask;
        Text<32> sGateway;
        Value sIp6addr;
        Text<46> sDns[4];
    } xStatic;

    struct Pppoe {
        Value sUsername;
        Value sPassword;
        Value sAc;
        Value sService;
        Value sKeepalive;
        Value sDemand;
        Text<2> sPeerdns;
        Text<130> sDns;
    } xPppoe;

    struct Pppoa {
        Text<4> sVpi;
        Text<12> sVci;
        Text<4> sEncaps;
        Value sUsername;
        Value sPassword;
    } xPppoa;

    // Makes it the LAN bridge of this section, with the same options from every writer.
    void setBridgeOptions(Str sSection);
};

// These answer -1 at the first value that is not valid. An empty address or mask is valid here.
int sl_getConfigStatic(Object xIpv4Address, IfaceCfg& xCfg);
// Whether a request empties the address or the mask, which a static WAN and the primary LAN must have.
bool clearsIpv4(Object xIpv4Address);
// The first four DNS client servers of the list, without prefix lengths.
int sl_getConfigStaticDns(Objects xList, IfaceCfg& xCfg);
int sl_getConfigATM(Object xAtmLink, IfaceCfg& xCfg);

// The section's address (sectionIp6addr). One that is not valid leaves the record as it was.
void sl_getConfigIPv6Static(Object xIpv6Address, IfaceCfg& xCfg);
void sl_getConfigDhcp(Object xIpv4Address, IfaceCfg& xCfg);
void sl_getConfigPPPoE(Object xPppInterface, IfaceCfg& xCfg);
void sl_getConfigPPPoA(Object xPppInterface, IfaceCfg& xCfg);
// The access concentrator and service names.
void getPppoeNames(Object xPppoe, IfaceCfg& xCfg);

// Whether a static section can take the gateway: an address, or none, which is also "0.0.0.0".
bool isWritableGateway(Str sGateway);
// The gateway of the connection's stored forwarding entry, if it has one. -1 when routing is disabled.
int sl_getGatewayIp(Str sMappingObjName, IfaceCfg& xCfg);
// The gateway of a requested forwarding entry. -1 when routing is disabled or the gateway is not valid.
int sl_getConfigGwIp(Object xForwarding, IfaceCfg& xCfg);

// The interface's MaxMRUSize, kept within what the LAN's MTU leaves for PPP.
int sl_getConfigMTU(Object xPppInterface, const InHand& xInHand, IfaceCfg& xCfg);

// An ATM circuit's DestinationAddress, "VPI/VCI".
struct AtmAddress {
    static constexpr int kMaxVpi = 255;
    static constexpr int kMaxVci = 65535;

    explicit AtmAddress(Str sDestinationAddress);
    bool isVpiInRange() const { return nVpi >= 0 && nVpi <= kMaxVpi; }
    bool isVciInRange() const { return nVci >= 1 && nVci <= kMaxVci; }
    // False, after an ERROR line, when a part is missing.
    bool isComplete(Caller xCaller = {}) const;

    Value sVpi;
    Value sVci;
    int nVpi;
    int nVci;
};
