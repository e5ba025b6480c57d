// The web interface's requests that add and delete a WAN connection, as scenario text.
//
//     run(Wan{"PPP", kEthernet, "100"}.add());     PPPoE on VLAN 100
//     run(Wan{"PPP", "PPPoA"}.add());              PPPoA on a new ATM link
//     run(Wan{"Static", "IPoA"}.remove());
//
// The texts end in a line break, so that further objects can be appended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace requests {

inline const std::string kEthernet = "Device.Ethernet.Interface.5.";
inline const std::string kPtm = "Device.PTM.Link.1.";
// The first connection that is added after boot().
inline const std::string kInterface = "Device.IP.Interface.8.";
// A further bridge, br-lan2 on eth0_3.
inline const std::string kAddBridge = "web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_3\n";
// A lease of the factory WAN, wan2 on eth1.
inline const std::string kFactoryLease =
    "notify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1\n";

struct Wan {
    // "Static", "DHCP", "PPP" or "Bridged".
    std::string sKind;
    // A path, or the LinkType of a new ATM link.
    std::string sL1;
    std::string sVlan = {};
    // Further values of the IP interface.
    std::string sMore = {};
    // Names each of its objects in place of the instance number.
    std::string sAlias = "w";

    bool hasOwnAtmLink() const { return !sL1.starts_with("Device."); }

    // The tables that its objects are in, from the top down.
    std::vector<std::string> layers() const
    {
        std::vector<std::string> asTables = {"Device.IP.Interface"};
        if (sKind == "PPP")
            asTables.push_back("Device.PPP.Interface");
        if (!sVlan.empty())
            asTables.push_back("Device.Ethernet.VLANTermination");
        asTables.push_back("Device.Ethernet.Link");
        if (sKind == "Bridged")
            asTables.push_back("Device.Bridging.Bridge.1.Port");
        if (hasOwnAtmLink())
            asTables.push_back("Device.ATM.Link");
        return asTables;
    }

    std::string add() const
    {
        const std::map<std::string, std::string> aOwnValues = {
            {"Device.IP.Interface", sMore},
            {"Device.PPP.Interface", "Username=alice Password=hunter2"},
            {"Device.Ethernet.VLANTermination", "VLANID=" + sVlan},
            {"Device.ATM.Link", "LinkType=" + sL1 + " DestinationAddress=8/35 Encapsulation=LLC"},
        };
        const std::vector<std::string> asTables = layers();
        const std::string sBottom = hasOwnAtmLink() ? "Device.DSL.Channel.1." : sL1;
        std::string sText = "web\n";
        for (size_t unAt = 0; unAt < asTables.size(); ++unAt) {
            sText += "add " + asTables[unAt] + " Alias=" + sAlias + " Enable=true LowerLayers=" +
                     (unAt + 1 < asTables.size() ? asTables[unAt + 1] + '.' + sAlias : sBottom) + ' ' +
                     (aOwnValues.contains(asTables[unAt]) ? aOwnValues.at(asTables[unAt]) : "") + '\n';
        }
        const std::string sInterface = "Device.IP.Interface." + sAlias;
        const std::string sOwned = " Alias=" + sAlias + " Enable=true Interface=" + sInterface;
        if (sKind == "DHCP")
            sText += "add Device.DHCPv4.Client" + sOwned + '\n';
        if (sKind == "Static") {
            sText += "add " + sInterface + ".IPv4Address IPAddress=198.51.100.2 SubnetMask=255.255.255.0\n";
            sText +=
                "add Device.Routing.Router.1.IPv4Forwarding" + sOwned + " GatewayIPAddress=198.51.100.1\n";
            sText +=
                "add Device.DNS.Client.Server Enable=1 DNSServer=192.0.2.53 Interface=" + sInterface + '\n';
        }
        return sText;
    }

    std::string remove() const
    {
        std::string sText = "web\n";
        for (const std::string& sTable : layers())
            sText += "delete " + sTable + '.' + sAlias + '\n';
        return sKind == "DHCP" ? sText + "delete Device.DHCPv4.Client." + sAlias + '\n' : sText;
    }
};

} // namespace requests
