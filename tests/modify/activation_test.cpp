/*
 * Sends object changes to a simulated gateway and checks what follows in the UCI configuration,
 * the object database, the reply and the messages sent. A request either just compares and marks
 * what differs, or also activates, which rebuilds the sections of the connections that the objects
 * belong to. A rebuilt section that equals the running one is not announced. Many tests rely on
 * that: they store a new value quietly, touch a related object and see whether the stored value
 * reaches UCI. The fixture boots the gateway first, so wan2 and lan exist before a test adds its
 * own connections from wan8 on.
 */
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;
using testing::IsEmpty;

class ActivationTest : public BothDotsTest {
protected:
    ActivationTest() { boot(); }

    // Both flags go into one call, so the records are compared and activated together. A record
    // may name an object without parameters, as in "set Device.PTM.Link.1". It brings no new value
    // itself, so a difference in UCI then comes from values stored earlier.
    sim::Outcome activate(const std::string& sObjects)
    {
        return gw.call(SL_OP_MODIFY | SL_OP_ACTIVATE, TR69, sim::records(sObjects));
    }
    // The sections of the routed WAN connections that were announced as modified.
    static std::vector<std::string> rebuilt(const sim::Outcome& xOutcome)
    {
        // The order of the messages is kept and repeats are not dropped, so ElementsAre on the
        // result also fails when one connection is announced twice.
        std::vector<std::string> asSections;
        for (const sim::Message& xMessage : xOutcome.aSent) {
            if (xMessage.unId == 57)
                asSections.push_back(xMessage.aPayload["connname"]);
        }
        return asSections;
    }
};
SL_BOTH_DOTS(ActivationTest);

TEST_P(ActivationTest, TheComparisonOnlyMarksWhatDiffers)
{
    // Kept because a comparison alone must leave UCI exactly as it was.
    const std::string sUci = gw.uciText();
    // SL_OP_ACTIVATE is left out, so this is the compare step alone. The first record turns
    // interface 2 off, the second repeats the value that interface 1 already has, and the third
    // adds an object.
    const sim::Outcome xCompared = gw.call(SL_OP_MODIFY, TR69 | WEB,
                                           sim::records("set Device.IP.Interface.2 Enable=false\n"
                                                        "set Device.IP.Interface.1 Enable=true\n"
                                                        "add Device.Ethernet.Link.9 Enable=true"));
    // A marked record makes the result 10. The last call of this test repeats just the unchanged
    // value and gets 0.
    EXPECT_EQ(xCompared.nResult, 10);
    // 0x14 is 4 with the bit 0x10 added. The first record alone carries that bit; the added object
    // comes back as a plain 4, like the unchanged one.
    EXPECT_THAT(xCompared.aReply, ElementsAre(testing::Field(&sim::Record::unOper, 0x14U),
                                              testing::Field(&sim::Record::unOper, 4U),
                                              testing::Field(&sim::Record::unOper, 4U)));
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_EQ(gw.call(SL_OP_MODIFY, TR69, sim::records("set Device.IP.Interface.1 Enable=true")).nResult, 0);
}

TEST_P(ActivationTest, APppConnectionIsRebuiltOnceAndItsSecretsAreNotTraced)
{
    run(Wan{"PPP", kPtm}.add());
    // Two parameters of one PPP interface change together with a routing key, so a rebuild for
    // each parameter would show as a second message 57.
    const sim::Outcome xChange =
        run("server\nset Device.PPP.Interface.w Password=hunter3\nset Device.PPP.Interface.w Username=bob\n"
            "set Device.Routing.RIP X_TAVIK_KeyString=hunter4");
    // The compare step reports 10 for a change, and the activation that follows reports 0 for
    // success.
    EXPECT_EQ(xChange.nCompared, 10);
    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("username=bob password=hunter3 ifname=ptm0_wan8 metric=999"));
    EXPECT_EQ(gw.uciType("ptm0wan8"), "device");
    // The whole list in its order: 57, the announcement of the rebuilt connection, comes last and
    // once.
    EXPECT_THAT(xChange.sentIds(), ElementsAre(72, 137, 81, 81, 57));
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_TRUE(gw.logged("Password is modified"));
    // Both new secrets, hunter3 and hunter4, begin with this word, so one search covers the
    // password and the routing key. The check before it shows that the change was logged at all.
    EXPECT_FALSE(gw.logged("hunter"));
}

