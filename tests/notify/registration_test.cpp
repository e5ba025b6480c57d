#include "connection/stored_wan.h"

using namespace testing;

namespace {

const std::string kHardware = "Device.X_KORVEN_COM_NwHardware.";
const std::string kReload = "ubus call network reload";

class GroupRegistrationTest : public BothDotsTest {
protected:
    sim::Outcome announce(const std::string& sGroups)
    {
        return gw.notify(NOTIFY_IFACE_REGISTRATION, sim::fields(sGroups));
    }
};
SL_BOTH_DOTS(GroupRegistrationTest);

TEST_P(GroupRegistrationTest, AddsNewGroupsWithTheLanPortsFirst)
{
    gw.init();
    run("write /tmp/init_done");
    const sim::Outcome xNew = announce(R"(
        Mode=ATM Ifname=early
        Type=WAN Enable=1 LinkEnable=1 Mode=PTM Ifname=ptm0 L1ObjectName=Device.DSL.Channel.1. Bond=1
            MACVLAN=true Protos=DHCP,PPPoE ifname=ignored
        Type=lan Enable=true LinkEnable=true Mode=ETH Ifname=eth9
        Type=LAN Enable=true LinkEnable=false Mode=ETH Ifname=eth0_1 L1ObjectName=Device.Ethernet.Interface.1.
    )");

    EXPECT_EQ(xNew.nResult, 0);
    EXPECT_EQ(xNew.aReply.at(0).sPath, kHardware + "LANGroup.");
    EXPECT_EQ(
        xNew.replied(kHardware + "LANGroup"),
        sim::fields(
            "Enable=true LinkEnable=false Mode=ETH InterfaceName=eth0_1 "
            "MappingLowerLayer=Device.Ethernet.Interface.1. L1ObjectName=Device.Ethernet.Interface.1."));
    EXPECT_EQ(
        xNew.replied(kHardware + "WANGroup"),
        sim::fields("Enable=1 LinkEnable=1 Mode=PTM InterfaceName=ptm0 BondMembers= "
                    "MappingLowerLayer=Device.PTM.Link.1. L1ObjectName=Device.DSL.Channel.1. MACVLAN=true "
                    "Bond=false Protos=DHCP,PPPoE"));
    // The bridge starts although its first port has no link.
    EXPECT_THAT(gw.uciNames(), ElementsAre("loopback", "lan", "iface_ptm0"));
    EXPECT_THAT(xNew.asCommands, ElementsAre(kReload, kReload));
}

TEST_P(GroupRegistrationTest, TheFirstStartGivesEachLanPortItsObjects)
{
    const sim::Outcome xStart = boot();

    ASSERT_GE(xStart.aReply.size(), 4U);
    const auto &xLink = xStart.aReply[1], &xIp = xStart.aReply[2], &xRoute = xStart.aReply[3];
    const std::string sNumber = xLink.aValues["Alias"].substr(std::string("cpe-SL-EthernetLink-").size());
    EXPECT_EQ(xLink.aValues, sim::fields("Enable=true Alias=cpe-SL-EthernetLink-" + sNumber +
                                         " Name=eth0_1 LowerLayers=Device.Ethernet.Interface.1."));
    EXPECT_EQ(xIp.aValues, sim::fields("Name=eth0_1 Alias=cpe-SL-IPInterface-" + sNumber +
                                       " LowerLayers=Device.Ethernet.Link.cpe-SL-EthernetLink-" + sNumber +
                                       ". X_KORVEN_COM_UpStream=false"));
    EXPECT_EQ(xRoute.aValues,
              sim::fields("StaticRoute=false Interface=Device.IP.Interface.cpe-SL-IPInterface-" + sNumber +
                          ". GatewayIPAddress="));
    EXPECT_THAT((std::vector{xLink.unFlag, xIp.unFlag, xRoute.unFlag}), Each(0x400U));

    EXPECT_EQ(value("Device.IP.InterfaceNumberOfEntries"), "7");
    EXPECT_EQ(value(value("Device.IP.Interface.7.LowerLayers") + "Name"), "eth0_4");
    // One reload for the LAN, and one for each WAN group.
    EXPECT_THAT(xStart.asCommands, ElementsAre(kReload, kReload, kReload, kReload));
}

TEST_P(GroupRegistrationTest, TheSameHardwareAgainLeavesTheWansRunning)
{
    boot();
    const std::string sDatabase = db().dump();
    const std::string sUci = gw.uciText();
    const sim::Outcome xAgain = gw.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware());

