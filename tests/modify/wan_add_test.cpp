#include "modify/requests.h"

namespace {

using namespace requests;
using testing::Contains;
using testing::ElementsAre;

struct Kind {
    const char* psName;
    Wan xWan;
    std::string sIfname;
    std::string sSection;
    std::string sOptions;
    std::string sDescription;
};

const std::string kStatic =
    "proto=static ipaddr=198.51.100.2 netmask=255.255.255.0 gateway=198.51.100.1 dns=192.0.2.53 force_link=0 metric=999 ";
const std::string kPppoe = "proto=pppoe username=alice password=hunter2 keepalive='30 5' metric=999 ";

const Kind kKinds[] = {
    {"StaticOnMacvlan",
     {"Static", kPtm},
     "ptm0_wan8",
     "wan8",
     kStatic + "ifname=ptm0_wan8",
     "PTM WAN, Proto: Static"},
    {"DhcpOnVlan",
     {"DHCP", kEthernet, "4094"},
     "eth1.4094",
     "wan8",
     "proto=dhcp metric=999 ifname=eth1.4094",
     "ETH WAN, Proto: DHCP, VLAN: 4094"},
    {"DhcpOnAtm",
     {"DHCP", "EoA"},
     "nas0",
     "wan8",
     "proto=dhcp metric=999 ifname=nas0",
     "ATM WAN, Proto: DHCP"},
    {"Pppoe",
     {"PPP", kEthernet},
     "pppoe-wan8",
     "wan8",
     kPppoe + "ifname=eth1 mtu=1492",
     "ETH WAN, Proto: PPPoE"},
    {"PppoeOnVlanAndMacvlan",
     {"PPP", kPtm, "7"},
     "pppoe-wan8",
     "wan8",
     kPppoe + "ifname=ptm0_7_wan8 mtu=1492",
     "PTM WAN, Proto: PPPoE, VLAN: 7"},
    {"Pppoa",
     {"PPP", "PPPoA"},
     "pppoa-wan8",
     "wan8",
     "proto=pppoa username=alice password=hunter2 vci=35 vpi=8 encaps=llc metric=999 mtu=1492",
     "ATM WAN, Proto: PPPoA"},
    {"Ipoa", {"Static", "IPoA"}, "nas0", "ipoa_wan8", kStatic + "ifname=nas0", "ATM WAN, Proto: Static"},
    {"PppoeOnAtmVlan",
     {"PPP", "EoA", "1"},
     "pppoe-wan8",
     "wan8",
     kPppoe + "ifname=nas0.1 mtu=1492",
     "ATM WAN, Proto: PPPoE, VLAN: 1"},
    {"BridgedOnVlan",
     {"Bridged", kEthernet, "7"},
     "eth1.7",
     "wan8",
     "ifname=eth1.7 metric=999",
     "ETH WAN, Proto: Bridged, VLAN: 7"},
    {"Bridged",
     {"Bridged", kPtm},
     "ptm0_wan8",
     "wan8",
     "ifname=ptm0_wan8 metric=999",
     "PTM WAN, Proto: Bridged"},
};

class WanKindTest : public BothDotsTableTest<Kind> {
protected:
    WanKindTest()
    {
        // With this, start-up configures every WAN.
        db().store("Device.X_TAVIK_CurrentNetwork", {{"WanIpInterface", ""}});
        boot();
    }

