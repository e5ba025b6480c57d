#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;

class WanDeleteTest : public BothDotsTest {
protected:
    WanDeleteTest() { boot(); }
};
SL_BOTH_DOTS(WanDeleteTest);

TEST_P(WanDeleteTest, HandsTheDefaultRouteToTheLastWan)
{
    const Wan xWan = {"PPP", kEthernet, "7", "X_KORVEN_COM_DefaultGateway=true IPv6Enable=true"};
    run(xWan.add());
    db().store("Device.IP.Interface.2", {{"Status", "Up"}});
    run("store Device.IP.Interface.w.IPv4Address.1 IPAddress=203.0.113.9 SubnetMask=255.255.255.255");

    const sim::Outcome xDelete = run(xWan.remove());
    EXPECT_EQ(xDelete.nResult, 0);
    ASSERT_THAT(xDelete.sentIds(), ElementsAre(137, 87, 72, 137, 3, 81, 137, 56, 121, 112, 81));
    EXPECT_EQ(
        xDelete.sent(72),
        sim::fields(
            "connname=wan8 conn_ifname=pppoe-wan8 conntype=ETH mappingobj=Device.IP.Interface.8. addrtype=PPPoE "
            "defconn=1 family=IPv4 ipaddr=203.0.113.9 subnetmask=255.255.255.255"));
    EXPECT_EQ(xDelete.sent(56), sim::fields("connname=wan8 conn_ifname=pppoe-wan8 default_wan=1 conntype=ETH "
                                            "mappingobj=Device.IP.Interface.8. addrtype=PPPoE"));
    EXPECT_EQ(xDelete.sent(112),
              sim::fields("iface_name=eth1 iface_type=WAN iface_mode=ETH status=0 iface_vlanid=7"));
    EXPECT_EQ(xDelete.aSent.back().aPayload, sim::fields("iface_name=eth1.7 iface_flag=1"));
    EXPECT_EQ(xDelete.aSent.at(6).aPayload["event"], "net_up");
    EXPECT_THAT(xDelete.sent(87), HasFields("old_connname=wan8 new_connname=wan2 new_wanstatus=Up"));
    EXPECT_EQ(gw.uci("wan2")["metric"], "0");
    EXPECT_THAT(replyLines(xDelete),
                ElementsAre("delete Device.IP.Interface.8", "delete Device.PPP.Interface.1",
                            "delete Device.Ethernet.VLANTermination.1", "delete Device.Ethernet.Link.7",
                            "delete Device.Routing.Router.1.IPv4Forwarding.8",
                            "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true",
                            "delete Device.X_KORVEN_COM_NwHardware.WANConnection.2"));
}

TEST_P(WanDeleteTest, OfSeveralWansTheNewestInheritsAndAnyOtherGoesQuietly)
{
    run(Wan{"DHCP", kPtm, "", "", "x"}.add() + Wan{"DHCP", kPtm, "", "", "y"}.add() +
        Wan{"DHCP", kPtm}.add());

    // Number 10 begins like the LAN's number.
    const sim::Outcome xPlain = run(Wan{"DHCP", kPtm}.remove());
    EXPECT_THAT(xPlain.sentIds(), ElementsAre(72, 137, 81, 137, 56));
    EXPECT_THAT(xPlain.sent(56), HasFields("connname=wan10 default_wan=0"));
    EXPECT_EQ(gw.uci("wan2")["metric"] + ' ' + gw.uci("wan9")["metric"], "0 999");

    EXPECT_EQ(run("web delete Device.IP.Interface.2").sent(87)["new_connname"], "wan9");
    EXPECT_EQ(gw.uci("wan8")["metric"] + ' ' + gw.uci("wan9")["metric"], "999 0");
}

// The default WAN, wan2, goes while wan8 and wan9 remain. wan8 is to take the route, although the last WAN
// is wan9.
struct Successor {
    const char* psName;
    std::string sWans;
    // Those of wan8 and wan9.
    const char* psMetrics;
};

const Successor kSuccessors[] = {
    {"ARoutedWanBeforeABridgedOne",
     Wan{"Static", kEthernet, "100", "", "s"}.add() + Wan{"Bridged", kEthernet, "20", "", "b"}.add(),
     "0 999"},
    {"ARunningWanBeforeOneSwitchedOff",
     Wan{"DHCP", kPtm, "", "", "d"}.add() + Wan{"PPP", kEthernet, "7", "", "p"}.add() +
         "web set Device.PPP.Interface.p Enable=false\n",
     "0 "},
    {"ARunningWanBeforeOneOnADisabledLayer",
     Wan{"DHCP", kPtm, "", "", "d"}.add() + Wan{"DHCP", kEthernet, "7", "", "e"}.add() +
         "store Device.Ethernet.VLANTermination.e Enable=false\n",
     "0 999"},
    // The gateway's bridge mode. A bridged WAN has no route to offer.
    {"ABridgedWanWhenNoRoutedOneIsLeft", Wan{"Bridged", kEthernet, "20", "", "b"}.add(), "999 "},
};

