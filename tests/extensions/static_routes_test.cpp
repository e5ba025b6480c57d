#include "support/gateway_test.h"

using namespace testing;

namespace {

// Each of the seven IP interfaces has its own entry after the start, so the first route is number 8.
const std::string kTable = "Device.Routing.Router.1.IPv4Forwarding";
const std::string kViaLan =
    " DestIPAddress=10.1.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254";
const std::string kViaWan =
    " DestIPAddress=10.2.3.0 DestSubnetMask=255.255.255.0 GatewayIPAddress=203.0.113.1";
const std::string kLanRoute = "interface=lan target=10.1.0.0 netmask=255.255.0.0 gateway=192.168.1.254";
const std::string kWanRoute = "interface=wan2 target=10.2.3.0 netmask=255.255.255.0 gateway=203.0.113.1";
const std::string kSwitch = "web set Device.Routing.Router.1 X_TAVIK_StaticRouteEnable=";
constexpr const char* kReload = "ubus call network reload";
constexpr const char* kRipStop = "/etc/init.d/quagga stop";

class StaticRouteTest : public BothDotsTest {
protected:
    sim::Outcome addBoth() { return run("web add " + kTable + kViaLan + "\nadd " + kTable + kViaWan); }

    // Gives the section of the interface that a new route with this gateway leaves through.
    std::string exitFor(const std::string& sGateway)
    {
        EXPECT_EQ(run("web add " + kTable + kViaLan + " GatewayIPAddress=" + sGateway).nResult, 0);
        return gw.uci(routes().back())["interface"];
    }