    sim::Fields options() const { return sim::fields(row().sOptions + " rps=0 xps=0"); }
};
SL_BOTH_DOTS_TABLE(WanKindTest, kKinds);

TEST_P(WanKindTest, IsWrittenStoredAndAnnounced)
{
    const sim::Outcome xAdd = run(row().xWan.add());
    EXPECT_EQ(xAdd.nResult, 0);
    EXPECT_EQ(gw.uci(row().sSection), options());
    EXPECT_THAT(db().values(kInterface),
                HasFields("Name=" + row().sIfname + " Status=Down X_KORVEN_COM_UpStream=true"));
    EXPECT_EQ(value(kInterface + "IPv4Address.1.X_KORVEN_COM_Description"), row().sDescription);
    EXPECT_THAT(db().values("Device.X_KORVEN_COM_NwHardware.WANConnection.2"),
                HasFields("ConnectionName=" + row().sIfname + " UciSection=" + row().sSection));
    EXPECT_THAT(xAdd.sent(row().xWan.sKind == "Bridged" ? NOTIFY_BRIDGED_WAN_ADD : NOTIFY_WAN_ADD),
                HasFields("connname=" + row().sSection + " conn_ifname=" + row().sIfname +
                          " default_wan=0 mappingobj=" + kInterface));
    EXPECT_THAT(xAdd.asCommands, Contains("ubus call network reload"));
    EXPECT_FALSE(gw.logged("hunter2"));
}

TEST_P(WanKindTest, LeavesNothingBehindWhenItIsDeleted)
{
    const std::string sUci = gw.uciText();
    const std::string sDatabase = db().dump();
    ASSERT_EQ(run(row().xWan.add()).nResult, 0);
    EXPECT_EQ(run(row().xWan.remove()).nResult, 0);
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_EQ(db().dump(), sDatabase);
}

TEST_P(WanKindTest, ComesBackAfterARestart)
{
    ASSERT_EQ(run(row().xWan.add()).nResult, 0);
    const std::string sMembers = gw.uci("lan")["ifname"];
    gw.restart();
    boot();

    EXPECT_EQ(gw.uci(row().sSection), options());
    EXPECT_EQ(gw.uci("lan")["ifname"], sMembers);
}

// A host that has no defaults of its own leaves out what the request leaves out, and the simulator's own
// defaults (Enable false, MaxMRUSize 1500) must not win either. Ports that are not 1500 bytes show the MTU.
TEST_P(WanKindTest, ComesBackAsItRanWhenNoObjectSaysEnable)
{
    std::string sAdd = row().xWan.add();
    for (size_t unAt = sAdd.find(" Enable=true"); unAt != std::string::npos; unAt = sAdd.find(" Enable=true"))
        sAdd.erase(unAt, std::string(" Enable=true").size());
    run("write /sys/class/net/eth0_1/mtu 1600");
    ASSERT_EQ(run(sAdd).nResult, 0);
    const sim::Fields aRunning = gw.uci(row().sSection);
    if (row().xWan.sKind == "PPP") {
        EXPECT_EQ(aRunning["mtu"], "1592");
    }

    gw.restart();
    run("write /sys/class/net/eth0_1/mtu 1600");
    boot();
    EXPECT_EQ(gw.uci(row().sSection), aRunning);
}

TEST_P(WanKindTest, IsWrittenAlikeByAChangeThatChangesNothing)
{
    ASSERT_EQ(run(row().xWan.add()).nResult, 0);
    const std::string sEntry = "Device.X_KORVEN_COM_NwHardware.WANConnection.2";
    const sim::Fields aEntry = db().values(sEntry);

    const sim::Outcome xChange = run("web set Device.IP.Interface.w.IPv4Address.1 Enable=true");
    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_EQ(gw.uci(row().sSection), options());
    EXPECT_EQ(db().values(sEntry), aEntry);
    // So it has kept running, and there is nothing to tell.
    EXPECT_THAT(xChange.aSent, testing::IsEmpty());
}

const std::string kDefault = "X_KORVEN_COM_DefaultGateway=TRUE";
const std::string kStaticOnVlan = Wan{"Static", kPtm, "7", kDefault}.add();

struct Failure {
    const char* psName;
    std::string sRequest;
    int nResult;
    // What is there already, beside the DHCP connection on eth1.
    std::string sBefore = {};
};

std::string disabled(const Wan& xWan, const std::string& sTable)
{
    return replaced(xWan.add(), sTable + " Alias=w Enable=true", sTable + " Alias=w Enable=false");
}

const Failure kFailures[] = {
    {"SecondIpConnection", Wan{"Static", kEthernet}.add(), -255},
    {"BridgedBesideAnother", Wan{"Bridged", kEthernet}.add(), -253},
    {"PppoeBesideBridged", Wan{"PPP", kEthernet, "7", "", "x"}.add(), -254,
     Wan{"Bridged", kEthernet, "7"}.add()},
    {"VlanOnIpoa", Wan{"Static", "IPoA", "7"}.add(), -250},
    {"SecondOnPppoa", Wan{"PPP", "Device.ATM.Link.1.", "", "", "x"}.add(), -248, Wan{"PPP", "PPPoA"}.add()},
    {"VlanIdTooHigh", Wan{"DHCP", "EoA", "4095"}.add(), -1},
    {"VlanIdZero", Wan{"DHCP", kPtm, "0"}.add(), -1},
    {"BadAddress", replaced(kStaticOnVlan, "198.51.100.2", "198.51.100"), -1},
    {"BadGateway", replaced(kStaticOnVlan, "198.51.100.1", "gateway"), -1},
    {"BadDnsServer", replaced(kStaticOnVlan, "192.0.2.53", "::1/6$(reboot)"), -217},
    {"BadPppoaCircuit", replaced(Wan{"PPP", "PPPoA", "", kDefault}.add(), "8/35", "256/35"), -1},
    {"BadAtmCircuit", replaced(Wan{"DHCP", "EoA"}.add(), "8/35", "8/0"), -1},
    {"IpOnPppoa", Wan{"DHCP", "PPPoA", "", kDefault}.add(), -1},
    {"NoAddressingType", replaced(Wan{"DHCP", kPtm}.add(), "add Device.DHCPv4", "#"), -1},
    {"DisabledPpp", disabled({"PPP", kPtm, "7", kDefault}, "Device.PPP.Interface"), -1},
    {"DisabledVlan", disabled({"PPP", kPtm, "7", kDefault}, "Device.Ethernet.VLANTermination"), -1},
    {"DisabledLink", disabled({"DHCP", "EoA"}, "Device.Ethernet.Link"), -1},
    {"DisabledPort", disabled({"Bridged", kPtm}, "Device.Bridging.Bridge.1.Port"), -1},
    {"DisabledAtmLink", disabled({"DHCP", "EoA"}, "Device.ATM.Link"), -1},
    {"DisabledPtmLink", Wan{"DHCP", kPtm}.add(), -1, "store Device.PTM.Link.1 Enable=0"},
    {"BadAddressOnNewAtmLink", replaced(Wan{"Static", "IPoA"}.add(), "255.255.255.0", "mask"), -1},
    {"DisabledHardware", Wan{"DHCP", kPtm}.add(), -1,
     "store Device.X_KORVEN_COM_NwHardware.WANGroup.2 Enable=false"},
};

class WanAddFailureTest : public BothDotsTableTest<Failure> {};
SL_BOTH_DOTS_TABLE(WanAddFailureTest, kFailures);

TEST_P(WanAddFailureTest, ChangesAndSendsNothing)
{
    boot();
    ASSERT_EQ(run(row().sBefore).nResult, 0);
    const sim::Outcome xAdd = expectNoEffect(gw, row().sRequest, row().nResult);
    EXPECT_EQ(xAdd.xRefusal.value_or(sim::Refusal{-1, "", "", ""}).nCode, row().nResult);
}

class WanAddTest : public BothDotsTest {
protected:
    WanAddTest() { boot(); }
};
SL_BOTH_DOTS(WanAddTest);

TEST_P(WanAddTest, TakesTheDefaultRouteFromAMultiWanMember)
{
    db().store("Device.IP.Interface.2.IPv4Address.1", {{"X_KORVEN_COM_Description", "ETH [MWAN1:member2]"}});
    const sim::Outcome xAdd = run(Wan{"PPP", kEthernet, "7", kDefault + " IPv6Enable=1"}.add());

    ASSERT_THAT(xAdd.sentIds(), ElementsAre(112, 55, 120, 137, 87));
    EXPECT_EQ(xAdd.sent(112),
              sim::fields("iface_name=eth1 iface_type=WAN iface_mode=ETH status=1 iface_vlanid=7"));
    EXPECT_EQ(xAdd.sent(55), sim::fields("connname=wan8 conn_ifname=pppoe-wan8 default_wan=1 conntype=ETH "
                                         "mappingobj=Device.IP.Interface.8. addrtype=PPPoE"));
    EXPECT_EQ(xAdd.sent(120), xAdd.sent(55));
    EXPECT_THAT(xAdd.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_EQ(
        xAdd.sent(87),
        sim::fields(
            "old_connname=wan2 old_conn_ifname=eth1 old_mappingobj=Device.IP.Interface.2. new_connname=wan8 "
            "new_conn_ifname=pppoe-wan8 new_mappingobj=Device.IP.Interface.8. new_wanstatus=Down"));
    EXPECT_EQ(gw.uci("wan2")["metric"], "12");
    EXPECT_EQ(gw.uci("wan8")["metric"], "0");
    EXPECT_THAT(
        replyLines(xAdd),
        ElementsAre(
            "set Device.IP.Interface.8 Enable*=true X_KORVEN_COM_DefaultGateway=true IPv6Enable=1 "
            "Name=pppoe-wan8 Status*=Down X_KORVEN_COM_UpStream=true",
            "set Device.PPP.Interface.1 Enable=true LCPEcho=30 LCPEchoRetry=5 Name=pppoe-wan8 MaxMRUSize=1492",
            "set Device.Ethernet.VLANTermination.1 Enable=true Name=eth1.7",
            "set Device.Ethernet.Link.7 Enable=true Name=eth1.7",
            "add Device.IP.Interface.8.IPv4Address IPAddress*= SubnetMask*= AddressingType=X_KORVEN_COM_PPPoE "
            "X_KORVEN_COM_Description=ETH WAN, Proto: PPPoE, VLAN: 7",
            "add Device.IP.Interface.8.IPv6Address IPAddress*= Status*=Disabled",
            "add Device.Routing.Router.1.IPv4Forwarding StaticRoute=false Interface=Device.IP.Interface.8. "
            "Enable=true GatewayIPAddress*=",
            "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false",
            "add Device.X_KORVEN_COM_NwHardware.WANConnection ConnectionName=pppoe-wan8 UciSection=wan8 "
            "BaseInterfaceName=eth1 ConnInterfaceName=eth1.7 AddressType=PPPoE"));
}

struct Mtu {
    const char* psName;
    // Nothing, or the MaxMRUSize of the request.
    std::string sMaxMRUSize;
    std::string sMtu;
};

// The simulator's database says 1500 where the request gives no MaxMRUSize, as a host may.
const Mtu kMtus[] = {
    {"None", "", "1592"}, {"Smaller", "MaxMRUSize=1400 ", "1400"}, {"Larger", "MaxMRUSize=1700 ", "1592"}};

class PppMtuTest : public BothDotsTableTest<Mtu> {
protected:
    void startOnLargePorts()
    {
        run("write /sys/class/net/eth0_1/mtu 1600");
        boot();
    }
};
SL_BOTH_DOTS_TABLE(PppMtuTest, kMtus);

TEST_P(PppMtuTest, IsTheSameAtTheAddARebuildAndARestart)
{
    startOnLargePorts();
    ASSERT_EQ(
        run(replaced(Wan{"PPP", kEthernet}.add(), "Username=", row().sMaxMRUSize + "Username=")).nResult, 0);
    EXPECT_EQ(gw.uci("wan8")["mtu"], row().sMtu);

    ASSERT_THAT(run("server set Device.PPP.Interface.w Username=bob").sent(NOTIFY_WAN_MODIFY),
                HasFields("connname=wan8"));
    EXPECT_EQ(gw.uci("wan8")["mtu"], row().sMtu);

    gw.restart();
    startOnLargePorts();
    EXPECT_EQ(gw.uci("wan8")["mtu"], row().sMtu);
}

TEST_P(WanAddTest, TheFirstDefaultHasNoPredecessor)
{
    db().store("Device.IP.Interface.2", {{"X_KORVEN_COM_DefaultGateway", "false"}});
    const sim::Fields aOther = gw.uci("wan2");
    const sim::Outcome xAdd = run(Wan{"DHCP", kPtm, "", kDefault}.add());
    EXPECT_THAT(xAdd.sent(87),
                HasFields("old_connname='' old_conn_ifname='' old_mappingobj='' new_connname=wan8"));
    EXPECT_THAT(xAdd.replied("Device.IP.Interface.2"), testing::IsEmpty());
    EXPECT_EQ(gw.uci("wan8")["metric"], "0");
    EXPECT_EQ(gw.uci("wan2"), aOther);
}

TEST_P(WanAddTest, OnlySomeKindsShareADeviceButAllShareAMacvlanBase)
{
    const std::string asKinds[] = {"Static", "DHCP", "PPP", "Bridged"};
    // The new connection down, the existing one across.
    const int anResults[4][4] = {
        {-255, -255, 0, -255}, {-255, -255, 0, -255}, {0, 0, 0, -254}, {-253, -253, -253, -253}};
    for (size_t unOld = 0; unOld < 4; ++unOld) {
        for (size_t unNew = 0; unNew < 4; ++unNew) {
            SCOPED_TRACE(asKinds[unNew] + " beside " + asKinds[unOld]);
            const std::string sVlan = std::to_string(10 + unOld * 4 + unNew);
            ASSERT_EQ(run(Wan{asKinds[unOld], kEthernet, sVlan, "", "old" + sVlan}.add()).nResult, 0);
            const Wan xNew = {asKinds[unNew], kEthernet, sVlan, "", "new" + sVlan};
            EXPECT_EQ(run(xNew.add()).nResult, anResults[unNew][unOld]);
        }
    }
    // With MACVLAN not even a connection on the bare base interface is in the way.
    run("store Device.X_KORVEN_COM_NwHardware.WANConnection.1 ConnInterfaceName=ptm0");
    EXPECT_EQ(run(Wan{"DHCP", kPtm}.add()).nResult, 0);
}

TEST_P(WanAddTest, ARefusedAtmConnectionIsNamedInTheErrorObject)
{
    const sim::Outcome xAdd = run(Wan{"PPP", "PPPoA", "7"}.add());
    EXPECT_EQ(xAdd.xRefusal, (sim::Refusal{-250, kInterface, "", ""}));
    EXPECT_EQ(xAdd.aReply.size(), 1U);
}

TEST_P(WanAddTest, OnlyANewAtmLinkGetsANasInterface)
{
    run(Wan{"DHCP", "EoA"}.add());
    const sim::Outcome xShared = run(Wan{"PPP", "Device.ATM.Link.1.", "", "", "x"}.add());
    EXPECT_THAT(xShared.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_EQ(gw.uci("wan9")["ifname"], "nas0");

    run(replaced(Wan{"DHCP", "EoA", "", "", "y"}.add(), "8/35", "8/36"));
    EXPECT_EQ(value("Device.ATM.Link.y.Name"), "nas1");
    EXPECT_EQ(gw.uci("wan10")["ifname"], "nas1");
}

TEST_P(WanAddTest, ARoutedAtmLinkTakesNoMacvlan)
{
    run("store Device.X_KORVEN_COM_NwHardware.WANGroup.3 MACVLAN=true");
    run(Wan{"DHCP", "EoA", "", "", "x"}.add());
    ASSERT_EQ(gw.uci("wan8")["ifname"], "nas0_wan8");

    run(replaced(Wan{"Static", "IPoA"}.add(), "8/35", "8/36"));
    EXPECT_EQ(gw.uci("ipoa_wan9")["ifname"], "nas1");
    EXPECT_EQ(run("web set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3").nResult, 0);
    EXPECT_THAT(gw.uci("ipoa_wan9"), HasFields("ifname=nas1 ipaddr=198.51.100.3"));
}

TEST_P(WanAddTest, ReadsAStoredPppoaLink)
{
    run("store Device.ATM.Link.1 Enable=true LinkType=PPPoA DestinationAddress=1/32 Encapsulation=VCMUX");
    EXPECT_EQ(run(Wan{"PPP", "Device.ATM.Link.1."}.add()).nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("proto=pppoa vpi=1 vci=32 encaps=vc"));
}

TEST_P(WanAddTest, FailsWhenTheNasInterfaceCannotBeMade)
{
    gw.platform().aExitStatuses["br2684ctl"] = 255;
    const sim::Outcome xAdd = run(Wan{"DHCP", "EoA"}.add());
    EXPECT_EQ(xAdd.nResult, -1);
    EXPECT_EQ(gw.uciType("wan8"), "");
    EXPECT_THAT(xAdd.sentIds(), testing::IsEmpty());
}

TEST_P(WanAddTest, AStaticConnectionAnnouncesItsPrefix)
{
    const sim::Outcome xAdd =
        run(Wan{"Static", kPtm}.add() +
            "add Device.IP.Interface.w.IPv6Address IPAddress=2001:db8::2/48 Prefix=2001:db8::/48\n"
            "add Device.Routing.Router.1.IPv6Forwarding NextHop=nowhere");
    EXPECT_EQ(xAdd.sent(89),
              sim::fields("conn_ifname=ptm0_wan8 prefix=2001:db8::/48 nexthop=nowhere origin=Static"));
    EXPECT_EQ(gw.uci("wan8")["ip6addr"], "2001:db8::2/64");
    EXPECT_EQ(value("Device.Routing.Router.1.IPv6Forwarding.1.NextHop"), "");
    EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.w.StaticRoute"), "false");
}

TEST_P(WanAddTest, AStaticConnectionKeepsItsGatewayAndPrefixLengthOverARestart)
{
    const Wan xWan = {"Static", kPtm, "", kDefault};
    for (const std::string sAddress : {"2001:db8::2", "2001:db8::2/48"}) {
        SCOPED_TRACE(sAddress);
        run(replaced(xWan.add(), "Enable=true Interface=Device.IP.Interface.w Gateway", "Gateway") +
            "add Device.IP.Interface.w.IPv6Address IPAddress=" + sAddress);
        const std::string sSection = value("Device.X_KORVEN_COM_NwHardware.WANConnection.2.UciSection");
        db().store("Device.X_TAVIK_CurrentNetwork",
                   {{"WanIpInterface", db().at("Device.IP.Interface.w").path()}});

        run("restart\nboot");
        EXPECT_THAT(gw.uci(sSection), HasFields("gateway=198.51.100.1 ip6addr=2001:db8::2/64"));
        run(xWan.remove());
    }
}

// A static WAN's form may send its gateway's entry as a default route. StaticRoute, or a destination
// elsewhere, makes it a user's route, which is no gateway of the WAN's and is written as a route of its own.
struct GatewayEntry {
    const char* psName;
    std::string sValues;
    bool bOwn;
    // The route section of a user's route. Without StaticRoute it is one only where the host's default says
    // so.
    std::string sRoute = {};
};

const GatewayEntry kGatewayEntries[] = {
    {"DefaultRoute", "DestIPAddress=0.0.0.0 DestSubnetMask=0.0.0.0", true},
    {"EmptyDestination", "DestIPAddress= DestSubnetMask=", true},
    {"DestinationAlone", "DestIPAddress=0.0.0.0", true},
    {"StaticRoute", "StaticRoute=true DestIPAddress=0.0.0.0 DestSubnetMask=0.0.0.0", false,
     "interface=wan8 target=0.0.0.0 netmask=0.0.0.0 gateway=198.51.100.1"},
    {"AnotherDestination", "DestIPAddress=10.9.0.0 DestSubnetMask=0.0.0.0", false},
    {"AnotherMask", "StaticRoute=1 DestIPAddress=0.0.0.0 DestSubnetMask=255.0.0.0", false,
     "interface=wan8 target=0.0.0.0 netmask=255.0.0.0 gateway=198.51.100.1"},
};

class GatewayEntryTest : public BothDotsTableTest<GatewayEntry> {
protected:
    std::vector<sim::Fields> routeSections()
    {
        std::vector<sim::Fields> aRoutes;
        for (const auto& [sName, sType, aOptions] : gw.uciSections()) {
            if (sType == "route")
                aRoutes.push_back(aOptions);
        }
        return aRoutes;
    }
};
SL_BOTH_DOTS_TABLE(GatewayEntryTest, kGatewayEntries);

TEST_P(GatewayEntryTest, IsTheWansGatewayUnlessItIsAUsersRoute)
{
    const std::string sAdd =
        replaced(Wan{"Static", kPtm, "", kDefault}.add(), "GatewayIPAddress=198.51.100.1",
                 "GatewayIPAddress=198.51.100.1 " + row().sValues);
    const bool bOwn = row().bOwn;
    for (const Origin& xOrigin : kDirectOrigins) {
        SCOPED_TRACE(xOrigin.psName);
        inBothHosts([&] {
            boot();
            run(kFactoryLease);
            ASSERT_EQ(run(from(xOrigin, sAdd)).nResult, 0);
            EXPECT_EQ(gw.uci("wan8")["gateway"], bOwn ? "198.51.100.1" : "");
            EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.w.StaticRoute") == "false", bOwn);
            if (!bOwn) {
                if (!row().sRoute.empty()) {
                    EXPECT_THAT(routeSections(), testing::ElementsAre(HasFields(row().sRoute)));
                }
                return;
            }
            // No route of the WAN's follows the default to another connection.
            EXPECT_THAT(routeSections(), testing::IsEmpty());
            run("web set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true\nrestart\nboot");
            EXPECT_THAT(routeSections(), testing::IsEmpty());
        });
    }
}

TEST_P(WanAddTest, TheHostKeepsAStaticIpv6AddressAsItsSectionHasIt)
{
    struct Case {
        const char* psRequested;
        const char* psStored;
        const char* psWritten;
    };
    // A bare address stays bare in the database; its section still has the length 64.
    const Case aCases[] = {{"2001:db8::2/48", "2001:db8::2/64", "2001:db8::2/64"},
                           {"2001:db8::2", "2001:db8::2", "2001:db8::2/64"},
                           {"garbage", "", ""}};
    for (const auto& [psRequested, psStored, psWritten] : aCases) {
        SCOPED_TRACE(psRequested);
        run(Wan{"Static", kPtm}.add() + "add Device.IP.Interface.w.IPv6Address IPAddress=" + psRequested);
        EXPECT_EQ(value("Device.IP.Interface.w.IPv6Address.1.IPAddress"), psStored);
        EXPECT_EQ(gw.uci("wan8")["ip6addr"], psWritten);
        run(Wan{"Static", kPtm}.remove());
    }
}

TEST_P(WanAddTest, ABridgedConnectionJoinsItsBridge)
{
    run(Wan{"Bridged", kPtm, "", kDefault}.add());
    // It has no route to offer, even as the default connection.
    EXPECT_EQ(gw.uci("wan8")["metric"], "999");
    EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_2 eth0_3 eth0_4 ptm0_wan8");
    EXPECT_EQ(value("Device.Bridging.Bridge.1.X_KORVEN_COM_BridgeMembers"),
              "eth0_1,eth0_2,eth0_3,eth0_4,ptm0_wan8");
    EXPECT_EQ(value("Device.Bridging.Bridge.1.Port.w.Name"), "ptm0_wan8");
}

// The stored list also names members whose hardware is off, and start-up writes the bridge from it: a
// connection that it cannot take would be gone after the next start.
class FullBridgeTest : public BothDotsTableTest<Origin> {};
SL_BOTH_DOTS_TABLE(FullBridgeTest, kDirectOrigins);

TEST_P(FullBridgeTest, RefusesAConnectionThatTheStoredMembersCannotTake)
{
    // 121 characters, so that eth1.7 with its comma makes one more than a value holds.
    const std::string sFull =
        "eth0_1,eth0_2,ath0,ath0.1,ath0.2,ath0.3,ath1,ath1.1,ath1.2,ath1.3,ath2,ath2.1,ath2.2,"
        "ath2.3,wds0.1,wds0.2,wds1,ath3.1,wl0";
    const std::string sJustFits = sFull.substr(0, sFull.size() - 1);
    const std::string sAdd = from(row(), Wan{"Bridged", kEthernet, "7"}.add());
    inBothHosts([&] {
        boot();
        run("store Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=" + sFull);
        const sim::Outcome xAdd = expectNoEffect(gw, sAdd, -1);
        EXPECT_FALSE(xAdd.xRefusal.has_value());

        run("store Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=" + sJustFits);
        ASSERT_EQ(run(sAdd).nResult, 0);
        EXPECT_EQ(value("Device.Bridging.Bridge.1.X_KORVEN_COM_BridgeMembers"), sJustFits + ",eth1.7");
        EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_2 eth0_3 eth0_4 eth1.7");
    });
}

} // namespace