class SuccessorTest : public BothDotsTableTest<Successor> {
protected:
    SuccessorTest() { boot(); }
};
SL_BOTH_DOTS_TABLE(SuccessorTest, kSuccessors);

TEST_P(SuccessorTest, TheDefaultGoesWhereItCanServeAndKeepsItsMetricOverARestart)
{
    run(row().sWans);
    const sim::Outcome xDelete = run("web delete Device.IP.Interface.2");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_EQ(xDelete.sent(87)["new_connname"], "wan8");
    EXPECT_EQ(value("Device.IP.Interface.8.X_KORVEN_COM_DefaultGateway"), "true");
    EXPECT_EQ(gw.uci("wan8")["metric"] + ' ' + gw.uci("wan9")["metric"], row().psMetrics);

    const std::string sMetric = gw.uci("wan8")["metric"];
    run("restart\nboot");
    EXPECT_EQ(gw.uci("wan8")["metric"], sMetric);
}

TEST_P(WanDeleteTest, ADisabledConnectionCanBeDeletedButAnUntraceableOneCannot)
{
    const Wan xWan = {"PPP", kEthernet, "7"};
    run(xWan.add() +
        "store Device.PPP.Interface.w Enable=false\nstore Device.Ethernet.VLANTermination.w Enable=false");
    EXPECT_EQ(run(xWan.remove()).nResult, 0);
    EXPECT_EQ(gw.uciType("wan8") + gw.uciType("eth17"), "");

    run("store Device.Ethernet.Link.2 LowerLayers=Device.Ethernet.Interface.99.");
    expectNoEffect(gw, "web delete Device.IP.Interface.2", -1);
}

TEST_P(WanDeleteTest, ABridgedConnectionIsAnnouncedWithItsVlanAndBridge)
{
    const Wan xWan = {"Bridged", kEthernet, "7"};
    run(xWan.add());
    const sim::Outcome xDelete = run(xWan.remove());
    EXPECT_THAT(xDelete.sentIds(), ElementsAre(99, 137, 137, 101, 112, 81));
    EXPECT_THAT(xDelete.sent(99), HasFields("conn_ifname=eth1.7 vlanid=7 bridge_connname=br-lan defconn=0"));
}

TEST_P(WanDeleteTest, TheLastWanLeavesNoDefault)
{
    const sim::Outcome xDelete = run("web delete Device.IP.Interface.2");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sent(87),
                HasFields("old_connname=wan2 new_connname='' new_mappingobj='' new_wanstatus=Down"));
    EXPECT_EQ(gw.uciType("wan2"), "");
    EXPECT_FALSE(db().has("Device.X_KORVEN_COM_NwHardware.WANConnection.1"));
    EXPECT_FALSE(db().has("Device.Routing.Router.1.IPv4Forwarding.2"));
    EXPECT_FALSE(db().has("Device.DHCPv4.Client.1"));
}

TEST_P(WanDeleteTest, TellsTheAutoWanService)
{
    run("notify 85 mode=PTM proto=DHCP");
    EXPECT_EQ(run("web delete Device.IP.Interface.8").sent(86), sim::fields("mode=PTM enable=0"));
}

TEST_P(WanDeleteTest, ThePrimaryLanStays)
{
    expectNoEffect(gw, "web\ndelete Device.IP.Interface.1\ndelete Device.Routing.Router.1.IPv4Forwarding.1",
                   -1);
}

TEST_P(WanDeleteTest, NoOtherInterfaceOfTheLanGoesAlone)
{
    run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4\n"
        "web add Device.Ethernet.VLANTermination LowerLayers=eth0_2 VLANID=10");
    // The loopback, a port, the bridge, and the VLAN.
    for (const std::string sInterface : {"3", "4", "8", "9\ndelete Device.Ethernet.VLANTermination.1"})
        expectNoEffect(gw, "web delete Device.IP.Interface." + sInterface, -1);
}

TEST_P(WanDeleteTest, TwoOfAKindAreRefused)
{
    run(Wan{"DHCP", kPtm}.add());
    for (const std::string sNumber : {"5", "6"})
        run("web add Device.Bridging.Bridge." + sNumber + " X_KORVEN_COM_BridgeMembers=wlan" + sNumber +
            "\nweb add Device.Ethernet.VLANTermination." + sNumber + " LowerLayers=eth0_2 VLANID=" + sNumber +
            "\nstore Device.ATM.Link." + sNumber + " LinkType=EoA Name=nas" + sNumber);

    expectNoEffect(gw, "web\ndelete Device.IP.Interface.2\ndelete Device.IP.Interface.w", -1);
    for (const std::string sTable : {"Bridging.Bridge", "Ethernet.VLANTermination", "ATM.Link"})
        expectNoEffect(gw, "web\ndelete Device." + sTable + ".5\ndelete Device." + sTable + ".6", -1);
}

