// Every kind of stored connection: what start-up writes for it, and that a lost link takes it all away.
#include "connection/stored_wan.h"

using namespace testing;

namespace {

// One UCI section that a connection should have. The MAC address is kept apart from sOptions
// because expectSections() adds it through macaddrOption(), and only where sMacKey is not empty.
struct Section {
    std::string sName;
    std::string sOptions;
    // The key of its MAC address, if it has one.
    std::string sMacKey = {};
    // Only macvlan sections differ, with the type device.
    std::string sType = "interface";
};

// One row of the table: the WAN group handed to boardWith(), the connection stored before
// start-up, and what is expected afterwards. The order of aSections counts, since the names are
// compared as a sequence with those from uciNames().
struct Kind {
    const char* psName;
    std::string sGroup;
    StoredWan xWan;
    // Further stored values, as a scenario.
    std::string sStored;
    // From the group's own section up to the connection's.
    std::vector<Section> aSections;
    // Only the bridged connections change this, by adding their own device at the end.
    std::string sLanMembers = "eth0_1 eth0_2 eth0_3 eth0_4";
};

// The leading space lets it be appended to a group, where it overrides an earlier MACVLAN=false.
const std::string kMacvlan = " MACVLAN=true";
const std::string kPtmGroup = "Mode=PTM Ifname=ptm0 L1ObjectName=Device.DSL.Channel.1. MACVLAN=false";
const std::string kAtmGroup = "Mode=ATM Ifname=atm L1ObjectName=Device.DSL.Channel.1. MACVLAN=false";
const std::string kBondGroup = "Mode=bond Ifname=bond-bond0 Bond=true BondMembers='ptm0 ptm1' "
                               "L1ObjectName=Device.Ethernet.Interface.6. MACVLAN=false";
const std::string kPtm = "Device.PTM.Link.1.";
const std::string kAtm = "Device.ATM.Link.1.";
const std::string kBond = "Device.Ethernet.Interface.6.";
const std::string kPppoe = "X_KORVEN_COM_PPPoE";
const std::string kBridged = "X_KORVEN_COM_Bridged";

// The address and route that kStatic expects back. The text ends in a line break so that further
// commands can follow it.
const std::string kAddress = R"(
    store Device.IP.Interface.2.IPv4Address.1 IPAddress=203.0.113.5 SubnetMask=255.255.255.248
    store Device.Routing.Router.1.IPv4Forwarding.2 GatewayIPAddress=203.0.113.1
)";
// The mask leaves three host bits, which puts host 5 and its gateway 1 in one subnet of 0 to 7.
// The final space is there because rows append ifname.
const std::string kStatic =
    "proto=static ipaddr=203.0.113.5 netmask=255.255.255.248 gateway=203.0.113.1 force_link=0 metric=0 ";
const std::string kDhcp = "proto=dhcp metric=0 ";
// The space in the password must survive within a single value. The MTU of 1492 is Ethernet's 1500
// less the 8 bytes that PPPoE and PPP headers take.
const std::string kLogin = "username=alice password='correct horse' metric=0 mtu=1492 ";

const Section kEthPort = {"iface_eth1", "ifname=eth1", "eth1"};
const Section kPtmPort = {"iface_ptm0", "ifname=ptm0", "ptm0"};
const Section kBondPort = {"bond0", "ifname='ptm0 ptm1' type=bond"};

// The PPPoA row expects the address 8/35 back as vpi=8 and vci=35. The lower layer is the same
// channel that kAtmGroup names.
std::string circuit(const std::string& sValues)
{
    return "store Device.ATM.Link.1 Enable=true LowerLayers=Device.DSL.Channel.1. DestinationAddress=8/35 " +
           sValues + "\n";
}

// The value is the whole member list, so the LAN ports are repeated before sName. The lan section
// shows the same names separated by spaces.
std::string bridgeMember(const std::string& sName)
{
    return "store Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2,eth0_3,eth0_4," + sName +
           "\n";
}

// The section is named after the device without punctuation: eth1.100 becomes eth1100.
Section vlan(const std::string& sSection, const std::string& sIfname)
{
    return {sSection, "enable_vlan=1 ifname=" + sIfname};
}

