/*
 * Sends requests whose values are malformed or not allowed and expects a refusal with no effect,
 * then sends well-formed ones and checks what the database and UCI hold afterwards. The tests
 * first run the same setup, whose aliases w, v, a, r and d are the objects that the tables
 * address. A request is text joined from an origin, an optional object that picks the deciding
 * handler, and the object under test, so a fragment that something follows must end in a newline.
 * Sections such as wan8 and wan10 follow from the order in which the setup adds its WANs, so
 * reordering it breaks the assertions.
 */
#include "modify/requests.h"

namespace {

using namespace requests;

// A static WAN (w, with an IPv6 address and DNS server 1), a PPPoE WAN on VLAN 835 (v), a PPPoA WAN (a), two
// user routes (r, d) and a multi-bridge entry.
const std::string kSetup =
    Wan{"Static", kPtm}.add() + "add Device.IP.Interface.w.IPv6Address IPAddress=2001:db8::2\n" +
    Wan{"PPP", kEthernet, "835", "", "v"}.add() + Wan{"PPP", "PPPoA", "", "", "a"}.add() +
    "web add Device.Routing.Router.1.IPv4Forwarding Alias=r Enable=true "
    "DestIPAddress=10.3.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254\n"
    "web add Device.Routing.Router.1.IPv4Forwarding Alias=d Enable=true "
    "DestIPAddress=10.5.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254\n"
    "store Device.X_TAVIK_Multi_Bridge Enable=true\n"
    "store Device.X_TAVIK_Multi_Bridge.Bridge.1 Name=tv VLANID=100 Priority=5\n";

// Each of these handlers decides a request in which its object comes first, and stores the rest.
const std::string kDeciders[] = {
    "",
    "set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2,eth0_3\n",
    "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true\n",
    "add Device.Ethernet.VLANTermination Alias=l LowerLayers=eth0_2 VLANID=10\n",
    "add Device.Routing.Router.1.IPv4Forwarding Alias=n Enable=true DestIPAddress=10.4.0.0 "
    "DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254\n",
    "delete Device.Routing.Router.1.IPv4Forwarding.d\n",
    "set Device.X_TAVIK_Multi_Bridge.Bridge.1 Name=tv VLANID=100 Priority=6\n",
    "set Device.X_TAVIK_MacClone Enable=1\n",
};

// A static WAN on VLAN 8, and a user's route that its add is refused with.
const std::string kWanAdd = Wan{"Static", kEthernet, "8", "", "t"}.add().substr(4);
// Starts at "add", with no origin, so it can follow an origin line or another add. Destination and
// gateway are both malformed.
const std::string kBadRoute =
    "add Device.Routing.Router.1.IPv4Forwarding Alias=b Enable=true StaticRoute=true "
    "DestIPAddress=10.40.0.300 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.x\n";

// One refused object. It relies on the setup's aliases unless it adds its own object.
struct BadValue {
    const char* psName;
    // Without an origin, which the test puts in front. It comes last in the request, so it needs
    // no final newline.
    std::string sObject;
    int nResult;
    // The refusal's error object, which names the value.
    bool bErrorObject = false;
};

// The number rows hold text that a lenient parser would let through: strtol reads 200abc as 200
// and 1e3 as 1. 5000 lies above 4094, the highest VLAN id, and 70000 does not fit the 16 bits of
// an ATM VCI. The OwnForwardingEntry rows are well formed and are refused for what they would
// change in a WAN's own entry.
const BadValue kBadValues[] = {
    {"PrimaryLanCleared", "set Device.IP.Interface.1.IPv4Address.1 IPAddress= SubnetMask=", -1},
    {"PrimaryLanMalformed", "set Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.1.300", -1},
    {"StaticWanCleared", "set Device.IP.Interface.w.IPv4Address.1 IPAddress=", -1},
    {"StaticWanMaskMalformed", "set Device.IP.Interface.w.IPv4Address.1 SubnetMask=255.255.0.300", -1},
    {"StaticWanGateway", "set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.300", -1},
    {"OwnForwardingEntry", "set Device.Routing.Router.1.IPv4Forwarding.2 Enable=false", -1},
    {"OwnForwardingEntryMoved",
     "set Device.Routing.Router.1.IPv4Forwarding.w Interface=Device.IP.Interface.2.", -1},
    {"OwnForwardingEntryMadeRoute", "set Device.Routing.Router.1.IPv4Forwarding.w StaticRoute=true", -1},
    {"DhcpWanGatewayMalformed", "set Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113",
     -1},
    {"DnsServer", "set Device.DNS.Client.Server.1 DNSServer=192.0.2.300", -217, true},
    {"UlaCleared", "set Device.IP ULAPrefix=", -1},
    {"UlaMalformed", "set Device.IP ULAPrefix=garbage", -1},
    {"StaticWanIpv6", "set Device.IP.Interface.w.IPv6Address.1 IPAddress=2001:db8::zz", -1},
    {"RouteMask", "set Device.Routing.Router.1.IPv4Forwarding.r DestSubnetMask=255.255.0.300", -1},
    {"RouteGateway", "set Device.Routing.Router.1.IPv4Forwarding.r GatewayIPAddress=192.168.1", -1},
    {"MultiBridgeSwitch", "set Device.X_TAVIK_Multi_Bridge Enable=yes", -217},
    {"PppoaCircuit", "set Device.ATM.Link.a DestinationAddress=8/70000", -1},
    {"PppoaEncapsulation", "set Device.ATM.Link.a Encapsulation=llc", -1},
    {"VlanIdOutOfRange", "set Device.Ethernet.VLANTermination.v VLANID=5000", -1},
    {"VlanIdNotANumber", "set Device.Ethernet.VLANTermination.v VLANID=abc", -1},
    {"VlanIdWithLetters", "set Device.Ethernet.VLANTermination.v VLANID=200abc", -1},
    {"VlanIdWithExponent", "set Device.Ethernet.VLANTermination.v VLANID=1e3", -1},
    {"LanVlanAddWithLetters", "add Device.Ethernet.VLANTermination Alias=x LowerLayers=eth0_1 VLANID=30x",
     -1},
    {"TaggedWanAddOutOfRange", replaced(kWanAdd, "VLANID=8", "VLANID=5000"), -1},
    {"TaggedWanAddWithLetters", replaced(kWanAdd, "VLANID=8", "VLANID=8a"), -1},
    {"StaticWanAddAddress", replaced(kWanAdd, "IPAddress=198.51.100.2", "IPAddress=198.51.100.300"), -1},
    {"StaticWanAddMask", replaced(kWanAdd, "SubnetMask=255.255.255.0", "SubnetMask="), -1},
    {"StaticWanAddGateway", replaced(kWanAdd, "GatewayIPAddress=198.51.100.1", "GatewayIPAddress=198.51.100"),
     -1},
    {"RouteAdd", kBadRoute, -1, true},
    {"RouteAddInsideDhcpWanAdd", Wan{"DHCP", kEthernet, "100", "", "e"}.add().substr(4) + kBadRoute, -1,
     true},
    {"StaticWithoutAddress", "set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static", -1},
    {"StaticWithoutMask",
     "set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress=203.0.113.9", -1},
};

class BadValueTest : public BothDotsTableTest<BadValue> {};
SL_BOTH_DOTS_TABLE(BadValueTest, kBadValues);

// After one boot the same gateway takes 16 requests, two origins times eight deciders, so a
// request that took effect would also spoil the ones after it.
TEST_P(BadValueTest, IsRefusedWhicheverHandlerDecides)
{
    inBothHosts([&] {
        boot();
        run(kSetup + kFactoryLease);
        // The third WAN of the setup has its section, so the setup ran through. Otherwise a row
        // could be refused merely because its object does not exist.
        ASSERT_EQ(gw.uciType("wan10"), "interface");
        for (const char* psOrigin : {"web", "host"}) {
            // Kept for each origin, so a web refusal is not compared with a host one.
            std::vector<std::string> asRefusal;
            for (const std::string& sDecider : kDeciders) {
                SCOPED_TRACE(std::string(psOrigin) + ": " + sDecider);
                // With the last decider this gives "web", then "set Device.X_TAVIK_MacClone
                // Enable=1", then the row's object, each on its own line. The empty decider leaves
                // the object alone in the request.
                const std::string sRequest = std::string(psOrigin) + '\n' + sDecider + row().sObject;
                const sim::Outcome xOutcome = expectNoEffect(gw, sRequest, row().nResult);
                if (!row().bErrorObject)
                    continue;
                // A new object's number follows the decider's own adds.
                std::vector<std::string> asLines = replyLines(xOutcome);
                // Cuts the digits at the end of a line, so that paths ending in .8 and .9 compare
                // equal. A line that ends in another character stays whole, and one of digits
                // alone becomes empty, since npos + 1 wraps to 0.
                for (std::string& sLine : asLines)
                    sLine.erase(sLine.find_last_not_of("0123456789") + 1);
                // The refusal without a decider is the reference for the others, so the empty
                // string must stay first in kDeciders.
                if (sDecider.empty())
                    asRefusal = asLines;
                EXPECT_EQ(asLines, asRefusal);
            }
        }
    });
}

// Sets up once in the constructor. The steps of the test then build on each other's changes, so
// their order matters.
class PassingValuesTest : public BothDotsTest {
protected:
    PassingValuesTest()
    {
        boot();
        run(kSetup + kFactoryLease);
    }
};
SL_BOTH_DOTS(PassingValuesTest);

// The check looks at the form of values only: where they pass, the order of the objects decides as before.
TEST_P(PassingValuesTest, AreServedAsBefore)
{
    const std::string sGateway = "set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.9";
    EXPECT_EQ(run("web\n" + sGateway).nResult, -1);
    EXPECT_EQ(run("web\n" + kDeciders[1] + sGateway).nResult, 0);
    EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.w.GatewayIPAddress"), "198.51.100.9");
    // The bridge change decided and the gateway was just stored: the database has .9 while UCI
    // keeps .1. This must be checked before the next request, which brings .9 into UCI.
    EXPECT_EQ(gw.uci("wan8")["gateway"], "198.51.100.1");

    const std::string sAddress = "set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3\n";
    // Here the address comes first and decides, and the gateway that was refused alone goes into
    // UCI with it.
    EXPECT_EQ(run("host\n" + sAddress + sGateway).nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("ipaddr=198.51.100.3 gateway=198.51.100.9"));

    // A route's change that comes first decides, and needs only what it changes; an add after it does not
    // make it one that must carry all its values.
    EXPECT_EQ(run("web\nset Device.Routing.Router.1.IPv4Forwarding.r GatewayIPAddress=192.168.1.253\n" +
                  kDeciders[4])
                  .nResult,
              0);
    // The new gateway reached UCI, so the route's change was carried out and not just stored.
    EXPECT_THAT(gw.uciText(), testing::HasSubstr("192.168.1.253"));

    // A DHCP WAN's entry takes a gateway beside another change, which the next lease replaces; alone no
    // handler takes it.
    const std::string sDhcpGateway =
        "set Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113.5";
    EXPECT_EQ(run("web\n" + sDhcpGateway).nResult, -1);
    EXPECT_EQ(run("host\n" + kDeciders[1] + sDhcpGateway).nResult, 0);
    EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.2.GatewayIPAddress"), "203.0.113.5");

    // The VLAN id that passes is stored, as before, leading zeros and all.
    EXPECT_EQ(run("web set Device.Ethernet.VLANTermination.v VLANID=4094").nResult, 0);
    EXPECT_EQ(value("Device.Ethernet.VLANTermination.v.VLANID"), "4094");
    // The section is still named after eth1 and the first id, 835, although the stored id is now
    // 4094.
    EXPECT_EQ(gw.uciType("eth1835"), "interface");
    EXPECT_EQ(run("web add Device.Ethernet.VLANTermination Alias=z LowerLayers=eth0_1 VLANID=0030").nResult,
              0);
    // The name takes the id as a number: eth0_1 and 0030 give eth0_130.
    EXPECT_EQ(gw.uciType("eth0_130"), "interface");

    // Well-formed counterparts of the DnsServer and MultiBridgeSwitch rows pass behind each
    // decider. The gateway is not reset in between, so route n is added a second time here, after
    // kDeciders[4] above.
    for (const std::string& sDecider : kDeciders) {
        SCOPED_TRACE(sDecider);
        EXPECT_EQ(run("web\n" + sDecider + "set Device.DNS.Client.Server.1 DNSServer=192.0.2.54\n" +
                      "set Device.X_TAVIK_Multi_Bridge Enable=false")
                      .nResult,
                  0);
    }
}

// A household's web page sends a static WAN's whole form: what it shows as stored, beside what the household
// changed. Each is served as the same values alone would be.
struct WholeForm {
    const char* psName;
    // Objects without an origin, the address first and the WAN's own forwarding entry after it.
    std::string sForm;
    // The WAN's section afterwards.
    std::string sProto;
    std::string sAddress;
    // Empty where the WAN becomes DHCP, whatever gateway the form carried.
    std::string sGateway;
};

const std::string kNewAddress =
    "set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3 SubnetMask=255.255.255.0\n";
// Clearing the address of a static WAN is refused when sent alone, as in StaticWanCleared. Here
// the same object also switches to DHCP, which needs no address.
const std::string kToDhcp =
    "set Device.IP.Interface.w.IPv4Address.1 AddressingType=DHCP IPAddress= SubnetMask=\n";
// An unfinished line: the rows append the parameters, so the space at the end must stay.
const std::string kOwnEntry = "set Device.Routing.Router.1.IPv4Forwarding.w ";

const WholeForm kWholeForms[] = {
    {"NewAddressWithItsEntryResent",
     kNewAddress + kOwnEntry +
         "Enable=true StaticRoute=false Interface=Device.IP.Interface.w GatewayIPAddress=198.51.100.254",
     "static", "198.51.100.3", "198.51.100.254"},
    {"NewAddressWithItsEntryInOtherSpelling",
     kNewAddress + kOwnEntry + "Enable=1 StaticRoute=0 GatewayIPAddress=198.51.100.1", "static",
     "198.51.100.3", "198.51.100.1"},
    {"ToDhcpClearingTheGateway", kToDhcp + kOwnEntry + "GatewayIPAddress=", "dhcp", "", ""},
    {"ToDhcpWithNoGateway", kToDhcp + kOwnEntry + "GatewayIPAddress=0.0.0.0", "dhcp", "", ""},
    {"ToDhcpWithTheOldGateway", kToDhcp + kOwnEntry + "Enable=true GatewayIPAddress=198.51.100.1", "dhcp", "",
     ""},
};

class WholeFormTest : public BothDotsTableTest<WholeForm> {};
SL_BOTH_DOTS_TABLE(WholeFormTest, kWholeForms);

// Boots anew for each origin, because a served form changes the WAN: after a switch to DHCP the
// second origin would no longer start from a static one.
TEST_P(WholeFormTest, IsServedAsItsValuesAlone)
{
    for (const char* psOrigin : {"web", "host"}) {
        SCOPED_TRACE(psOrigin);
        inBothHosts([&] {
            boot();
            run(kSetup);
            ASSERT_EQ(run(std::string(psOrigin) + '\n' + row().sForm).nResult, 0);
            const sim::Fields aSection = gw.uci("wan8");
            EXPECT_EQ(aSection["proto"], row().sProto);
            EXPECT_EQ(aSection["ipaddr"], row().sAddress);
            EXPECT_EQ(aSection["gateway"], row().sGateway);
        });
    }
}

} // namespace
