/*
 * Reports a found WAN to the gateway with event 85 and checks the objects in the reply, the uci
 * sections and the messages sent. The table covers a first detection; the tests after it cover a
 * later one that replaces, shares layers with or fails to replace an earlier one. The last two
 * call sl_addLAN for the factory LAN. Replies with new aliases are compared through chainOf, which
 * masks the number at their end.
 */
#include "common/hardware.h"
#include "notify/object_chains.h"
#include "transcript.h"

namespace {

using namespace transcript;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// The reply, with "#" for the number in its first alias.
Lines chainOf(const sim::Outcome& xOutcome)
{
    Lines asLines = reply(xOutcome);
    const std::string sAlias = xOutcome.aReply.at(0).aValues["Alias"];
    // The dash is kept, so an alias ending in -17 gives "-17", and a plain 17 in a VLAN id or an
    // address stays as it is.
    const std::string sNumber = sAlias.substr(sAlias.rfind('-'));
    for (std::string& sLine : asLines) {
        // The loop ends because "-#" no longer holds the number. An alias with a different number
        // is not masked, so "#" in an expected line also shows that the object shares the first
        // one's number.
        for (size_t unAt; (unAt = sLine.find(sNumber)) != sLine.npos;)
            sLine.replace(unAt, sNumber.size(), "-#");
    }
    return asLines;
}

const std::string kLink = "add Device.Ethernet.Link Enable=true Alias=cpe-SL-EthernetLink-# LowerLayers=";
const std::string kInterface = "add Device.IP.Interface Enable=true Alias=cpe-SL-IPInterface-# ";
const std::string kOnLink = "LowerLayers=Device.Ethernet.Link.cpe-SL-EthernetLink-#.";
const std::string kOfInterface = "Interface=Device.IP.Interface.cpe-SL-IPInterface-#.";
const std::string kClient =
    "add Device.DHCPv4.Client Enable=true Alias=cpe-SL-DHCPv4Client-# " + kOfInterface;

struct Detection {
    const char* psName;
    const char* psFound;
    // How the first objects of the reply begin; adding the connection appends to them.
    Lines asChain;
    const char* psSection;
    const char* psDescription;
};

// In the first row defaultroute=true does not make a default WAN, and the metric stays 999. The
// second row repeats fields: the later empty vlanid removes the VLAN, while the later
// defaultroute=0 does not undo the 1.
const Detection kDetections[] = {
    {"DhcpOnEthernetVlan",
     "mode=ETH proto=DHCP vlanid=100 defaultroute=true",
     {kLink + "Device.Ethernet.Interface.5.",
      "add Device.Ethernet.VLANTermination Enable=true Alias=cpe-SL-EthernetVLANTermination-# VLANID=100 " +
          kOnLink,
      kInterface + "LowerLayers=Device.Ethernet.VLANTermination.cpe-SL-EthernetVLANTermination-#.", kClient},
     "proto=dhcp ifname=eth1.100 metric=999",
     "ETH AutoWAN, Proto: DHCP, VLAN: 100"},
    {"DefaultDhcpOnPtm",
     "mode=PTM proto=DHCP vlanid=100 vlanid= defaultroute=1 defaultroute=0",
     {kLink + "Device.PTM.Link.1.", kInterface + "X_KORVEN_COM_DefaultGateway=true " + kOnLink, kClient},
     "proto=dhcp ifname=ptm0_awn8 metric=0",
     "PTM AutoWAN, Proto: DHCP"},
    {"PppoeOnANewCircuit",
     "mode=ATM proto=PPPoE vpi=8 vci=35 encap=LLC username=alice password=s3cret",
     {"add Device.ATM.Link Enable=true Alias=cpe-SL-ATMLink-# LowerLayers=Device.DSL.Channel.1. "
      "DestinationAddress=8/35 LinkType=EoA Encapsulation=LLC",
      kLink + "Device.ATM.Link.cpe-SL-ATMLink-#.",
      "add Device.PPP.Interface Enable=true Alias=cpe-SL-PPPInterface-# " + kOnLink +
          " Username=alice Password=s3cret",
      kInterface + "LowerLayers=Device.PPP.Interface.cpe-SL-PPPInterface-#."},
     "proto=pppoe username=alice password=s3cret metric=999",
     "ATM AutoWAN, Proto: PPPoE"},
};

class DetectionTest : public BothDotsTableTest<Detection> {};
SL_BOTH_DOTS_TABLE(DetectionTest, kDetections);

TEST_P(DetectionTest, BuildsTheConnectionThatWasFound)
{
    boot();
    const sim::Outcome xAdded = gw.notify(85, sim::fields(row().psFound));

    ASSERT_EQ(xAdded.nResult, 0);
    const Lines asChain = chainOf(xAdded);
    // A reply with too few objects makes at() throw, so a missing layer cannot pass unseen.
    for (size_t unAt = 0; unAt < row().asChain.size(); ++unAt)
        EXPECT_THAT(asChain.at(unAt), StartsWith(row().asChain[unAt]));
    EXPECT_THAT(asChain, Not(Contains(StartsWith("delete"))));
    EXPECT_THAT(gw.uci("awn8"), HasFields(row().psSection));
    EXPECT_EQ(xAdded.sent(55)["connname"], "awn8");
    EXPECT_EQ(value("Device.IP.Interface.8.IPv4Address.1.X_KORVEN_COM_Description"), row().psDescription);
    EXPECT_FALSE(gw.logged("s3cret"));
}

class AutoWanTest : public BothDotsTest {
protected:
    void SetUp() override { boot(); }

