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

struct BadValue {
    const char* psName;
    std::string sObject;
    int nResult;
    // The refusal's error object, which names the value.
    bool bErrorObject = false;
};

const BadValue kBadValues[] = {
    {"PrimaryLanCleared", "set Device.IP.Interface.1.IPv4Address.1 IPAddress= SubnetMask=", -1},
    {"PrimaryLanMalformed", "set Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.1.300", -1},
    {"StaticWanCleared", "set Device.IP.Interface.w.IPv4Address.1 IPAddress=", -1},
    {"StaticWanMaskMalformed", "set Device.IP.Interface.w.IPv4Address.1 SubnetMask=255.255.0.300", -1},
    {"StaticWanGateway", "set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.300", -1},
    {"OwnForwardingEntry", "set Device.Routing.Router.1.IPv4Forwarding.2 Enable=false", -1},
    {"DhcpWanGateway", "set Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113.1", -1},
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
    {"StaticWithoutAddress", "set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static", -1},
    {"StaticWithoutMask",
     "set Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress=203.0.113.9", -1},
};

class BadValueTest : public BothDotsTableTest<BadValue> {};
SL_BOTH_DOTS_TABLE(BadValueTest, kBadValues);

TEST_P(BadValueTest, IsRefusedWhicheverHandlerDecides)
{
    inBothHosts([&] {
        boot();
        run(kSetup + kFactoryLease);
        ASSERT_EQ(gw.uciType("wan10"), "interface");
        for (const char* psOrigin : {"web", "host"}) {
            std::vector<std::string> asRefusal;
            for (const std::string& sDecider : kDeciders) {
                SCOPED_TRACE(std::string(psOrigin) + ": " + sDecider);
                const std::string sRequest = std::string(psOrigin) + '\n' + sDecider + row().sObject;
                const sim::Outcome xOutcome = expectNoEffect(gw, sRequest, row().nResult);
                if (!row().bErrorObject)
                    continue;
                if (sDecider.empty())
                    asRefusal = replyLines(xOutcome);
                EXPECT_EQ(replyLines(xOutcome), asRefusal);
            }
        }
    });
}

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
    EXPECT_EQ(gw.uci("wan8")["gateway"], "198.51.100.1");

    const std::string sAddress = "set Device.IP.Interface.w.IPv4Address.1 IPAddress=198.51.100.3\n";
    EXPECT_EQ(run("host\n" + sAddress + sGateway).nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("ipaddr=198.51.100.3 gateway=198.51.100.9"));

    // A route's change that comes first decides, and needs only what it changes; an add after it does not
    // make it one that must carry all its values.
    EXPECT_EQ(run("web\nset Device.Routing.Router.1.IPv4Forwarding.r GatewayIPAddress=192.168.1.253\n" +
                  kDeciders[4])
                  .nResult,
              0);
    EXPECT_THAT(gw.uciText(), testing::HasSubstr("192.168.1.253"));

    // The VLAN id that passes is stored, as before.
    EXPECT_EQ(run("web set Device.Ethernet.VLANTermination.v VLANID=4094").nResult, 0);
    EXPECT_EQ(value("Device.Ethernet.VLANTermination.v.VLANID"), "4094");
    EXPECT_EQ(gw.uciType("eth1835"), "interface");

    for (const std::string& sDecider : kDeciders) {
        SCOPED_TRACE(sDecider);
        EXPECT_EQ(run("web\n" + sDecider + "set Device.DNS.Client.Server.1 DNSServer=192.0.2.54\n" +
                      "set Device.X_TAVIK_Multi_Bridge Enable=false")
                      .nResult,
                  0);
    }
}

} // namespace