TEST_P(WanDeleteTest, OnlyTheDeletedInterfaceIsTornDown)
{
    const Wan xWan = {"DHCP", kPtm};
    run(xWan.add() + xWan.remove() + "set Device.IP.Interface.2 MaxMTUSize=1400");
    EXPECT_EQ(gw.uciType("wan8") + '/' + gw.uciType("wan2"), "/interface");
}

TEST_P(WanDeleteTest, NoRouteAndNoSectionIsLeftToTheNextConnection)
{
    const Wan xWan = {"DHCP", kEthernet, "7", "X_KORVEN_COM_DefaultGateway=true"};
    run(xWan.add() +
        "web add Device.Routing.Router.1.IPv4Forwarding Alias=r DestIPAddress=10.2.0.0 "
        "DestSubnetMask=255.255.0.0 GatewayIPAddress=203.0.113.9\n"
        "web set Device.Ethernet.VLANTermination.w VLANID=8\n" +
        xWan.remove());
    EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.r.Interface"), "");
    EXPECT_EQ(gw.uciType("eth17"), "");
}

TEST_P(WanDeleteTest, AVlanThatAnotherConnectionLiesOnKeepsBoth)
{
    const Wan xWan = {"PPP", kEthernet, "7"};
    run(xWan.add() + "store Device.IP.Interface.20 LowerLayers=Device.Ethernet.VLANTermination.1");
    expectNoEffect(gw, xWan.remove(), -1);
}

TEST_P(WanDeleteTest, AVlanDeviceThatAnotherTerminationNamesStays)
{
    const Wan xWan = {"PPP", kEthernet, "7"};
    run(xWan.add() + "store Device.Ethernet.VLANTermination.9 Name=eth1.7");
    EXPECT_EQ(run(xWan.remove()).nResult, 0);
    EXPECT_EQ(gw.uciType("wan8"), "");
    EXPECT_EQ(gw.uci("eth17")["ifname"], "eth1.7");
}

TEST_P(WanDeleteTest, AnAtmLinkInUseIsRefusedBeforeAnythingGoes)
{
    const Wan xWan = {"DHCP", "EoA"};
    run(xWan.add());
    EXPECT_EQ(expectNoEffect(gw, "web delete Device.ATM.Link.w", -247).xRefusal->sPath, "Device.ATM.Link.1.");

    run("store Device.Bridging.Bridge.1.Port.9 LowerLayers=Device.ATM.Link.1");
    expectNoEffect(gw, xWan.remove(), -247);

    // A port of another bridge does not count.
    run("forget Device.Bridging.Bridge.1.Port.9\nstore Device.Bridging.Bridge.2.Port.1 LowerLayers=Device.ATM.Link.1.");
    EXPECT_THAT(run(xWan.remove()).asCommands, testing::Contains("/usr/sbin/br2684ctl -k 0"));
}

// Each check takes the object that is deleted, not the first of its kind in the request: the other ATM link
// and VLAN termination here are in use, and only changed.
struct LinkCheck {
    const char* psName;
    Wan xDeleted;
    Wan xKept;
    const char* psChange;
};

const LinkCheck kLinkChecks[] = {
    {"AtmLink",
     {"DHCP", "EoA", "", "", "a"},
     {"DHCP", "EoA", "", "", "b"},
     "set Device.ATM.Link.b Encapsulation=VCMUX"},
    {"VlanTermination",
     {"DHCP", kEthernet, "7", "", "a"},
     {"DHCP", kEthernet, "8", "", "b"},
     "set Device.Ethernet.VLANTermination.b TPID=33024"},
};

class LinkCheckTest : public BothDotsTableTest<LinkCheck> {
protected:
    LinkCheckTest() { boot(); }
};
SL_BOTH_DOTS_TABLE(LinkCheckTest, kLinkChecks);

TEST_P(LinkCheckTest, ChecksTheLinkThatItDeletesAndNoOtherInTheRequest)
{
    run(row().xDeleted.add() + row().xKept.add());
    // The change comes right after the IP interface, before the deleted link of its kind.
    std::string sRequest = row().xDeleted.remove();
    sRequest.insert(sRequest.find('\n', sRequest.find("delete Device.IP.Interface.a")) + 1,
                    std::string(row().psChange) + '\n');
    const sim::Outcome xDelete = run(sRequest);
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sent(NOTIFY_WAN_DEL), HasFields("connname=wan8"));
    EXPECT_FALSE(db().has("Device.IP.Interface.a"));
    EXPECT_EQ(gw.uciType("wan9"), "interface");
}

} // namespace