TEST_P(ActivationTest, ALowerLayerRebuildsTheConnectionAboveIt)
{
    run(Wan{"PPP", kPtm, "7"}.add());
    // Gives each round a user name of its own, user1 to user4, so that a name left by an earlier
    // round cannot pass for a rebuild.
    int nUser = 0;
    for (const std::string sChange :
         {"Device.Ethernet.Link.w PriorityTagging=true", "Device.Ethernet.VLANTermination.w TPID=1",
          "Device.PTM.Link.1 Alias=line", "Device.IP.Interface.w MaxMTUSize=1400"}) {
        SCOPED_TRACE(sChange);
        // Only stored so far: the rebuild takes it up.
        const std::string sUser = "user" + std::to_string(++nUser);
        run("store Device.PPP.Interface.w Username=" + sUser);
        // None of the four changes names the PPP interface, so message 57 for wan8 shows that the
        // connection was found through its layers.
        EXPECT_THAT(run("server set " + sChange).sent(57), HasFields("connname=wan8 addrtype=PPPoE"));
        EXPECT_EQ(gw.uci("wan8")["username"], sUser);
    }
    // With nothing new for the section, the connection has kept running.
    EXPECT_THAT(run("server set Device.Ethernet.Link.w PriorityTagging=false").aSent, IsEmpty());
}

TEST_P(ActivationTest, ADisabledLayerLeavesTheSectionDeleted)
{
    // Switching a link off is a successful change and not a failed rebuild: the result is 0
    // although the section of the connection on it goes away.
    EXPECT_EQ(run("server set Device.Ethernet.Link.2 Enable=false").nResult, 0);
    EXPECT_EQ(gw.uciType("wan2"), "");
    // Metric 0 belongs to the default route, so wan2 comes back with its role and not merely as a
    // section.
    run("server set Device.Ethernet.Link.2 Enable=true");
    EXPECT_THAT(gw.uci("wan2"), HasFields("proto=dhcp metric=0"));
}

TEST_P(ActivationTest, TheSectionThatItFoundComesBackWhileTheInterfaceIsEnabled)
{
    run(Wan{"DHCP", kPtm}.add());
    // Holds the sections with their contents, so a rebuild that loses or alters a field is noticed
    // too. The match is unordered because a section may come back at another place.
    const std::vector<sim::ConfigSection> aSections = gw.uciSections();
    for (const std::string sInterface : {"w", "3"}) {
        run("server set Device.IP.Interface." + sInterface + " MaxMTUSize=1400");
        EXPECT_THAT(gw.uciSections(), testing::UnorderedElementsAreArray(aSections)) << sInterface;
    }

    // Once it is gone, a connection that is not in use stays down.
    for (const std::string sEnable : {"false", "true"}) {
        // The first round removes wan8. The second shows that enabling the interface again does
        // not write the section back.
        run("server set Device.IP.Interface.w Enable=" + sEnable);
        EXPECT_EQ(gw.uciType("wan8"), "") << sEnable;
    }
}

TEST_P(ActivationTest, EveryNameFollowsANewVlanId)
{
    const std::string sEntries = "Device.X_KORVEN_COM_NwHardware.WANConnection.";
    // Both connections use VLAN 7 on ptm0. The bridged one becomes wan8; the PPP one becomes wan9
    // and has x instead of w in its paths.
    run(Wan{"Bridged", kPtm, "7"}.add() + Wan{"PPP", kPtm, "7", "", "x"}.add());

    // Moves the bridged connection alone, so ptm0_7_wan8 becomes ptm0_8_wan8. The objects, the
    // bridge's member list and UCI each hold a copy of that name, and one left behind would point
    // at a device that is gone.
    const sim::Outcome xBridged = run("server set Device.Ethernet.VLANTermination.w VLANID=8");
    EXPECT_THAT(
        (std::vector{value("Device.IP.Interface.w.Name"), value("Device.Ethernet.Link.w.Name"),
                     value("Device.Bridging.Bridge.1.Port.w.Name"), value(sEntries + "2.ConnectionName"),
                     value(sEntries + "2.ConnInterfaceName"), gw.uci("wan8")["ifname"]}),
        testing::Each("ptm0_8_wan8"));
    // The VLAN termination is named after device and number with a dot, without the connection's
    // suffix.
    EXPECT_EQ(value("Device.Ethernet.VLANTermination.w.Name"), "ptm0.8");
    EXPECT_EQ(value("Device.Bridging.Bridge.1.X_KORVEN_COM_BridgeMembers"),
              "eth0_1,eth0_2,eth0_3,eth0_4,ptm0_8_wan8");
    EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_2 eth0_3 eth0_4 ptm0_8_wan8");
    EXPECT_THAT(xBridged.sent(57), HasFields("old_conn_ifname=ptm0_7_wan8 new_conn_ifname=ptm0_8_wan8"));
    // One comparison covers two sections. The empty left side says that wan8's old device is gone,
    // the right side that VLAN 7 itself stays, since wan9 still uses it.
    EXPECT_EQ(gw.uciType("ptm07wan8") + '/' + gw.uciType("ptm07"), "/interface") << "the VLAN is shared";

    // With this change the last user leaves VLAN 7. Its section now goes as well, and message 112
    // names the number that was given up.
    const sim::Outcome xPpp = run("server set Device.Ethernet.VLANTermination.x VLANID=8");
    // ConnectionName holds no VLAN number for PPP, so the move shows in ConnInterfaceName alone.
    EXPECT_THAT(db().values(sEntries + "3"),
                HasFields("ConnectionName=pppoe-wan9 ConnInterfaceName=ptm0_8_wan9"));
    EXPECT_EQ(gw.uciType("ptm07wan9") + gw.uciType("ptm07"), "");
    EXPECT_THAT(xPpp.sent(112), HasFields("iface_name=ptm0 status=0 iface_vlanid=7"));
}

