// The way up: from an object to the one whose LowerLayers names it alone, and on to the connection.
// Each lookup gives the path that it found, with its final dot, or an empty one.
#pragma once

#include <optional>

#include "common/database.h"

// A table whose objects can lie on another one.
struct UpperLayer {
    const char* psTable;
    ParamId xLowerLayers;
    const char* psTracedAs;
};

inline constexpr UpperLayer kIpLayer = {"Device.IP.Interface.", dm::IpInterface::LowerLayers, "IP Interface"};
inline constexpr UpperLayer kPppLayer = {"Device.PPP.Interface.", dm::PppInterface::LowerLayers,
                                         "PPP Interface"};
inline constexpr UpperLayer kVlanLayer = {"Device.Ethernet.VLANTermination", dm::Vlan::LowerLayers,
                                          "VLANTermination"};
inline constexpr UpperLayer kEthLinkLayer = {"Device.Ethernet.Link", dm::EthLink::LowerLayers,
                                             "Ethernet Link"};

// Ports of other bridges do not by themselves keep an ATM link busy.
inline constexpr UpperLayer kPrimaryBridgePorts = {"Device.Bridging.Bridge.1.Port.",
                                                   dm::BridgePort::LowerLayers, "Bridge Port"};

// The first object of the table, other than sExcept, that lies on the source. Nothing when no list could be
// made.
std::optional<Path> findUserOf(Str sSrcObjName, const UpperLayer& xLayer, Str sExcept = {},
                               Caller xCaller = {});

// The first object with this id on the source. Only the four layers above are searched.
Path sl_findUpperLayerMapping(Str sSrcObjName, Oid eUpper);
Path sl_findPPPMapping(Str sSrcObjName);
Path sl_findIPMapping(Str sSrcObjName);

// These climb on to a PPP or IP interface.
Path sl_findVLANMapping(Str sSrcObjName);
Path sl_findEthLinkMapping(Str sSrcObjName);
Path sl_getMapObjFromEthVLANTermination(Str sSrcObjName);
Path sl_getMapObjFromEthLink(Str sSrcObjName);
Path sl_getMapObjFromBridgePort(Str sSrcObjName);
Path sl_getMapObjFromIPv4Forwarding(Str sSrcObjName);

// The first IP interface with this Name.
Path sl_getMappingIPObjName(Str sIfname);

// The IP interfaces in a read of "Device.IP.", as many as its count says.
ObjectRange ipInterfaces(Objects xIp);