// The section name is passed in because it cannot be had from sName for a bond: the device is
// bnd0_7_wan2, but the section is bondbond07wan2, after the unshortened carrier bond-bond0.7. The
// MAC address is keyed by the macvlan's own name.
Section macvlan(const std::string& sSection, const std::string& sName, const std::string& sCarrier)
{
    return {sSection, "type=macvlan name=" + sName + " ifname=" + sCarrier, sName, "device"};
}

// Sections build up from the port: ptm0 carries ptm0.7, which carries the macvlan ptm0_7_wan2,
// which the connection uses. ATM rows have no port section. IPoA and PPPoA get no macvlan even
// where the group asks for one. With PPPoE the session is called pppoe-wan2, but ifname holds the
// device below it. The cellular row stores two access points, and only the values of the first may
// reach the section.
const Kind kKinds[] = {
    {"DhcpEthernet", kEthGroup, {}, "", {kEthPort, {"wan2", kDhcp + "ifname=eth1"}}},
    {"DhcpEthernetVlan",
     kEthGroup,
     {.sName = "eth1.100", .nVlan = 100},
     "",
     {kEthPort, vlan("eth1100", "eth1.100"), {"wan2", kDhcp + "ifname=eth1.100"}}},
    {"DhcpEthernetMacvlan",
     kEthGroup + kMacvlan,
     {.sName = "eth1_wan2"},
     "",
     {kEthPort, macvlan("eth1wan2", "eth1_wan2", "eth1"), {"wan2", kDhcp + "ifname=eth1_wan2"}}},
    {"DhcpPtmVlanMacvlan",
     kPtmGroup + kMacvlan,
     {.sName = "ptm0_7_wan2", .sBase = "ptm0", .sL1 = kPtm, .nVlan = 7},
     "",
     {kPtmPort,
      vlan("ptm07", "ptm0.7"),
      macvlan("ptm07wan2", "ptm0_7_wan2", "ptm0.7"),
      {"wan2", kDhcp + "ifname=ptm0_7_wan2"}}},
    {"DhcpAtm",
     kAtmGroup,
     {.sName = "nas0", .sBase = "nas0", .sL1 = kAtm},
     circuit("Name=nas0 LinkType=EoA"),
     {{"wan2", kDhcp + "ifname=nas0"}}},
    {"DhcpBondVlanMacvlan",
     kBondGroup + kMacvlan,
     {.sName = "bnd0_7_wan2", .sBase = "bond-bond0", .sL1 = kBond, .nVlan = 7},
     "",
     {kBondPort,
      vlan("bondbond07", "bond-bond0.7"),
      macvlan("bondbond07wan2", "bnd0_7_wan2", "bond-bond0.7"),
      {"wan2", kDhcp + "ifname=bnd0_7_wan2"}}},
    {"DhcpLteModem",
     "Mode=LTE Ifname=lte0 L1ObjectName=Device.Cellular.Interface.1.",
     {.sName = "lte0", .sBase = "lte0", .sL1 = "Device.Cellular.Interface.1."},
     "",
     {{"iface_lte0", "ifname=lte0", "lte0"}, {"wan2", kDhcp + "ifname=lte0", "lte0"}}},
    {"Cellular",
     "Mode=LTE Ifname=wwan0 L1ObjectName=Device.Cellular.Interface.1.",
     {.sName = "wwan-wan2", .sBase = "wwan0", .sL1 = "Device.Cellular.Interface.1."},
     R"(
        store Device.Cellular.Interface.1 X_TAVIK_DialNumber=*99# X_TAVIK_AuthType=chap X_TAVIK_MTU=1430
        store Device.Cellular.Interface.1.USIM PIN=sim-secret
        store Device.Cellular.AccessPoint.1 APN=internet Username=bob Password='correct horse'
        store Device.Cellular.AccessPoint.2 APN=mms Username=other)",
     {{"iface_wwan0", "ifname=wwan0", "wwan0"},
      {"wan2", "proto=wwan metric=0 ifname=wwan-wan2 pincode=sim-secret apn=internet username=bob "
               "password='correct horse' dialnumber=*99# auth=chap mtu=1430"}}},

    {"StaticEthernet",
     kEthGroup,
     {.sAddrType = "Static"},
     kAddress + R"(
        store Device.IP.Interface.2.IPv6Address.1 IPAddress=2001:db8::5/56
        store Device.DNS.Client.Server.1 DNSServer=9.9.9.9 Interface=Device.IP.Interface.2.)",
     {kEthPort, {"wan2", kStatic + "ifname=eth1 dns=9.9.9.9 ip6addr=2001:db8::5/56"}}},
    {"StaticPtmVlan",
     kPtmGroup,
     {.sName = "ptm0.835", .sAddrType = "Static", .sBase = "ptm0", .sL1 = kPtm, .nVlan = 835},
     kAddress,
     {kPtmPort, vlan("ptm0835", "ptm0.835"), {"wan2", kStatic + "ifname=ptm0.835"}}},
    {"StaticBond",
     kBondGroup,
     {.sName = "bond-bond0", .sAddrType = "Static", .sBase = "bond-bond0", .sL1 = kBond},
     kAddress,
     {kBondPort, {"wan2", kStatic + "ifname=bond-bond0"}}},
    {"IpoaNeverOnMacvlan",
     kAtmGroup + kMacvlan,
     {.sName = "nas0", .sAddrType = "Static", .sBase = "nas0", .sL1 = kAtm, .sSection = "ipoa_wan2"},
     kAddress + circuit("Name=nas0 LinkType=IPoA"),
     {{"ipoa_wan2", kStatic + "ifname=nas0"}}},

    {"PppoeEthernet",
     kEthGroup,
     {.sName = "pppoe-wan2", .sDevice = "eth1", .sAddrType = kPppoe},
     R"(
        store Device.PPP.Interface.2 LCPEcho=30 LCPEchoRetry=3
        store Device.PPP.Interface.2.PPPoE ACName=bras7 ServiceName=gold)",
     {kEthPort, {"wan2", "proto=pppoe " + kLogin + "keepalive='30 3' ac=bras7 service=gold ifname=eth1"}}},
    {"PppoePtmVlan",
     kPtmGroup,
     {.sName = "pppoe-wan2",
      .sDevice = "ptm0.7",
      .sAddrType = kPppoe,
      .sBase = "ptm0",
      .sL1 = kPtm,
      .nVlan = 7},
     "",
     {kPtmPort, vlan("ptm07", "ptm0.7"), {"wan2", "proto=pppoe " + kLogin + "ifname=ptm0.7"}}},
    {"PppoeAtmMacvlan",
     kAtmGroup + kMacvlan,
     {.sName = "pppoe-wan2", .sDevice = "nas0_wan2", .sAddrType = kPppoe, .sBase = "nas0", .sL1 = kAtm},
     circuit("Name=nas0 LinkType=EoA"),
     {macvlan("nas0wan2", "nas0_wan2", "nas0"), {"wan2", "proto=pppoe " + kLogin + "ifname=nas0_wan2"}}},
    {"PppoaNeverOnMacvlan",
     kAtmGroup + kMacvlan,
     {.sName = "pppoa-wan2", .sAddrType = "X_KORVEN_COM_PPPoA", .sBase = "", .sL1 = kAtm},
     circuit("LinkType=PPPoA Encapsulation=VCMUX"),
     {{"wan2", "proto=pppoa " + kLogin + "vpi=8 vci=35 encaps=vc"}}},

    {"BridgedEthernetVlan",
     kEthGroup,
     {.sName = "eth1.20", .sAddrType = kBridged, .nVlan = 20},
     bridgeMember("eth1.20"),
     {kEthPort, vlan("eth120", "eth1.20"), {"wan2", "ifname=eth1.20 metric=999"}},
     "eth0_1 eth0_2 eth0_3 eth0_4 eth1.20"},
    {"BridgedAtmMacvlan",
     kAtmGroup + kMacvlan,
     {.sName = "nas0_wan2", .sAddrType = kBridged, .sBase = "nas0", .sL1 = kAtm},
     bridgeMember("nas0_wan2") + circuit("Name=nas0 LinkType=EoA"),
     {macvlan("nas0wan2", "nas0_wan2", "nas0"), {"wan2", "ifname=nas0_wan2 metric=999"}},
     "eth0_1 eth0_2 eth0_3 eth0_4 nas0_wan2"},
};