    // Puts PPPoE credentials in front of the fields given. The result is checked with EXPECT,
    // since an ASSERT cannot stand in a function that returns a value.
    sim::Outcome detect(const std::string& sFound)
    {
        const sim::Outcome xOutcome = run("notify 85 proto=PPPoE username=u password=p " + sFound);
        EXPECT_EQ(xOutcome.nResult, 0) << sFound;
        return xOutcome;
    }

    // Calls sl_addLAN inside a request with nothing set in the ConnCfg but the mode, so the ports
    // come from the stored LAN groups and not from the caller.
    sim::Outcome addLan(const char* psMode)
    {
        return gw.invoke([&](xSlRequest& xRequest) {
            ConnCfg xConnCfg;
            xConnCfg.sConnMode = psMode;
            const NwHardware xHardware;
            return sl_addLAN(xRequest, {.xGroups = xHardware}, xConnCfg);
        });
    }
};
SL_BOTH_DOTS(AutoWanTest);

// The three detections get awn8, awn9 and awn10 in turn. The third has the mode of the first, so
// awn8 must go, while awn9, also on VLAN 100 but on Ethernet, must stay.
TEST_P(AutoWanTest, ReplacesTheEarlierConnectionOfTheSameModeOnly)
{
    detect("mode=PTM vlanid=100 defaultroute=1");
    // Read now, as the link is gone after the third detection; the dot is cut to match the delete
    // lines.
    const std::string sOldLink(sim::withoutDot(value("Device.Ethernet.VLANTermination.1.LowerLayers")));
    detect("mode=ETH vlanid=100");
    ASSERT_THAT(gw.uciNames(), testing::IsSupersetOf({"awn8", "ptm0100", "awn9"}));

    const sim::Outcome xReplaced = detect("mode=PTM vlanid=200 defaultroute=1");

    Lines asDeleted = reply(xReplaced);
    std::erase_if(asDeleted, [](const std::string& sLine) { return !sLine.starts_with("delete"); });
    // Order counts here: a layer is deleted before the one it sits on, and the route and the
    // WANConnection entry follow.
    EXPECT_THAT(asDeleted, ElementsAre("delete Device.IP.Interface.8", "delete Device.PPP.Interface.1",
                                       "delete Device.Ethernet.VLANTermination.1", "delete " + sOldLink,
                                       StartsWith("delete Device.Routing.Router.1.IPv4Forwarding."),
                                       "delete Device.X_KORVEN_COM_NwHardware.WANConnection.2"));
    EXPECT_THAT(gw.uciNames(), testing::IsSupersetOf({"awn9", "eth1100", "awn10", "ptm0200"}));
    EXPECT_THAT(gw.uciNames(), Not(Contains(testing::AnyOf("awn8", "ptm0100", "ptm0100awn8"))));
    EXPECT_EQ(xReplaced.sent(56)["connname"], "awn8");
    EXPECT_THAT(xReplaced.sentIds(), Not(Contains(86u)));
    EXPECT_EQ(value("Device.IP.Interface.10.X_KORVEN_COM_DefaultGateway"), "true");
    EXPECT_EQ(gw.uci("awn10")["metric"], "0");
}

TEST_P(AutoWanTest, TakesTheDhcpClientOfTheEarlierConnectionAlong)
{
    // Client 2 belonged to the first detection and must go with it; client 1 is not part of
    // either.
    run("notify 85 mode=PTM proto=DHCP\nnotify 85 mode=PTM proto=DHCP");
    EXPECT_THAT(db().paths("Device.DHCPv4.Client"),
                ElementsAre("Device.DHCPv4.Client.1.", "Device.DHCPv4.Client.3."));
}

// Both detections need ptm0.100, so removing the earlier connection must stop above it. Deleting
// the VLAN would take the device from under awn9.
TEST_P(AutoWanTest, KeepsTheVlanThatTheNewConnectionSitsOn)
{
    detect("mode=PTM vlanid=100");
    const sim::Outcome xReplaced = detect("mode=PTM vlanid=100");

    EXPECT_THAT(gw.uciNames(), testing::IsSupersetOf({"awn9", "ptm0100"}));
    EXPECT_THAT(gw.uciNames(), Not(Contains("awn8")));
    EXPECT_THAT(sent(xReplaced), Not(Contains(StartsWith("81 iface_name=ptm0.100"))));
    EXPECT_THAT(db().paths("Device.Ethernet.VLANTermination."), SizeIs(1));
}

// The second reply begins with an Ethernet link on Device.ATM.Link.1. instead of a new ATM link,
// and the old IP interface 8 still goes.
TEST_P(AutoWanTest, UsesTheAtmLinkThatIsAlreadyOnTheCircuit)
{
    detect("mode=ATM vpi=8 vci=35 encap=LLC");
    EXPECT_THAT(chainOf(detect("mode=ATM vpi=8 vci=35 encap=LLC")).at(0),
                StartsWith(kLink + "Device.ATM.Link.1."));
    EXPECT_THAT(db().paths("Device.ATM.Link."), SizeIs(1));
    EXPECT_FALSE(db().has("Device.IP.Interface.8"));
}

TEST_P(AutoWanTest, KeepsTheEarlierConnectionWhenTheNewOneCannotBeMade)
{
    detect("mode=ETH vlanid=100");
    const std::string sUci = gw.uciText();
    // Two cases lack a mode and one has VLAN 4095, just above the highest usable id, 4094; these
    // give -1, and a connection that exists already gives -255. The last two are ETH like the
    // earlier connection, which would be lost if it were removed before the new one is accepted.
    const std::pair<const char*, int> aCases[] = {{"mode= proto=DHCP", -1},
                                                  {"proto=DHCP", -1},
                                                  {"mode=ETH proto=DHCP vlanid=4095", -1},
                                                  // The factory's connection is DHCP on this port already.
                                                  {"mode=ETH proto=DHCP", -255}};
    for (const auto& [psFound, nResult] : aCases) {
        const sim::Outcome xRefused = gw.notify(85, sim::fields(psFound));
        EXPECT_EQ(xRefused.nResult, nResult) << psFound;
        EXPECT_THAT(xRefused.aReply, IsEmpty()) << psFound;
        EXPECT_EQ(gw.uciText(), sUci) << psFound;
    }
}

// Group 2 is disabled and group 4 removed. Port 2 still gets its bridge port object and its place
// in the link, but BaseInterfaceName and the uci ifname list just eth0_1 and eth0_3.
TEST_P(AutoWanTest, BuildsTheFactoryLanOverTheEnabledPorts)
{
    run("forget Device.X_KORVEN_COM_NwHardware.LANGroup.4\n"
        "store Device.X_KORVEN_COM_NwHardware.LANGroup.2 Enable=false");
    // With the file emptied, the lan section checked below must come from this call.
    gw.files().write("/etc/config/network", "");

    const sim::Outcome xLan = addLan("ETH");

    EXPECT_EQ(xLan.nResult, 0);
    const std::string sPort = "add Device.Bridging.Bridge.1.Port Enable=true Alias=cpe-SL-BridgePort-";
    // Matches both ends of the line around the alias number, which differs from the first port's
    // and so is not masked.
    const auto member = [&](const std::string& sNumber) {
        return testing::AllOf(StartsWith(sPort), testing::EndsWith(" LowerLayers=Device.Ethernet.Interface." +
                                                                   sNumber + ". Name=eth0_" + sNumber));
    };
    ASSERT_THAT(
        chainOf(xLan),
        ElementsAre(
            sPort + "# Name=br-lan", member("1"), member("2"), member("3"),
            kLink + "Device.Ethernet.Interface.1.,Device.Ethernet.Interface.2.,Device.Ethernet.Interface.3.",
            kInterface + "Name=br-lan " + kOnLink +
                " X_KORVEN_COM_DefaultGateway=false X_KORVEN_COM_UpStream=false",
            "add Device.IP.Interface.cpe-SL-IPInterface-#.IPv4Address Enable=true "
            "Alias=cpe-SL-IPInterfaceIPv4Address-# IPAddress=192.168.1.1 SubnetMask=255.255.255.0 "
            "AddressingType=Static X_KORVEN_COM_Description=BR-LAN, Proto: Static",
            "add Device.Routing.Router.1.IPv4Forwarding Enable=true StaticRoute=false " + kOfInterface,
            "add Device.X_KORVEN_COM_NwHardware.LANConnection ConnectionName=br-lan UciSection=lan "
            "BaseInterfaceName=eth0_1,eth0_3"));
    // The first four objects are the br-lan port and its three members; a set of four shows that
    // no alias is repeated.
    std::set<std::string> asAliases;
    for (size_t unPort = 0; unPort < 4; ++unPort)
        asAliases.insert(xLan.aReply[unPort].aValues["Alias"]);
    EXPECT_THAT(asAliases, SizeIs(4));
    EXPECT_THAT(gw.uci("lan"),
                HasFields("ifname='eth0_1 eth0_3' type=bridge proto=static ipaddr=192.168.1.1 "
                          "netmask=255.255.255.0 multicast_querier=1 forward_delay=15 priority=32768"));
}

// A mode other than ETH is a success that creates nothing, while ETH with no LAN group left is a
// failure.
TEST_P(AutoWanTest, BuildsNoLanButOnEthernetAndFailsWithoutPorts)
{
    const sim::Outcome xOtherMode = addLan("PTM");
    EXPECT_EQ(xOtherMode.nResult, 0);
    EXPECT_THAT(xOtherMode.aReply, IsEmpty());

    for (const std::string& sGroup : db().paths("Device.X_KORVEN_COM_NwHardware.LANGroup."))
        db().remove(sGroup);
    EXPECT_EQ(addLan("ETH").nResult, -1);
    EXPECT_TRUE(gw.logged("Invalid value of LAN Group Count [0]"));
}

} // namespace