TEST_P(ActivationTest, ALanVlansNamesFollowItsIdToo)
{
    // The web interface creates eth0_2.10 and puts it into the bridge. The server then changes
    // just the number, and the bridge must follow without a new member list.
    run("web add Device.Ethernet.VLANTermination LowerLayers=eth0_2 VLANID=10\n"
        "web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2.10\n"
        "server set Device.Ethernet.VLANTermination.1 VLANID=11");
    // The section is named like the device but without the dot: eth0_2.11 gives eth0_211.
    EXPECT_THAT(db().values("Device.X_KORVEN_COM_NwHardware.LANConnection.3"),
                HasFields("ConnectionName=eth0_2.11 UciSection=eth0_211"));
    EXPECT_EQ(value(kInterface + "Name"), "eth0_2.11");
    EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_2.11");
    EXPECT_EQ(gw.uciType("eth0_210") + '/' + gw.uciType("eth0_211"), "/interface");
}

TEST_P(ActivationTest, TheDefaultRouteMovesAsForTheWebInterface)
{
    run(Wan{"DHCP", kPtm}.add());
    // The value is pasted in without quotes, so a step can append another parameter to it, as
    // "true MaxMTUSize=1400" does.
    const auto fnSet = [](const char* psInterface, const char* psValue) {
        return std::string("set Device.IP.Interface.") + psInterface +
               " X_KORVEN_COM_DefaultGateway=" + psValue + '\n';
    };
    // The steps build on each other and start with wan2 as the default, so their order matters.
    // The second clears interface 8 and sets interface 2 in one request, which must give one move
    // and not two. The fourth asks for the route on the LAN interface, which leaves it where it
    // is. The last clears it without a successor, so no default remains.
    const struct {
        std::string sObjects;
        const char* psDefault;
        // The old and the new end of the move, if one is announced.
        const char* psMove;
    } axSteps[] = {
        {fnSet("8", "1"), "8", "wan2>wan8"},
        {fnSet("8", "false") + fnSet("2", "true"), "2", "wan8>wan2"},
        {fnSet("2", "true MaxMTUSize=1400"), "2", ">"},
        {fnSet("1", "true"), "2", ">"},
        {fnSet("2", "false"), "", "wan2>"},
    };
    for (const auto& xStep : axSteps) {
        SCOPED_TRACE(xStep.sObjects);
        const sim::Fields aMove = run("server\n" + xStep.sObjects).sent(87);
        // Without a message 87 both names read as empty and just the separator is left, which is
        // what a step without a move expects.
        EXPECT_EQ(aMove["old_connname"] + '>' + aMove["new_connname"], xStep.psMove);
        for (const std::string sNumber : {"1", "2", "8"}) {
            // After the last step psDefault is empty and equals none of the numbers, so each
            // interface must then say false.
            const bool bDefault = sNumber == xStep.psDefault;
            EXPECT_EQ(value("Device.IP.Interface." + sNumber + ".X_KORVEN_COM_DefaultGateway"),
                      bDefault ? "true" : "false");
            // Checked in both directions: the default must have metric 0, and the others must not
            // have it.
            EXPECT_EQ(gw.uci("wan" + sNumber)["metric"] == "0", bDefault);
        }
    }
}