// Holds the steps that both tests share: starting with a row's connection, switching its link and
// comparing the complete set of UCI sections.
class StoredKindTest : public BothDotsTableTest<Kind> {
protected:
    sim::Outcome start()
    {
        // Everything is stored before boot(), which writes the sections from it. The row's own
        // values come second, so they add to the connection that storeWan() has laid down.
        storeWan(db(), row().xWan);
        run(row().sStored);
        return boot(boardWith(row().sGroup));
    }

    sim::Outcome setLink(const std::string& sUp)
    {
        // The mode is taken from the row's group, for example PTM, so that the notification
        // concerns this connection.
        return run("notify WAN_MODE_CHANGE Type=WAN LinkEnable=" + sUp +
                   " Mode=" + sim::fields(row().sGroup)["Mode"]);
    }

    // Compares the whole configuration, so a leftover section fails as well as a lacking one. An
    // empty list means that only the loopback and LAN sections may remain.
    void expectSections(const std::vector<Section>& aSections)
    {
        std::vector<std::string> asNames = {"loopback",     "iface_eth0_1", "iface_eth0_2",
                                            "iface_eth0_3", "iface_eth0_4", "lan"};
        for (const Section& xSection : aSections) {
            SCOPED_TRACE(xSection.sName);
            asNames.push_back(xSection.sName);
            const std::string sOptions =
                xSection.sOptions + (xSection.sMacKey.empty() ? "" : macaddrOption(xSection.sMacKey));
            // The bond's section is compared with its plain options, while all the others pass
            // through steered().
            const bool bBond = xSection.sName == kBondPort.sName;
            EXPECT_EQ(gw.uciType(xSection.sName), xSection.sType);
            // Options may come in any order, but an extra one fails.
            EXPECT_THAT(gw.uci(xSection.sName),
                        UnorderedElementsAreArray(bBond ? sim::fields(sOptions) : steered(sOptions)));
        }
        EXPECT_EQ(gw.uciNames(), asNames);
    }
};
SL_BOTH_DOTS_TABLE(StoredKindTest, kKinds);

