// A bridges page may send a new bridge together with the link, IP interface and address that lie on it, as
// the host makes a new bridge's instances, and a VLAN page a LAN VLAN with the interface and address on it.
// The add answers those as the ones that it would make itself, and makes none beside them.
#include "modify/requests.h"

namespace {

using namespace requests;

struct LanForm {
    const char* psName;
    // Without the origin's line.
    std::string sObjects;
    std::string sDelete;
    std::string sSection;
    // The section's options that the add writes, at once and at every start.
    std::string sWritten;
    std::string sIfname;
    std::string sDescription;
};

const std::string kBridge = "add Device.Bridging.Bridge Alias=g X_KORVEN_COM_BridgeMembers=eth0_3\n";
const std::string kBridgeLink =
    "add Device.Ethernet.Link Alias=g Enable=true LowerLayers=Device.Bridging.Bridge.g.\n";
const std::string kBridgeInterface =
    "add Device.IP.Interface Alias=g Enable=true LowerLayers=Device.Ethernet.Link.g\n"
    "add Device.IP.Interface.g.IPv4Address Alias=g Enable=true "
    "IPAddress=192.168.20.1 SubnetMask=255.255.255.0\n";
const std::string kBridgeWritten =
    "proto=static ipaddr=192.168.20.1 netmask=255.255.255.0 type=bridge ifname=eth0_3";

const LanForm kLanForms[] = {
    {"BridgeLast", kBridgeInterface + kBridgeLink + kBridge, "delete Device.Bridging.Bridge.g", "lan2",
     kBridgeWritten, "br-lan2", "br-lan2, Proto: Static"},
    {"BridgeFirst", kBridge + kBridgeLink + kBridgeInterface, "delete Device.Bridging.Bridge.g", "lan2",
     kBridgeWritten, "br-lan2", "br-lan2, Proto: Static"},
    {"LanVlan",
     "add Device.Ethernet.VLANTermination Alias=g Enable=true LowerLayers=eth0_2 VLANID=70\n"
     "add Device.IP.Interface Alias=g Enable=true LowerLayers=Device.Ethernet.VLANTermination.g\n"
     "add Device.IP.Interface.g.IPv4Address Alias=g Enable=true IPAddress=192.168.70.1 "
     "SubnetMask=255.255.255.0\n",
     "delete Device.Ethernet.VLANTermination.g", "eth0_270", "ifname=eth0_2.70 enable_vlan=1", "eth0_2.70",
     "LAN-VLAN, Proto: Static"},
};

class LanFormTest : public BothDotsTableTest<LanForm> {
protected:
    // The form's interface is the only one of its name, and so is its link; the LAN keeps its own address.
    void expectOneOfEach(const std::string& sSent)
    {
        EXPECT_THAT(pathsNamed("Device.IP.Interface", row().sIfname), testing::ElementsAre(sSent));
        // A bridge's lies on it, a VLAN's below it.
        EXPECT_THAT(pathsNamed("Device.Ethernet.Link", row().sIfname), testing::SizeIs(1));
        EXPECT_EQ(value("Device.IP.Interface.1.IPv4Address.1.IPAddress"), "192.168.1.1");
        EXPECT_EQ(gw.uci("lan")["ipaddr"], "192.168.1.1");
        EXPECT_THAT(gw.uci(row().sSection), HasFields(row().sWritten));
    }
};
SL_BOTH_DOTS_TABLE(LanFormTest, kLanForms);

TEST_P(LanFormTest, IsMadeWithWhatLiesOnItAndLeavesNothingBehind)
{
    for (const Origin& xOrigin : kDirectOrigins) {
        SCOPED_TRACE(xOrigin.psName);
        inBothHosts([&] {
            boot();
            ASSERT_EQ(run(std::string(xOrigin.psWord) + '\n' + row().sObjects).nResult, 0);
            const std::string sSent = db().at("Device.IP.Interface.g").path();
            expectOneOfEach(sSent);
            EXPECT_THAT(db().values(sSent + "IPv4Address.1"),
                        HasFields("Enable=true AddressingType=Static X_KORVEN_COM_Description='" +
                                  row().sDescription + "'"));
            EXPECT_THAT(db().values(sSent), HasFields("Enable=true"));
            if (row().sSection == "lan2") {
                EXPECT_THAT(db().values(sSent), HasFields("X_KORVEN_COM_UpStream=bridge Status=Down"));
                int nEntries = 0;
                for (const std::string& sEntry : db().paths("Device.Routing.Router.1.IPv4Forwarding"))
                    nEntries += value(sEntry + "Interface") == sSent ? 1 : 0;
                EXPECT_EQ(nEntries, 1);
            }

            run("restart\nboot");
            expectOneOfEach(sSent);

            ASSERT_EQ(run(std::string(xOrigin.psWord) + ' ' + row().sDelete).nResult, 0);
            EXPECT_EQ(gw.uciType(row().sSection), "");
            EXPECT_THAT(pathsNamed("Device.IP.Interface", row().sIfname), testing::IsEmpty());
            EXPECT_THAT(danglingReferences(), testing::IsEmpty());
        });
    }
}

} // namespace