    EXPECT_EQ(xAgain.nResult, 0);
    EXPECT_THAT(xAgain.aSent, IsEmpty());
    EXPECT_THAT(xAgain.asCommands, ElementsAre(kReload));
    EXPECT_EQ(db().dump(), sDatabase);
    EXPECT_EQ(gw.uciText(), sUci);
}

TEST_P(GroupRegistrationTest, EachGroupIsJudgedByItself)
{
    boot();
    const sim::Outcome xMixed = announce("Type=WAN Enable=true LinkEnable=true " + kEthGroup + R"(
        Type=WAN Enable=true LinkEnable=true Mode=LTE Ifname=wwan0
        Type=WAN Enable=true LinkEnable=false Mode=ETH Ifname=ptm0 L1ObjectName=Device.DSL.Channel.1.
    )");

    ASSERT_EQ(xMixed.aReply.size(), 2U);
    EXPECT_EQ(value(kHardware + "WANGroup.4.InterfaceName"), "wwan0");
    // It is known by its interface, though it came in another mode.
    EXPECT_EQ(xMixed.aReply[1].sPath, kHardware + "WANGroup.2.");
    EXPECT_EQ(xMixed.aReply[1].unOper, OBJ_MODIFY);
    EXPECT_THAT(gw.uciNames(), AllOf(IsSupersetOf({"wan2", "iface_wwan0"}), Not(Contains("iface_ptm0"))));
}

TEST_P(GroupRegistrationTest, NothingHappensWhenTheHardwareCannotBeRead)
{
    gw.init();
    gw.platform().xReads.failAt(1);
    const sim::Outcome xFailed = gw.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware());

    EXPECT_NE(xFailed.nResult, 0);
    EXPECT_THAT(xFailed.aReply, IsEmpty());
    EXPECT_THAT(gw.uciNames(), ElementsAre("loopback"));
}

TEST_P(GroupRegistrationTest, AModeChangeMovesTheConnectionsFromOneLineToTheOther)
{
    storeWan(db(), {.nIndex = 10, .sName = "ptm0_wan10", .sBase = "ptm0", .sL1 = "Device.PTM.Link.1."});
    run("store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.10.");
    boot();
    run("notify WAN_MODE_CHANGE Type=WAN Mode=PTM LinkEnable=false");
    EXPECT_THAT(gw.uciNames(), AllOf(Contains("wan2"), Not(Contains("wan10"))));

    // Only the mode and the link count; the rest comes from the stored group.
    const sim::Outcome xChange = run(R"(notify WAN_MODE_CHANGE
        Type=WAN Mode=ETH LinkEnable=false
        Type= Mode=PTM LinkEnable=true Enable=false Ifname=other MACVLAN=false
        Type=WAN Mode=ATM LinkEnable=true
        Type=LAN Mode=WIFI Ifname=wlan0 Enable=true LinkEnable=true)");

    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_THAT(xChange.asCommands, Contains(kReload).Times(2));
    EXPECT_THAT(gw.uciNames(), AllOf(IsSupersetOf({"iface_ptm0", "ptm0wan10", "wan10"}),
                                     Not(Contains(AnyOf("iface_eth1", "wan2", "iface_wlan0")))));
    EXPECT_EQ(value(kHardware + "WANGroup.1.LinkEnable"), "false");
    EXPECT_THAT(db().values(kHardware + "WANGroup.2"),
                HasFields("Enable=true LinkEnable=true InterfaceName=ptm0 MACVLAN=true"));
}

TEST_P(GroupRegistrationTest, AModeChangeToAnUnknownModeAddsItsGroup)
{
    boot();
    run("notify WAN_MODE_CHANGE Type=WAN Mode=LTE Ifname=wwan0 Enable=true LinkEnable=true Bond=1");

    EXPECT_THAT(db().values(kHardware + "WANGroup.4"), HasFields("Mode=LTE InterfaceName=wwan0 Bond=1"));
    EXPECT_EQ(gw.uci("iface_wwan0")["ifname"], "wwan0");
}

TEST_P(GroupRegistrationTest, StartsEveryGroupAfterInitEvenIfTheHostHasKeptThem)
{
    boot();
    const std::vector<sim::ConfigSection> aSections = gw.uciSections();

    gw.uninit();
    boot();
    EXPECT_EQ(gw.uciSections(), aSections);
}

} // namespace