TEST_P(StoredKindTest, IsWrittenAtStartUp)
{
    const sim::Outcome xStart = start();

    EXPECT_EQ(xStart.nResult, 0);
    expectSections(row().aSections);
    EXPECT_EQ(gw.uci("lan")["ifname"], row().sLanMembers);
    // A name that needed correcting would show here.
    EXPECT_EQ(xStart.replied("Device.IP.Interface.2"), sim::fields("Enable=true"));
    // The parentheses make this a count and a value: one VLAN message if the row has a VLAN, and
    // an empty list if nVlan is 0.
    EXPECT_EQ(xStart.sentIds(), std::vector<uint32_t>(row().xWan.nVlan != 0 ? 1 : 0, NOTIFY_VLAN_CONFIG));
    EXPECT_FALSE(gw.logged("Not able to bring up"));
    // The password and the PIN are written to UCI, but they must not turn up in the log.
    EXPECT_FALSE(gw.logged("correct horse"));
    EXPECT_FALSE(gw.logged("sim-secret"));
}

TEST_P(StoredKindTest, GoesAndComesWithItsLink)
{
    start();

    EXPECT_EQ(setLink("false").nResult, 0);
    // The port, VLAN and macvlan sections have to go as well, not just the connection's own.
    expectSections({});
    EXPECT_EQ(value("Device.IP.Interface.2.Status"), "Down");

    EXPECT_EQ(setLink("true").nResult, 0);
    // The sections must come back in the same order as at start-up, with none doubled.
    expectSections(row().aSections);
}

} // namespace