TEST_P(ActivationTest, TheLanIsFoundWithoutAnyWan)
{
    // Takes away the entry of the WAN connection and stores a LAN address that UCI does not have
    // yet. The MTU change that follows must reach the LAN without that entry and take the address
    // up.
    run("forget Device.X_KORVEN_COM_NwHardware.WANConnection.1\nstore Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    EXPECT_THAT(run("server set Device.IP.Interface.1 MaxMTUSize=1400").sent(88), HasFields("connname=lan"));
    EXPECT_EQ(gw.uci("lan")["ipaddr"], "10.0.0.1");
}

TEST_P(ActivationTest, OnlyAConnectionsOwnForwardingEntriesCount)
{
    // Interface 8 ends up with two IPv4 entries: the one that comes with the connection, and
    // number 20, which is a user's route because it says StaticRoute=true. The IPv6 address is
    // there for its prefix, which message 89 repeats.
    run("store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.8.\n" +
        Wan{"Static", kPtm}.add() +
        "add Device.IP.Interface.w.IPv6Address Prefix=2001:db8::/48\n"
        "add Device.Routing.Router.1.IPv6Forwarding Interface=Device.IP.Interface.w\n"
        "store Device.Routing.Router.1.IPv4Forwarding.20 StaticRoute=true Interface=Device.IP.Interface.8.");

    run("server set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.9");
    EXPECT_EQ(gw.uci("wan8")["gateway"], "198.51.100.9");
    // The interface and the parameter are the same as before, but entry 20 is not the connection's
    // own, so nothing is announced.
    EXPECT_THAT(
        run("server set Device.Routing.Router.1.IPv4Forwarding.20 GatewayIPAddress=198.51.100.8").aSent,
        IsEmpty());
    EXPECT_EQ(run("server set Device.Routing.Router.1.IPv6Forwarding.1 NextHop=2001:db8::1").sent(89),
              sim::fields("conn_ifname=ptm0_wan8 prefix=2001:db8::/48 nexthop=2001:db8::1 origin=Static"));
    // A next hop that is not an address is announced as empty; its text is not passed on.
    EXPECT_THAT(run("server set Device.Routing.Router.1.IPv6Forwarding.1 NextHop=router").sent(89),
                HasFields("nexthop=''"));

    // Stored without activation. The same kind of change that sent message 89 for a static
    // connection must now stay silent.
    run("store Device.IP.Interface.w.IPv4Address.1 AddressingType=DHCP");
    EXPECT_THAT(run("server set Device.Routing.Router.1.IPv6Forwarding.1 NextHop=2001:db8::2").aSent,
                IsEmpty());
}

// A host without defaults leaves StaticRoute empty on an entry that it adds itself. Only a user's route says
// true.
TEST_P(ActivationTest, AnEntryThatDoesNotSayStaticRouteIsTheConnectionsOwnAlsoAfterARestart)
{
    run("store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.8.\n" +
        Wan{"Static", kPtm}.add() + "store Device.Routing.Router.1.IPv4Forwarding.w StaticRoute=");

    EXPECT_THAT(
        rebuilt(run("server set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.9")),
        ElementsAre("wan8"));
    EXPECT_EQ(gw.uci("wan8")["gateway"], "198.51.100.9");
    // A section of this name would mean that the entry was taken for a user's route as well as for
    // the connection's gateway.
    EXPECT_THAT(gw.uciType("route8"), IsEmpty());
    // Boot has to arrive at the same fields from what is stored, so the gateway must not depend on
    // anything that was known just while the change ran.
    const sim::Fields aRunning = gw.uci("wan8");

    gw.restart();
    boot();
    EXPECT_EQ(gw.uci("wan8"), aRunning);
    EXPECT_THAT(gw.uciType("route8"), IsEmpty());
}

TEST_P(ActivationTest, ADslLinkRebuildsEveryConnectionOnItAndNoOther)
{
    // wan8 and wan10 run over PTM and wan9 over ATM. PTM link 2 is enabled but carries no
    // connection.
    run(Wan{"PPP", kPtm, "", "", "x"}.add() + Wan{"DHCP", "EoA"}.add() +
        Wan{"DHCP", kPtm, "", "", "y"}.add() + "store Device.PTM.Link.2 Enable=true");
    // A stored multi-WAN member number, which only a rebuild takes up into the metric.
    const auto fnMember = [this](const std::string& sMember) {
        // All three get the new number, so each of them would differ after a rebuild. One that is
        // not announced was left alone and not just rebuilt to an equal section.
        for (const std::string sNumber : {"8", "9", "10"})
            run("store Device.IP.Interface." + sNumber +
                ".IPv4Address.1 X_KORVEN_COM_Description='ETH [MWAN1:member" + sMember + "]'");
    };
    fnMember("2");
    EXPECT_THAT(rebuilt(activate("set Device.PTM.Link.1")), ElementsAre("wan8", "wan10"));
    EXPECT_EQ(gw.uci("wan8")["proto"] + ' ' + gw.uci("wan10")["proto"], "pppoe dhcp");
    // Member 2 gives metric 12 on both PTM connections. wan9 has the same number stored but keeps
    // 999, as nothing has rebuilt it yet.
    EXPECT_EQ(gw.uci("wan8")["metric"] + ' ' + gw.uci("wan9")["metric"] + ' ' + gw.uci("wan10")["metric"],
              "12 999 12");
    fnMember("3");
    EXPECT_THAT(rebuilt(activate("set Device.ATM.Link.1")), ElementsAre("wan9"));
    // wan8 and wan10 still have member 3 waiting from the previous step, so a rebuild of either
    // would show here.
    EXPECT_THAT(rebuilt(activate("set Device.PTM.Link.2")), IsEmpty());
}

TEST_P(ActivationTest, ABridgePortRebuildsItsBridgedConnection)
{
    // VLAN 8 is stored without activation, and the port's new Alias then serves as the trigger
    // that takes it up.
    run(Wan{"Bridged", kEthernet, "7"}.add() + "store Device.Ethernet.VLANTermination.w VLANID=8");
    const sim::Outcome xChange = run("server set Device.Bridging.Bridge.1.Port.w Alias=tv");
    // The message mixes both states: conn_ifname is still eth1.7, the device from before the
    // rebuild, while vlanid is already 8.
    EXPECT_THAT(xChange.sent(99), HasFields("connname=wan8 conn_ifname=eth1.7 vlanid=8"));
    EXPECT_EQ(gw.uci("wan8")["ifname"], "eth1.8");
}

TEST_P(ActivationTest, ARebuiltLanIsAnnouncedWithEqualOldAndNewValues)
{
    // UCI already matches what is stored, so this rebuild has nothing to announce.
    EXPECT_THAT(activate("set Device.IP.Interface.1").aSent, IsEmpty());

    run("store Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    const sim::Outcome xChange = activate("set Device.IP.Interface.1");
    // The address did change, yet the fields for the old values carry the new one too: old_ipaddr
    // is already 10.0.0.1.
    EXPECT_EQ(xChange.sent(88),
              sim::fields("connname=lan old_conn_ifname=br-lan new_conn_ifname=br-lan conntype=ETH "
                          "mappingobj=Device.IP.Interface.1. addrtype=Static old_ipaddr=10.0.0.1 "
                          "old_subnetmask=255.255.255.0 new_ipaddr=10.0.0.1 new_subnetmask=255.255.255.0"));
    EXPECT_THAT(gw.uci("lan"), HasFields("ipaddr=10.0.0.1 type=bridge ifname='eth0_1 eth0_2 eth0_3 eth0_4'"));
}

// Earlier releases stored a bridge's address without AddressingType, and such a bridge is static as well.
struct StoredBridge {
    const char* psName;
    const char* psAddressingType;
};

const StoredBridge kStoredBridges[] = {{"WithAddressingType", "Static"}, {"WithoutAddressingType", ""}};

class BridgeRebuildTest : public BothDotsTableTest<StoredBridge> {
protected:
    BridgeRebuildTest() { boot(); }
};
SL_BOTH_DOTS_TABLE(BridgeRebuildTest, kStoredBridges);

TEST_P(BridgeRebuildTest, AFurtherBridgeIsRebuiltWithoutTheNewsOfThePrimaryLan)
{
    // Names the bridge's IP interface without a parameter. This class does not derive from
    // ActivationTest, so it needs its own helper.
    const auto activate = [this] {
        return gw.call(SL_OP_MODIFY | SL_OP_ACTIVATE, TR69, sim::records("set " + kInterface));
    };
    run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4");
    // The bridge has just been added, so its rebuilt section equals the running one.
    EXPECT_THAT(activate().aSent, IsEmpty());

    run("store " + kInterface +
        "IPv4Address.1 IPAddress=192.168.2.1 SubnetMask=255.255.255.0 AddressingType=" +
        row().psAddressingType);
    const sim::Outcome xChange = activate();
    // The list is exact because message 88, which the primary LAN sends after a rebuild, must not
    // be in it.
    EXPECT_THAT(xChange.sentIds(), ElementsAre(NOTIFY_BRIDGE_DOWN, NOTIFY_SYS_ZRT_INTF_DEL));
    // Static is expected in both rows, also where the stored type is empty.
    EXPECT_THAT(xChange.sent(NOTIFY_BRIDGE_DOWN),
                HasFields("connname=lan2 conn_ifname=br-lan2 addrtype=Static ipaddr=192.168.2.1"));
    EXPECT_THAT(gw.uci("lan2"), HasFields("proto=static ipaddr=192.168.2.1 type=bridge ifname=eth0_4"));
}

TEST_P(ActivationTest, AConnectionThatCannotBeRebuiltHarmsNoOther)
{
    // Interface 20 stands on link 99, which the test does not create, and PPP interface 1 on the
    // link of wan2. Interface 2 gets a static address in place of its DHCP, so that its own
    // rebuild is visible.
    run("store Device.PPP.Interface.1 Enable=true LowerLayers=Device.Ethernet.Link.2.\n"
        "store Device.IP.Interface.20 Enable=true Name=stray LowerLayers=Device.Ethernet.Link.99.\n"
        "store Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress=198.51.100.2 "
        "SubnetMask=255.255.255.0");
    const std::vector<std::string> asSections = gw.uciNames();

    // The two objects that lead to no rebuild come first, so wan2 is reached after them.
    const sim::Outcome xChange = activate("set Device.PPP.Interface.1\nset Device.IP.Interface.20\n"
                                          "set Device.IP.Interface.2\nset Device.DNS.Relay");
    // A connection that cannot be rebuilt is logged and does not make the whole request fail.
    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_THAT(rebuilt(xChange), ElementsAre("wan2"));
    EXPECT_THAT(xChange.sent(72), HasFields("connname=wan2 defconn=1"));
    // The network is reloaded once for the request, not once for each object in it.
    EXPECT_THAT(xChange.asCommands, testing::Contains("ubus call network reload").Times(1));
    EXPECT_THAT(gw.uciNames(), testing::UnorderedElementsAreArray(asSections));
    EXPECT_TRUE(gw.logged("Connection Modification failed"));
}

TEST_P(ActivationTest, ADeletedLayerIsTakenFromUnderTheFirstOneAboveIt)
{
    const std::string sIp = "Device.IP.Interface.20";
    const std::string sPpp = "Device.PPP.Interface.20";
    const std::string sVlan = "Device.Ethernet.VLANTermination.20";
    const std::string sLink = "Device.Ethernet.Link.20";
    // Everything in asAbove points at the deleted object, but just sDetached is answered. The
    // expected choice is a VLAN termination before an IP interface or an Ethernet link, and an IP
    // interface before a PPP interface. With all of IP, PPP and VLAN on the deleted link, the VLAN
    // is taken.
    const struct {
        std::string sDeleted;
        std::vector<std::string> asAbove;
        std::string sDetached;
    } axCases[] = {
        {sPpp, {sIp}, sIp},
        {sLink, {sIp, sPpp, sVlan}, sVlan},
        {sLink, {sIp, sPpp}, sIp},
        {sLink, {sPpp}, sPpp},
        {sVlan, {sIp, sPpp}, sIp},
        {sVlan, {sPpp}, sPpp},
        {"Device.Bridging.Bridge.1.Port.2", {sLink, sVlan}, sVlan},
    };
    for (const auto& xCase : axCases) {
        // Clears the references of the previous case, since one left over could change which
        // object comes first.
        for (const std::string& sPath : {sIp, sPpp, sVlan, sLink})
            db().store(sPath, {{"LowerLayers", ""}});
        for (const std::string& sPath : xCase.asAbove)
            db().store(sPath, {{"LowerLayers", xCase.sDeleted + '.'}});

        // The reply has two lines however many objects stand above: the delete itself and one set
        // that empties LowerLayers.
        const sim::Outcome xDelete = activate("delete " + xCase.sDeleted);
        EXPECT_THAT(replyLines(xDelete), ElementsAre("delete " + xCase.sDeleted, "set " + xCase.sDetached));
        EXPECT_EQ(xDelete.replied(xCase.sDetached), sim::fields("LowerLayers=''"));
    }
}

} // namespace
