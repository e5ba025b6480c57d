/*
 * Sends requests to a simulated gateway that is already running and checks how existing
 * connections change. A test first brings the gateway into a state with add, store or notify
 * lines, then sends the change, mostly with an origin such as web, host or server in front. The
 * outcome holds the result code, messages, commands and reply lines, while the fixture's gateway
 * holds the UCI sections that are checked beside it. Refused requests go through expectNoEffect
 * with the result -1. The table tests run the same steps for each row, and two of them restart the
 * gateway to show that the stored values alone rebuild the section.
 */
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;
using testing::IsEmpty;

// The gateway is booted in the constructor, so a test body starts with wan2 running. The first
// connection that a test adds then becomes Device.IP.Interface.8 with the section wan8, which is
// why these names recur below.
class WanModifyTest : public BothDotsTest {
protected:
    WanModifyTest() { boot(); }

    // The value is passed on as text and not as a bool, so that tests can try spellings such as
    // "1", "no" and "TRUE".
    sim::Outcome setDefault(int nInterface, const std::string& sValue)
    {
        return run("web set Device.IP.Interface." + std::to_string(nInterface) +
                   " X_KORVEN_COM_DefaultGateway=" + sValue);
    }
    // Gives wan2 first and wan8 second. A metric of 0 marks the default route and 999 a connection
    // without it, so "999 0" means that wan8 has the route.
    std::string metrics() const { return gw.uci("wan2")["metric"] + ' ' + gw.uci("wan8")["metric"]; }
};
SL_BOTH_DOTS(WanModifyTest);

TEST_P(WanModifyTest, TheDefaultRouteMovesAndIsWithdrawn)
{
    run(Wan{"DHCP", kPtm}.add());
    // One request for interface 8 is enough: interface 2 loses its flag without being named, and a
    // single message reports both the old and the new holder.
    EXPECT_THAT(setDefault(8, "1").sent(87), HasFields("old_connname=wan2 new_connname=wan8"));
    EXPECT_EQ(metrics(), "999 0");
    EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "false");
    EXPECT_EQ(value(kInterface + "X_KORVEN_COM_DefaultGateway"), "true");

    // Withdrawing the route does not hand it back to wan2. The new name in the message is empty
    // and both metrics end at 999.
    EXPECT_THAT(setDefault(8, "no").sent(87), HasFields("old_connname=wan8 new_connname=''"));
    EXPECT_EQ(metrics(), "999 999");
    EXPECT_EQ(value(kInterface + "X_KORVEN_COM_DefaultGateway"), "false");
}