    std::vector<std::string> routes() const
    {
        std::vector<std::string> asNames = gw.uciNames();
        std::erase_if(asNames, [](const std::string& sName) { return !sName.starts_with("route"); });
        return asNames;
    }
};
SL_BOTH_DOTS(StaticRouteTest);

TEST_P(StaticRouteTest, WritesEachRouteFromItsOwnEntryAndThenRenewsRip)
{
    boot();
    const sim::Outcome xAdd = addBoth();

    EXPECT_EQ(xAdd.nResult, 0) << xAdd;
    EXPECT_EQ(gw.uciType("route8"), "route");
    EXPECT_THAT(gw.uci("route8"), HasOnlyFields(kLanRoute + " rps=0 xps=0"));
    EXPECT_THAT(gw.uci("route9"), HasOnlyFields(kWanRoute + " rps=0 xps=0"));
    EXPECT_THAT(db().values(kTable + ".8"), HasFields("StaticRoute=true Interface=Device.IP.Interface.1."));
    EXPECT_THAT(db().values(kTable + ".9"), HasFields("StaticRoute=true Interface=Device.IP.Interface.2."));
    EXPECT_THAT(xAdd.aReply, Each(Field(&sim::Record::unOper, OBJ_MODIFY)));
    EXPECT_THAT(xAdd.asCommands, ElementsAre(kReload, kReload, "route -n", kRipStop));
}

TEST_P(StaticRouteTest, LeadsThroughTheLanOnlyForAHostAddressOfItsSubnet)
{
    boot();
    run("store Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.5.1 SubnetMask=255.255.254.0\n"
        "store Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=TRUE");
    const std::pair<const char*, const char*> kCases[] = {
        {"192.168.4.0", "wan2"},  {"192.168.4.1", "lan"},    {"192.168.4.255", "lan"},
        {"192.168.5.254", "lan"}, {"192.168.5.255", "wan2"}, {"10.0.4.1", "wan2"},
    };
    for (const auto& [psGateway, psSection] : kCases)
        EXPECT_EQ(exitFor(psGateway), psSection) << psGateway;
}

TEST_P(StaticRouteTest, PrefersTheConnectionWithExactlyTheInterfacesName)
{
    boot();
    const std::string sStore = "store Device.X_KORVEN_COM_NwHardware.LANConnection.";
    run(sStore + "1 ConnectionName=br-lan2 UciSection=guest\n" + sStore +
        "2 ConnectionName=br-lan UciSection=home");
    EXPECT_EQ(exitFor("192.168.1.9"), "home");

    run(sStore + "2 ConnectionName=br-lan3");
    EXPECT_EQ(exitFor("192.168.1.9"), "guest") << "the first that begins with the name";

    run("store Device.IP.Interface.1 Name=br0");
    EXPECT_EQ(exitFor("192.168.1.9"), "br0") << "without a connection the name stays";
}

TEST_P(StaticRouteTest, RefusesTheWholeAddForOneBadEntry)
{
    boot();
    const std::string sBefore = gw.uciText();
    for (const std::string& sBad : {kViaWan + " DestIPAddress=10.2.3.256", kViaWan + " DestSubnetMask=wide",
                                    kViaWan + " GatewayIPAddress=''",
                                    std::string(" DestIPAddress=10.2.3.0 DestSubnetMask=255.255.255.0")}) {
        SCOPED_TRACE(sBad);
        const sim::Outcome xAdd = run("web add " + kTable + kViaLan + "\nadd " + kTable + ".20" + sBad);
        EXPECT_EQ(xAdd.nResult, -1);
        ASSERT_TRUE(xAdd.xRefusal);
        EXPECT_EQ(sim::withoutDot(xAdd.xRefusal->sPath), kTable + ".20");
        EXPECT_EQ(xAdd.xRefusal->sParam, "");
        EXPECT_THAT(xAdd.asCommands, IsEmpty());
        EXPECT_EQ(gw.uciText(), sBefore);
    }
}

TEST_P(StaticRouteTest, WritesNoRouteBesideAnIpInterfaceOrForAnotherRouter)
{
    boot();
    EXPECT_EQ(run("web add " + kTable + kViaLan + "\nset Device.IP.Interface.2 Enable=true").nResult, 0);
    EXPECT_EQ(run("store Device.Routing.Router.2 Enable=true\n"
                  "web add Device.Routing.Router.2.IPv4Forwarding" +
                  kViaLan)
                  .nResult,
              -1);
    EXPECT_TRUE(
        gw.logged("Unable to get IPv4Forwarding Index from Device.Routing.Router.2.IPv4Forwarding.1"));
    EXPECT_THAT(routes(), IsEmpty());
}

TEST_P(StaticRouteTest, LaysAChangeOverTheStoredValues)
{
    boot();
    addBoth();
    const sim::Outcome xChange = run("web set " + kTable + ".8 GatewayIPAddress=203.0.113.9\nset " + kTable +
                                     ".9 DestIPAddress=10.9.9.0\nset Device.IP.Interface.2 Enable=true");

    EXPECT_EQ(xChange.nResult, 0) << xChange;
    EXPECT_THAT(gw.uci("route8"),
                HasFields("interface=wan2 target=10.1.0.0 netmask=255.255.0.0 gateway=203.0.113.9"));
    EXPECT_THAT(gw.uci("route9"),
                HasFields("interface=wan2 target=10.9.9.0 netmask=255.255.255.0 gateway=203.0.113.1"));
    EXPECT_EQ(value(kTable + ".8.Interface"), "Device.IP.Interface.2.");
    EXPECT_EQ(xChange.replied("Device.IP.Interface.2"), sim::fields("Enable=true")) << "it is no route";
    EXPECT_THAT(xChange.asCommands, Contains(kRipStop));
}

TEST_P(StaticRouteTest, KeepsTheRoutesWhenAChangeIsRefused)
{
    boot();
    addBoth();
    const std::string sBefore = gw.uciText();
    const std::string sGood = "web set " + kTable + ".8 GatewayIPAddress=192.168.1.7";
    const std::string kRefused[] = {
        sGood + "\nset " + kTable + ".9 GatewayIPAddress=nowhere",
        sGood + " StaticRoute=false",
        sGood + " StaticRoute=0",
        // The WAN connection's own entry, alone and behind a static route.
        "web set " + kTable + ".2" + kViaWan,
        sGood + "\nset " + kTable + ".2" + kViaWan,
        "store Device.Routing.Router.1 X_TAVIK_StaticRouteEnable=false\n" + sGood,
    };
    for (const std::string& sRequest : kRefused) {
        SCOPED_TRACE(sRequest);
        const sim::Outcome xChange = run(sRequest);
        EXPECT_EQ(xChange.nResult, -1);
        EXPECT_THAT(xChange.asCommands, Not(Contains(kReload)));
        EXPECT_EQ(gw.uciText(), sBefore);
    }
}

TEST_P(StaticRouteTest, DeletesOnlyTheSectionOfAStaticEntry)
{
    boot();
    addBoth();
    const sim::Outcome xDelete = run("web delete " + kTable + ".8");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(routes(), ElementsAre("route9"));
    EXPECT_THAT(xDelete.asCommands, ElementsAre(kReload, "route -n", kRipStop));

    const sim::Outcome xOwn = run("web delete " + kTable + ".2");
    EXPECT_EQ(xOwn.nResult, 0);
    EXPECT_THAT(xOwn.asCommands, ElementsAre("route -n", kRipStop));
}

TEST_P(StaticRouteTest, TheRoutersSwitchRemovesAndInstallsThemAll)
{
    boot();
    addBoth();
    run("store " + kTable + ".9 StaticRoute=1\nstore " + kTable + ".2" + kViaWan);

    const sim::Outcome xNotFirst =
        run("web set Device.Routing.Router.1 Enable=true X_TAVIK_StaticRouteEnable=false");
    EXPECT_EQ(xNotFirst.nResult, 0);
    EXPECT_THAT(xNotFirst.asCommands, IsEmpty());

    const sim::Outcome xOff = run(kSwitch + "false");
    EXPECT_EQ(xOff.nResult, 0);
    EXPECT_THAT(routes(), IsEmpty());
    EXPECT_THAT(xOff.asCommands, ElementsAre(kReload, kReload, "route -n", kRipStop));

    EXPECT_EQ(run(kSwitch + "1").nResult, 0);
    EXPECT_THAT(routes(), ElementsAre("route8", "route9"));
    EXPECT_THAT(gw.uci("route9"), HasFields(kWanRoute));
}

// The management server's "1" is as true as "true".
TEST_P(StaticRouteTest, InstallsTheValidEntriesMarkedTrueAtStartWhateverTheSwitchSays)
{
    inBothHosts([&] {
        run("store Device.Routing.Router.1 X_TAVIK_StaticRouteEnable=false\n"
            "store " +
            kTable +
            ".8 StaticRoute=true DestIPAddress=broken\n"
            "store " +
            kTable + ".9 StaticRoute=1" + kViaWan +
            "\n"
            "store " +
            kTable + ".12 StaticRoute=true" + kViaLan + "\nstore " + kTable + ".13 StaticRoute=TRUE" +
            kViaLan);
        boot();
        EXPECT_THAT(routes(), ElementsAre("route9", "route12"));
        EXPECT_THAT(gw.uci("route9"), HasFields(kWanRoute));
        EXPECT_THAT(gw.uci("route12"), HasFields(kLanRoute));
    });
}

// Route 10 is the management server's, stored as it sent it.
TEST_P(StaticRouteTest, FollowsTheDefaultWan)
{
    inBothHosts([&] {
        boot();
        addBoth();
        run("server add " + kTable + " StaticRoute=1 DestIPAddress=10.4.0.0 DestSubnetMask=255.255.0.0 " +
            "GatewayIPAddress=203.0.113.1");
        run(R"(
            web add Device.IP.Interface Alias=dsl Enable=true LowerLayers=Device.Ethernet.Link.dsl
                add Device.DHCPv4.Client Enable=true Interface=Device.IP.Interface.dsl
                add Device.Ethernet.Link Alias=dsl Enable=true LowerLayers=Device.PTM.Link.1.
            web set Device.IP.Interface.dsl X_KORVEN_COM_DefaultGateway=true
        )");
        EXPECT_THAT(gw.uci("route8"), HasFields(kLanRoute));
        EXPECT_THAT(gw.uci("route9"), HasFields("interface=wan8 target=10.2.3.0"));
        EXPECT_THAT(gw.uci("route10"), HasFields("interface=wan8 target=10.4.0.0"));
        EXPECT_THAT(gw.files().lines("/etc/quagga/ripd.conf"), Contains(" network ptm0_wan8"));
    });
}

} // namespace
