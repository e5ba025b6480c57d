// A WAN connection as it lies in the database before the gateway starts.
#pragma once

#include "support/gateway_test.h"

struct StoredWan {
    // The instance number of each object in its chain. Number 2 replaces the factory's WAN.
    int nIndex = 2;
    std::string sName = "eth1";
    // The Linux device at the top of the stack, where that is not sName.
    std::string sDevice = {};
    std::string sAddrType = "DHCP";
    std::string sBase = "eth1";
    std::string sL1 = "Device.Ethernet.Interface.5.";
    int nVlan = 0;
    // "wan" and the number, unless given.
    std::string sSection = {};
};

inline void storeWan(sim::Database& xDb, const StoredWan& xWan)
{
    const std::string sIndex = std::to_string(xWan.nIndex);
    const std::string sDevice = xWan.sDevice.empty() ? xWan.sName : xWan.sDevice;
    std::string sBelow = xWan.sL1;
    const auto stack = [&](const std::string& sPath, const std::string& sValues) {
        xDb.store(sPath, sim::fields("Enable=true LowerLayers=" + sBelow + " " + sValues));
        sBelow = sPath + ".";
    };
    if (xWan.sAddrType == "X_KORVEN_COM_Bridged")
        stack("Device.Bridging.Bridge.1.Port.1" + sIndex, "Name=" + sDevice);
    stack("Device.Ethernet.Link." + sIndex, "Name=" + sDevice);
    if (xWan.nVlan != 0)
        stack("Device.Ethernet.VLANTermination." + sIndex, "VLANID=" + std::to_string(xWan.nVlan));
    if (xWan.sName.starts_with("ppp"))
        stack("Device.PPP.Interface." + sIndex,
              "Name=" + xWan.sName + " Username=alice Password='correct horse' LCPEcho=0 MaxMRUSize=");
    stack("Device.IP.Interface." + sIndex, "IPv6Enable=false X_KORVEN_COM_UpStream=true Name=" + xWan.sName);
    xDb.store(sBelow + "IPv4Address.1", {{"AddressingType", xWan.sAddrType}});
    xDb.store("Device.Routing.Router.1.IPv4Forwarding." + sIndex,
              sim::fields("Enable=true StaticRoute=false Interface=" + sBelow));
    xDb.store("Device.X_KORVEN_COM_NwHardware.WANConnection." + std::to_string(xWan.nIndex - 1),
              {{"ConnectionName", xWan.sName},
               {"UciSection", xWan.sSection.empty() ? "wan" + sIndex : xWan.sSection},
               {"BaseInterfaceName", xWan.sBase},
               {"ConnInterfaceName", sDevice}});
}

// The example board's LAN ports with one WAN group, enabled and with its link up unless sWanGroup says else.
inline sim::Fields boardWith(const std::string& sWanGroup)
{
    sim::Fields aBoard = sim::standardHardware();
    aBoard.erase(std::find(aBoard.begin(), aBoard.end(), sim::Field{"Type", "WAN"}), aBoard.end());
    for (const sim::Field& xField : sim::fields("Type=WAN Enable=true LinkEnable=true " + sWanGroup))
        aBoard.push_back(xField);
    return aBoard;
}

inline const std::string kEthGroup =
    "Mode=ETH Ifname=eth1 L1ObjectName=Device.Ethernet.Interface.5. MACVLAN=false";

// The options of a section that takes the steering settings, which every request turns on.
inline sim::Fields steered(const std::string& sOptions)
{
    return sim::fields(sOptions + " rps=0 xps=0");
}

inline std::string macaddrOption(std::string_view sKey)
{
    return " macaddr=" + sim::macaddrFor(sKey);
}