TEST_P(WanModifyTest, AMultiWanMemberGetsItsOwnMetricBackAndKeepsIt)
{
    // The mark in the description makes wan2 a multi-WAN member. It is put there by a plain store,
    // before the route moves, because the move has to find it.
    run(Wan{"DHCP", kPtm}.add() +
        "store Device.IP.Interface.2.IPv4Address.1 X_KORVEN_COM_Description='ETH [MWAN1:member2]'");
    // The upper-case spelling is accepted, and the reply lines below carry it as "true".
    const sim::Outcome xMove = setDefault(8, "TRUE");
    // ElementsAre also fixes the order: 137 has to be sent before 87.
    EXPECT_THAT(xMove.sentIds(), ElementsAre(137, 87));
    EXPECT_THAT(xMove.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_THAT(replyLines(xMove),
                ElementsAre("set Device.IP.Interface.8 X_KORVEN_COM_DefaultGateway=true",
                            "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false"));
    // As a member, wan2 falls back to 12 where an ordinary connection would get 999.
    EXPECT_EQ(metrics(), "12 0");

    // Enable is already true, so this only makes wan2's section be written again from the stored
    // values. The metric 12 must come out of that rewrite too, and nobody is to be told.
    const sim::Outcome xChange = run("web set Device.DHCPv4.Client.1 Enable=true");
    EXPECT_THAT(xChange.aSent, IsEmpty());
    EXPECT_THAT(
        replyLines(xChange),
        ElementsAre(
            "set Device.DHCPv4.Client.1 Enable=true",
            "set Device.X_KORVEN_COM_NwHardware.WANConnection.1 ConnectionName=eth1 UciSection=wan2 BaseInterfaceName=eth1"));
    EXPECT_EQ(metrics(), "12 0");
}

TEST_P(WanModifyTest, TheRouteGoesToTheInterfaceThatAsksForIt)
{
    run(Wan{"DHCP", kPtm}.add());
    // One request takes the route from interface 2 and gives it to interface 8. The withdrawal
    // comes first in the text, yet it must not win over the interface that asks for the route.
    run("web\nset Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false\nset Device.IP.Interface.8 X_KORVEN_COM_DefaultGateway=true");
    EXPECT_EQ(metrics(), "999 0");
}

TEST_P(WanModifyTest, NothingElseMovesTheDefaultRoute)
{
    run(Wan{"DHCP", kPtm}.add());
    // The leading digit is the interface number that completes the path. The three changes are an
    // MTU, a false for an interface without the route, and a true for the one that already has it.
    // None of them alters the metrics, so each round starts from "0 999".
    for (const std::string sChange :
         {"8 MaxMTUSize=1400", "8 X_KORVEN_COM_DefaultGateway=false", "2 X_KORVEN_COM_DefaultGateway=true"}) {
        const sim::Outcome xChange = run("web set Device.IP.Interface." + sChange);
        EXPECT_EQ(xChange.nResult, 0) << sChange;
        EXPECT_THAT(xChange.aSent, IsEmpty()) << sChange;
        EXPECT_THAT(xChange.asCommands, IsEmpty()) << sChange;
        EXPECT_EQ(metrics(), "0 999") << sChange;
    }
    // Interface 1 is the LAN, which cannot hold the default route, so the request is refused
    // outright.
    expectNoEffect(gw, "web set Device.IP.Interface.1 X_KORVEN_COM_DefaultGateway=true", -1);
}

TEST_P(WanModifyTest, AStaticConnectionKeepsWhatWasNotChanged)
{
    // The text from add() ends its own line, so further commands can be appended directly. The
    // IPv6 address is given without a length, and the section below shows it with /64.
    run(Wan{"Static", kPtm}.add() + "add Device.IP.Interface.w.IPv6Address IPAddress=2001:db8::2");
    // Only the address is named. Mask, gateway, name server and IPv6 address must be filled in
    // from the stored values, or the rewritten section would lose them.
    EXPECT_EQ(run("web set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3").nResult, 0);
    EXPECT_THAT(
        gw.uci("wan8"),
        HasFields(
            "ipaddr=198.51.100.3 netmask=255.255.255.0 gateway=198.51.100.1 dns=192.0.2.53 ip6addr=2001:db8::2/64 metric=999"));

    // The interface, as a form sends it along, does not keep the rest from being applied.
    const sim::Outcome xChange =
        run("web\nset Device.IP.Interface.w Enable=true\n"
            "set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.9");
    EXPECT_THAT(gw.uci("wan8"), HasFields("ipaddr=198.51.100.3 gateway=198.51.100.9 dns=192.0.2.53"));
    // The message carries the address and mask that the request did not mention, and defconn=0
    // because wan2 still has the default route.
    EXPECT_THAT(xChange.sent(72), HasFields("ipaddr=198.51.100.3 subnetmask=255.255.255.0 defconn=0"));

    // The last octet, 300, is above 255, so the address is invalid.
    expectNoEffect(gw, "web set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.300", -1);
    // The first line alone would be acceptable. The bad gateway in the second must refuse the
    // request as a whole.
    expectNoEffect(
        gw,
        "web\nset Device.IP.Interface.w.IPv4Address.1 Enable=true\nset Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=x",
        -1);
}

TEST_P(WanModifyTest, ANewIpv6AddressMustBeValidOrEmpty)
{
    // The text stops right after the equals sign, so each step appends the IPv6 value it wants to
    // try, and appending nothing sends an empty one.
    const std::string sChange = "web\nset Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3\n"
                                "set Device.IP.Interface.w.IPv6Address.1 IPAddress=";
    run(Wan{"Static", kPtm}.add() + "add Device.IP.Interface.w.IPv6Address IPAddress=2001:db8::2");

    // The IPv4 change in the same request is valid, but it must not be applied when the IPv6
    // address is refused.
    expectNoEffect(gw, sChange + "garbage", -1);
    run(sChange + "2001:db8::3");
    EXPECT_EQ(gw.uci("wan8")["ip6addr"], "2001:db8::3/64");
    run(sChange);
    // An empty address removes the option from the section instead of leaving it there with an
    // empty value.
    EXPECT_FALSE(gw.uci("wan8").has("ip6addr"));
}

TEST_P(WanModifyTest, ANewIpv6LengthIsStoredAsTheSectionHasIt)
{
    const std::string sChange = "web\nset Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3\n"
                                "set Device.IP.Interface.w.IPv6Address.1 IPAddress=";
    run(Wan{"Static", kPtm}.add() + "add Device.IP.Interface.w.IPv6Address IPAddress=2001:db8::2");

    // The request asks for /56, but the section is written with /64. The stored value has to
    // follow the section, so both read 2001:db8::3/64 afterwards.
    run(sChange + "2001:db8::3/56");
    EXPECT_EQ(value("Device.IP.Interface.w.IPv6Address.1.IPAddress"), "2001:db8::3/64");
    EXPECT_EQ(gw.uci("wan8")["ip6addr"], "2001:db8::3/64");
    // One without a length stays so.
    run(sChange + "2001:db8::4");
    EXPECT_EQ(value("Device.IP.Interface.w.IPv6Address.1.IPAddress"), "2001:db8::4");
}

TEST_P(WanModifyTest, AUsersRouteIsNotTheConnectionsGateway)
{
    run("store Device.Routing.Router.1.IPv4Forwarding.8 StaticRoute=true GatewayIPAddress=198.51.100.77 Interface=" +
        kInterface + '\n' + Wan{"Static", kPtm}.add());
    run("web set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3");
    EXPECT_THAT(gw.uci("wan8"), HasFields("ipaddr=198.51.100.3 gateway=198.51.100.1"));
}

TEST_P(WanModifyTest, APppoeConnectionKeepsWhatWasNotChanged)
{
    // These settings are not part of the later change, so they have to come back from the store.
    // The idle time is stored in minutes and written in seconds: 5 becomes demand=300. The MRU of
    // 1400 becomes the mtu.
    run(Wan{"PPP", kEthernet, "", "X_KORVEN_COM_DefaultGateway=true"}.add() +
        "add Device.PPP.Interface.w.PPPoE ACName=ac ServiceName=gold\n"
        "store Device.PPP.Interface.w ConnectionTrigger=ondemand IdleDisconnectTime=5 MaxMRUSize=1400");

    const sim::Outcome xChange = run("web set Device.PPP.Interface.w Password=hunter3");
    EXPECT_THAT(gw.uci("wan8"),
                HasFields("username=alice password=hunter3 ac=ac service=gold demand=300 mtu=1400 metric=0"));
    // The list is ordered, so a message sent earlier or later than here fails the test as much as
    // a missing one.
    EXPECT_THAT(xChange.sentIds(), ElementsAre(72, 137, 3, 81, 57));
    // The common start of the old password, hunter2, and the new one, hunter3, is searched for, so
    // neither may reach the log.
    EXPECT_FALSE(gw.logged("hunter"));
}

TEST_P(WanModifyTest, AChangeThatLeavesTheSectionAsItWasTellsNothing)
{
    // Both WANs get an address first, so that they are up and a needless rewrite would have
    // something to report.
    run(Wan{"PPP", kPtm}.add() +
        "notify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 "
        "nexthop=203.0.113.1 dns1=198.51.100.53\n"
        "notify NETIFD_IPADDRESS_ADD conn_ifname=pppoe-wan8 connname=wan8 ipaddr=100.64.1.2 prefix=32 "
        "nexthop=100.64.0.1");
    // Taken after both addresses are in, as the state that each of the changes must leave behind.
    const std::vector<sim::ConfigSection> aSections = gw.uciSections();
    // The addressing type is only stored, so it comes last.
    for (const std::string sChange :
         {"Device.DHCPv4.Client.1 Enable=true", "Device.PPP.Interface.w Password=hunter2",
          "Device.IP.Interface.2.IPv4Address.1 AddressingType=X_KORVEN_COM_Bridged"}) {
        SCOPED_TRACE(sChange);
        // Clears what the setup or the round before left, so that the check of /proc/tavik_cmd
        // concerns this change alone.
        gw.clearRecords();
        const sim::Outcome xChange = run("web set " + sChange);
        EXPECT_EQ(xChange.nResult, 0);
        EXPECT_THAT(xChange.aSent, IsEmpty());
        EXPECT_THAT(gw.files().lines("/proc/tavik_cmd"), IsEmpty());
        EXPECT_THAT(replyLines(xChange), testing::Each(testing::Not(testing::HasSubstr("Status"))));
        // The order is left open, since a section that is removed and written again may end up in
        // another place.
        EXPECT_THAT(gw.uciSections(), testing::UnorderedElementsAreArray(aSections));
    }
}

TEST_P(WanModifyTest, APppInterfaceIsSwitchedOffAndOnAgain)
{
    // Taken before the connection is added. Switching it off must bring back exactly this text, so
    // the sections of its VLAN and device have to go along with wan8.
    const std::string sBefore = gw.uciText();
    run(Wan{"PPP", kPtm, "7"}.add());

    const sim::Outcome xOff = run("web set Device.PPP.Interface.w Enable=false");
    EXPECT_EQ(xOff.nResult, 0);
    EXPECT_THAT(xOff.sent(72), HasFields("connname=wan8 conn_ifname=pppoe-wan8"));
    EXPECT_THAT(xOff.sent(57), IsEmpty());
    EXPECT_THAT(xOff.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_EQ(gw.uciText(), sBefore);

    // While the interface is off, the password is only stored: nothing is sent and no section
    // appears. Switching on below has to pick it up.
    const sim::Outcome xWhileOff = run("web set Device.PPP.Interface.w Password=hunter3");
    EXPECT_EQ(xWhileOff.nResult, 0);
    EXPECT_THAT(xWhileOff.aSent, IsEmpty());
    EXPECT_EQ(gw.uciText(), sBefore);

    EXPECT_EQ(run("web set Device.PPP.Interface.w Enable=true").nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("password=hunter3 ifname=ptm0_7_wan8"));
    // Section names leave out the separators of the device names. VLAN 7 on ptm0 is the device
    // ptm0.7 in the section ptm07, and the connection's own device ptm0_7_wan8 is in ptm07wan8.
    // Both sections name ptm0.7 as their ifname.
    EXPECT_EQ(gw.uci("ptm07wan8")["ifname"] + ' ' + gw.uci("ptm07")["ifname"], "ptm0.7 ptm0.7");
}

// Each step starts where the one before it ended.
struct TypeSwitch {
    // Follows the address path in the set line and may go on with further lines of the same
    // request.
    std::string sValues;
    std::string sSection;
    // The type before the step, expected in the down message, while psTo is expected in the modify
    // message and in the store.
    const char* psFrom;
    const char* psTo;
};

TEST_P(WanModifyTest, AWanIsWrittenByTheAddressingTypeThatTheRequestSets)
{
    const std::string sAddress = "Device.IP.Interface.2.IPv4Address.1";
    const TypeSwitch aSteps[] = {
        {"AddressingType=Static IPAddress=203.0.113.9 SubnetMask=255.255.255.0\n"
         "set Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113.1",
         "proto=static ipaddr=203.0.113.9 netmask=255.255.255.0 gateway=203.0.113.1", "DHCP", "Static"},
        {"AddressingType=DHCP", "proto=dhcp", "Static", "DHCP"},
        {"AddressingType=Static IPAddress=198.51.100.7 SubnetMask=255.255.255.128",
         "proto=static ipaddr=198.51.100.7 netmask=255.255.255.128 gateway=203.0.113.1", "DHCP", "Static"},
        {"AddressingType=DHCP", "proto=dhcp", "Static", "DHCP"},
    };
    run(kFactoryLease);
    for (const TypeSwitch& xStep : aSteps) {
        SCOPED_TRACE(xStep.sValues);
        const sim::Outcome xSwitch = run("web\nset " + sAddress + ' ' + xStep.sValues);
        EXPECT_EQ(xSwitch.nResult, 0);
        EXPECT_THAT(gw.uci("wan2"), HasFields(xStep.sSection));
        // Going back to DHCP has to remove the static address from the section, not only change
        // proto.
        EXPECT_EQ(gw.uci("wan2").has("ipaddr"), std::string(xStep.psTo) == "Static");
        EXPECT_THAT(xSwitch.sent(NOTIFY_WAN_DOWN), HasFields(std::string("addrtype=") + xStep.psFrom));
        EXPECT_THAT(xSwitch.sent(NOTIFY_WAN_MODIFY), HasFields(std::string("addrtype=") + xStep.psTo));
        EXPECT_EQ(value(sAddress + ".AddressingType"), xStep.psTo);
    }
    // Back on DHCP, the same lease as before is news again.
    EXPECT_THAT(run(kFactoryLease).sentIds(), testing::Contains(NOTIFY_WAN_UP));
}

// A WAN made static, also one added as DHCP from the web, starts again with its address in a host that
// takes a value's flag from the answer that last set it.
struct MadeStatic {
    // Names the row. sBefore then prepares the WAN, and psOrigin becomes the first line of the
    // request that makes it static.
    const char* psName;
    std::string sBefore;
    const char* psOrigin;
    // Ends with a dot, so that the address path can be appended. sRoute is the number of the WAN's
    // forwarding entry.
    std::string sInterface;
    std::string sRoute;
    std::string sSection;
};

// Defined ahead of the table that copies it, because objects in one source file are initialised in
// the order of their definitions.
const std::string kAddedDefault = Wan{"DHCP", kEthernet, "835", "X_KORVEN_COM_DefaultGateway=true"}.add();

const MadeStatic kMadeStatic[] = {
    {"LeasedWanByTheServer", kFactoryLease, "server", "Device.IP.Interface.2.", "2", "wan2"},
    {"LeasedWanByTheWeb", kFactoryLease, "web", "Device.IP.Interface.2.", "2", "wan2"},
    {"AddedWanByTheServer", kAddedDefault, "server", kInterface, "8", "wan8"},
    {"AddedWanByTheWeb", kAddedDefault, "web", kInterface, "8", "wan8"},
};

// Adds no boot of its own, unlike WanModifyTest, since the test boots inside the function that it
// hands to inBothHosts.
class MadeStaticTest : public BothDotsTableTest<MadeStatic> {};
SL_BOTH_DOTS_TABLE(MadeStaticTest, kMadeStatic);

TEST_P(MadeStaticTest, KeepsItsAddressAndGatewayOverARestart)
{
    const std::string sStatic =
        "proto=static ipaddr=198.51.100.20 netmask=255.255.255.0 gateway=198.51.100.1";
    inBothHosts([&] {
        boot();
        run(row().sBefore);
        EXPECT_EQ(run(std::string(row().psOrigin) + "\nset " + row().sInterface +
                      "IPv4Address.1 AddressingType=Static IPAddress=198.51.100.20 SubnetMask=255.255.255.0\n"
                      "set Device.Routing.Router.1.IPv4Forwarding." +
                      row().sRoute + " GatewayIPAddress=198.51.100.1")
                      .nResult,
                  0);
        EXPECT_THAT(gw.uci(row().sSection), HasFields(sStatic));

        // After the restart nothing is requested again, so the section can only come from what was
        // stored.
        gw.restart();
        boot();
        EXPECT_THAT(gw.uci(row().sSection), HasFields(sStatic));
    });
}

// A WAN made static with an address alone runs with its lease's gateway and name server, and starts again
// with them. The management server's address alone is only stored, so it comes with a new gateway here.
// Beside an object that decides the request, the switch is only stored and the next start writes it.
struct LeaseKept {
    // The members are filled by position, so a row that needs sFirst must also spell out sDns,
    // even where it is the default.
    const char* psName;
    const char* psOrigin;
    // What else the request sets, and the gateway and name server that the WAN has then.
    std::string sMore;
    std::string sGateway;
    // The default is the name server that the test adds to the factory lease.
    std::string sDns = "198.51.100.53";
    // What comes before the switch.
    std::string sFirst = {};
};

// Ends with a line break because it goes before the switch. The texts for sMore begin with one
// because they follow it.
const std::string kDefaultSwitch = "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true\n";
const std::string kOwnGateway =
    "\nset Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113.254";

// The default switch, the primary LAN's address and the bridge are the objects that decide a
// request in place of the WAN's address. In those rows the WAN stays on DHCP until the restart.
// The first three rows are applied at once.
const LeaseKept kLeasesKept[] = {
    {"ByTheWeb", "web", "", "203.0.113.1"},
    {"ByTheHost", "host", "", "203.0.113.1"},
    {"ByTheServer", "server", kOwnGateway, "203.0.113.254"},
    {"BesideTheDefaultSwitch", "web", "", "203.0.113.1", "198.51.100.53", kDefaultSwitch},
    {"WithItsGatewayBesideTheDefaultSwitch", "host", kOwnGateway, "203.0.113.254", "198.51.100.53",
     kDefaultSwitch},
    {"WithItsServerBesideTheDefaultSwitch", "web", "\nset Device.DNS.Client.Server.1 DNSServer=198.51.100.54",
     "203.0.113.1", "198.51.100.54", kDefaultSwitch},
    {"InAWizard", "host",
     "\nset Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.7.1 SubnetMask=255.255.255.0",
     "203.0.113.1"},
    {"BesideABridge", "web", "\nset Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2,eth0_3",
     "203.0.113.1"},
};

class LeaseKeptTest : public BothDotsTableTest<LeaseKept> {};
SL_BOTH_DOTS_TABLE(LeaseKeptTest, kLeasesKept);

TEST_P(LeaseKeptTest, AsTheStaticWansOwnOverARestart)
{
    const std::string sStatic =
        "proto=static ipaddr=203.0.113.9 gateway=" + row().sGateway + " dns=" + row().sDns;
    // The switch itself is applied only when the address decides the request.
    const bool bApplied = row().sFirst.empty() && !row().sMore.starts_with("\nset Device.IP.Interface.1") &&
                          !row().sMore.starts_with("\nset Device.Bridging");
    // An ASSERT in this function leaves only the function, not the whole test.
    inBothHosts([&] {
        boot();
        run(kFactoryLease + "    dns1=198.51.100.53");
        ASSERT_EQ(run(std::string(row().psOrigin) + '\n' + row().sFirst +
                      "set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress=203.0.113.9 "
                      "SubnetMask=255.255.255.0" +
                      row().sMore)
                      .nResult,
                  0);
        EXPECT_THAT(gw.uci("wan2"), bApplied ? HasFields(sStatic) : HasFields("proto=dhcp"));
        // One server, kept once.
        EXPECT_EQ(db().paths("Device.DNS.Client.Server.").size(), 1U);

        gw.restart();
        boot();
        EXPECT_THAT(gw.uci("wan2"), HasFields(sStatic));
        // The next start has nothing more to keep.
        gw.restart();
        // The blank after "IPv4Forwarding.2" keeps entries such as 20 or 21 from matching. The
        // first start may have stored the lease's values, but this one must not write them again.
        EXPECT_THAT(replyLines(boot()),
                    testing::Each(testing::Not(testing::AnyOf(testing::HasSubstr("DNS.Client"),
                                                              testing::HasSubstr("IPv4Forwarding.2 ")))));
        EXPECT_THAT(gw.uci("wan2"), HasFields(sStatic));
    });
}

// With the result -1, sChange must leave no trace. With 0 it is taken, and sSection names the
// section that loses its address.
struct EmptyAddress {
    const char* psName;
    std::string sBefore;
    std::string sChange;
    int nResult;
    // The section of a change that is taken.
    std::string sSection = {};
};

const std::string kAddStatic = Wan{"Static", kPtm}.add();
// Of a further bridge or a LAN VLAN.
const std::string kSetLanAddress =
    "web set " + kInterface + "IPv4Address.1 IPAddress=10.2.0.1 SubnetMask=255.255.0.0";
const std::string kClearLanAddress = "web set " + kInterface + "IPv4Address.1 IPAddress= SubnetMask=";

// replaced() blanks a single value in an otherwise valid request, so only that value can be the
// reason for the refusal. WANs and the primary LAN need both address and mask, while a further
// bridge or a LAN VLAN may go without. The section of VLAN 10 on eth0_2 is named eth0_210.
const EmptyAddress kEmptyAddresses[] = {
    {"StaticWanAdd", "", replaced(kAddStatic, "IPAddress=198.51.100.2", "IPAddress="), -1},
    {"StaticWanAddWithoutMask", "", replaced(kAddStatic, "SubnetMask=255.255.255.0", "SubnetMask="), -1},
    {"StaticWan", kAddStatic, "web set Device.IP.Interface.w.IPv4Address.1 IPAddress=", -1},
    {"StaticWanFromTheHost", kAddStatic, "host set Device.IP.Interface.w.IPv4Address.1 SubnetMask=", -1},
    {"WanMadeStatic", "",
     "web set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress= SubnetMask=255.255.255.0",
     -1},
    {"PrimaryLan", "", "web set Device.IP.Interface.1.IPv4Address.1 IPAddress= SubnetMask=", -1},
    {"PrimaryLanFromTheHost", "", "host set Device.IP.Interface.1.IPv4Address.1 SubnetMask=", -1},
    {"FurtherBridge", kAddBridge + kSetLanAddress, kClearLanAddress, 0, "lan2"},
    {"LanVlan",
     "web add Device.Ethernet.VLANTermination Alias=v LowerLayers=eth0_2 VLANID=10\n" + kSetLanAddress,
     kClearLanAddress, 0, "eth0_210"},
};

class EmptyAddressTest : public BothDotsTableTest<EmptyAddress> {
protected:
    EmptyAddressTest() { boot(); }
};
SL_BOTH_DOTS_TABLE(EmptyAddressTest, kEmptyAddresses);

TEST_P(EmptyAddressTest, IsRefusedWhereTheConnectionNeedsOne)
{
    // An empty sBefore also has to give 0, as several rows need no preparation.
    ASSERT_EQ(run(row().sBefore).nResult, 0);
    // Makes sure that an address is there beforehand, or the last check would pass without the
    // change having done anything.
    if (!row().sSection.empty()) {
        ASSERT_TRUE(gw.uci(row().sSection).has("ipaddr"));
    }
    if (row().nResult != 0) {
        expectNoEffect(gw, row().sChange, row().nResult);
        return;
    }
    EXPECT_EQ(run(row().sChange).nResult, 0);
    EXPECT_FALSE(gw.uci(row().sSection).has("ipaddr"));
}

TEST_P(WanModifyTest, ARewriteTakesUpAVlanIdThatWasOnlyStored)
{
    // The new VLAN id does not touch the running connection yet. It takes the next rewrite, set
    // off below by an Enable that changes nothing itself, to move it from eth1.7 to eth1.8.
    run(Wan{"DHCP", kEthernet, "7"}.add() + "web set Device.Ethernet.VLANTermination.w VLANID=8");
    run("web set Device.DHCPv4.Client.w Enable=true");
    EXPECT_EQ(value(kInterface + "Name") + ' ' + gw.uci("wan8")["ifname"], "eth1.8 eth1.8");
    // A section that does not exist has an empty type, so the text before the slash shows that
    // eth17 is gone.
    EXPECT_EQ(gw.uciType("eth17") + '/' + gw.uciType("eth18"), "/interface");
}

TEST_P(WanModifyTest, AWanThatStartUpPassedOverIsBroughtUpWhenItIsNeeded)
{
    run(Wan{"DHCP", kPtm}.add());
    // Three events that make wan8 necessary: it is given the default route, it is reported as
    // operating in a failover group, or the other WAN is deleted. The deletion has to stay last,
    // since each round begins by giving the route back to interface 2.
    for (const std::string sEvent :
         {"web set Device.IP.Interface.w X_KORVEN_COM_DefaultGateway=true",
          "notify MWAN_INFO policy=FailOver conn_name=wan2 mwan_id=1 member_id=2 oper=1 "
          "conn_name=wan8 mwan_id=1 member_id=1 oper=1",
          "web delete Device.IP.Interface.2"}) {
        SCOPED_TRACE(sEvent);
        setDefault(2, "true");
        // With wan8 reported as not operating, the next start leaves it without a section, which
        // is the state that each event must get it out of.
        run("notify MWAN_INFO conn_name=wan8 oper=0\nrestart\nboot");
        ASSERT_EQ(gw.uciType("wan8"), "");

        run(sEvent);
        EXPECT_THAT(gw.uci("wan8"), HasFields("proto=dhcp metric=0 ifname=ptm0_wan8"));
        EXPECT_EQ(gw.uciType("ptm0wan8"), "device");
    }
}

TEST_P(WanModifyTest, APppoaConnectionKeepsItsCircuit)
{
    run(Wan{"PPP", "PPPoA"}.add());
    // Only the user name is sent. The password and the circuit, vpi 8 and vci 35, must be taken
    // from the store.
    EXPECT_EQ(run("web set Device.PPP.Interface.w Username=bob").nResult, 0);
    EXPECT_THAT(gw.uci("wan8"),
                HasFields("proto=pppoa username=bob password=hunter2 vpi=8 vci=35 encaps=llc"));
    // A VPI of 256 does not fit the 8 bits it has on a user connection, so the valid user name
    // beside it is refused too.
    expectNoEffect(
        gw, "web\nset Device.PPP.Interface.w Username=eve\nset Device.ATM.Link.w DestinationAddress=256/35",
        -1);
}

TEST_P(WanModifyTest, AConnectionThatCannotBeRebuiltKeepsItsSection)
{
    // Each fault is stored directly and makes the rebuild impossible. The stores below undo the
    // first two, but not the changed Name, so that one has to come last.
    for (const std::string sFault :
         {"Device.Ethernet.Link.2 Enable=false", "Device.IP.Interface.2.IPv4Address.1 AddressingType=AutoIP",
          "Device.IP.Interface.2 Name=eth9"}) {
        SCOPED_TRACE(sFault);
        run("store Device.Ethernet.Link.2 Enable=true\n"
            "store Device.IP.Interface.2.IPv4Address.1 AddressingType=DHCP\nstore " +
            sFault);
        // Without a fault this same request succeeds. Here it must fail before the old section is
        // touched, or wan2 would be left without one.
        expectNoEffect(gw, "web set Device.DHCPv4.Client.1 Enable=true", -1);
    }
}

TEST_P(WanModifyTest, TheLanIsRewrittenAsABridge)
{
    const sim::Outcome xChange = run("web set Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    // Only the address was sent, so the bridge type, its four ports and the IPv6 address have to
    // be put back by the rewrite.
    EXPECT_THAT(
        gw.uci("lan"),
        HasFields(
            "ipaddr=10.0.0.1 type=bridge ifname='eth0_1 eth0_2 eth0_3 eth0_4' multicast_querier=1 ip6addr=fd12:3456:789a::1/64"));
    // Compared as a whole, so an additional field fails as well. The old address has to be read
    // before the new one replaces it, or both would be 10.0.0.1.
    EXPECT_EQ(
        xChange.sent(88),
        sim::fields(
            "connname=lan old_conn_ifname=br-lan new_conn_ifname=br-lan conntype=ETH mappingobj=Device.IP.Interface.1. "
            "addrtype=Static old_ipaddr=192.168.1.1 old_subnetmask=255.255.255.0 new_ipaddr=10.0.0.1 new_subnetmask=255.255.255.0"));
    EXPECT_EQ(value("Device.X_KORVEN_COM_NwHardware.LANConnection.1.BaseInterfaceName"),
              "eth0_1,eth0_2,eth0_3,eth0_4");
}

TEST_P(WanModifyTest, AFurtherBridgeHasItsOwnSectionRewritten)
{
    // The new bridge gets the interface number 8, the section lan2 and the device br-lan2.
    run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_3,eth0_4");
    // A copy from before the change, to show that the primary LAN's section stays as it was.
    const sim::Fields aPrimary = gw.uci("lan");
    const sim::Outcome xChange =
        run("web set Device.IP.Interface.8.IPv4Address.1 IPAddress=10.2.0.1 SubnetMask=255.255.0.0");
    EXPECT_EQ(xChange.nResult, 0);
    // A LAN: no WAN news and no LED, and the news of the primary LAN's address are not for it either.
    EXPECT_THAT(xChange.sentIds(), ElementsAre(NOTIFY_BRIDGE_DOWN, NOTIFY_SYS_ZRT_INTF_DEL));
    EXPECT_THAT(xChange.sent(NOTIFY_BRIDGE_DOWN),
                HasFields("connname=lan2 conn_ifname=br-lan2 defconn=0 BridgeMembers=eth0_3,eth0_4"));
    EXPECT_THAT(gw.uci("lan2"), HasFields("ipaddr=10.2.0.1 type=bridge ifname='eth0_3 eth0_4'"));
    EXPECT_EQ(value("Device.X_KORVEN_COM_NwHardware.LANConnection.3.ConnectionName"), "br-lan2");
    EXPECT_EQ(gw.uci("lan"), aPrimary);
    // The DNS relay must keep listening on the primary LAN's address and not move to 10.2.0.1.
    EXPECT_THAT(gw.files().lines("/opt/korven/etc/dnsrelay.conf"),
                testing::Contains("listen-address=192.168.1.1"));
}

TEST_P(WanModifyTest, TheUlaPrefixGoesToTheLan)
{
    // The prefix is written just as it was sent, without a length being added.
    EXPECT_THAT(run("web set Device.IP ULAPrefix=fd00::1").asCommands,
                ElementsAre("ubus call network reload"));
    EXPECT_EQ(gw.uci("lan")["ip6addr"], "fd00::1");
    // An IPv6 address has 128 bits, so 129 is the first length that must be refused.
    expectNoEffect(gw, "web set Device.IP ULAPrefix=fd00::1/129", -1);
}

} // namespace
