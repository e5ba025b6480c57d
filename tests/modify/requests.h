// The web interface's requests for a WAN connection. Every object of it has the alias "w".
#pragma once

#include "support/gateway_test.h"

namespace requests {

inline const std::string kEthernet = "Device.Ethernet.Interface.5.";
inline const std::string kPtm = "Device.PTM.Link.1.";
inline const std::string kInterface = "Device.IP.Interface.8.";

struct Wan {
    // "Static", "DHCP", "PPP" or "Bridged".
    std::string sKind;
    // A path, or the LinkType of a new ATM link.
    std::string sL1;
    std::string sVlan = {};
    // Further values of the IP interface.
    std::string sMore = {};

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
            sText += "add " + asTables[unAt] + " Alias=w Enable=true LowerLayers=" +
                     (unAt + 1 < asTables.size() ? asTables[unAt + 1] + ".w" : sBottom) + ' ' +
                     (aOwnValues.contains(asTables[unAt]) ? aOwnValues.at(asTables[unAt]) : "") + '\n';
        }
        if (sKind == "DHCP")
            sText += "add Device.DHCPv4.Client Alias=w Enable=true Interface=Device.IP.Interface.w\n";
        if (sKind == "Static") {
            sText +=
                "add Device.IP.Interface.w.IPv4Address IPAddress=198.51.100.2 SubnetMask=255.255.255.0\n"
                "add Device.Routing.Router.1.IPv4Forwarding Alias=w Enable=true Interface=Device.IP.Interface.w\n"
                "    GatewayIPAddress=198.51.100.1\n"
                "add Device.DNS.Client.Server Enable=1 DNSServer=192.0.2.53 Interface=Device.IP.Interface.w\n";
        }
        return sText;
    }

    std::string remove() const
    {
        std::string sText = "web\n";
        for (const std::string& sTable : layers())
            sText += "delete " + sTable + ".w\n";
        return sKind == "DHCP" ? sText + "delete Device.DHCPv4.Client.w\n" : sText;
    }
};

inline std::string replaced(std::string sText, const std::string& sOld, const std::string& sNew)
{
    return sText.replace(sText.find(sOld), sOld.size(), sNew);
}

// Plays a request that must fail with this result, and leave no trace but its error object.
inline sim::Outcome expectNoEffect(sim::Gateway& gw, const std::string& sRequest, int nResult)
{
    const std::string sUci = gw.uciText();
    const std::string sDatabase = gw.database().dump();
    const sim::Outcome xOutcome = sim::play(gw, sRequest);
    EXPECT_EQ(xOutcome.nResult, nResult) << sRequest;
    EXPECT_EQ(gw.uciText(), sUci) << sRequest;
    EXPECT_EQ(gw.files().read("/tmp/.uci/network"), "") << sRequest;
    EXPECT_EQ(gw.database().dump(), sDatabase) << sRequest;
    EXPECT_THAT(xOutcome.sentIds(), testing::IsEmpty()) << sRequest;
    EXPECT_THAT(xOutcome.asCommands, testing::IsEmpty()) << sRequest;
    return xOutcome;
}

} // namespace requests
