// Bridges and VLANs on the LAN side.
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::Contains;
using testing::ElementsAre;

// The device is the port and the id joined by a dot, eth0_2.10, and its UCI section is the same
// without the dot, eth0_210.
constexpr const char* kAddVlan =
    "web add Device.Ethernet.VLANTermination Alias=v LowerLayers=eth0_2 VLANID=10";

class LanModifyTest : public BothDotsTest {
protected:
    LanModifyTest() { boot(); }

    // "name>lower layer" of each port.
    std::vector<std::string> ports(int nBridge)
    {
        // The bridge's own port is listed too, with nothing below it, as "br-lan2>". A wireless
        // port also has an empty lower layer, while a wired one names its Ethernet interface.
        std::vector<std::string> asPorts;
        for (const std::string& sPort :
             db().paths("Device.Bridging.Bridge." + std::to_string(nBridge) + ".Port"))
            asPorts.push_back(value(sPort + "Name") + '>' + value(sPort + "LowerLayers"));
        return asPorts;
    }
};
SL_BOTH_DOTS(LanModifyTest);

TEST_P(LanModifyTest, ABridgeIsAddedAndDeleted)
{
    const std::string sUci = gw.uciText();
    const sim::Outcome xAdd =
        run("web\nadd Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_3,wlan1\n"
            "set Device.IP.Interface.3.IPv4Address.1 IPAddress=10.2.0.1 SubnetMask=255.255.0.0");
    EXPECT_EQ(
        gw.uci("lan2"),
        sim::fields(
            "proto=static ipaddr=10.2.0.1 netmask=255.255.0.0 force_link=0 type=bridge ifname='eth0_3 wlan1' "
            "multicast_querier=0 forward_delay=15 priority=32768 rps=0 xps=0"));
    EXPECT_EQ(xAdd.sent(131),
              sim::fields("bridge_connname=br-lan2 bridge_members=eth0_3,wlan1 default_lan_bridge=0"));
    EXPECT_THAT(ports(2), ElementsAre("br-lan2>", "eth0_3>Device.Ethernet.Interface.3.", "wlan1>"));
    EXPECT_THAT(db().values(kInterface), HasFields("Name=br-lan2 X_KORVEN_COM_UpStream=bridge"));
    // Two steps down: the interface lies on a link, and the link on the bridge.
    EXPECT_EQ(value(value(kInterface + "LowerLayers") + "LowerLayers"), "Device.Bridging.Bridge.2.");
    // The address sent reaches the UCI section, while the stored one stays at 0.0.0.0.
    EXPECT_EQ(value(kInterface + "IPv4Address.1.IPAddress"), "0.0.0.0");

    const sim::Outcome xDelete = run("web delete Device.Bridging.Bridge.2");
    // The deletion announces the same name and members as the add did, so they have to be known
    // before the bridge's objects go.
    EXPECT_EQ(xDelete.sent(132), xAdd.sent(131));
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_FALSE(db().has(kInterface));
    EXPECT_FALSE(db().has("Device.X_KORVEN_COM_NwHardware.LANConnection.3"));
}

TEST_P(LanModifyTest, NewMembersReplaceThePorts)
{
    const sim::Outcome xChange =
        run("web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=wlan0,eth0_2");
    // The new list replaces the old one in the order given, wlan0 first. Commas separate the
    // members in the request and in the stored record, blanks in UCI.
    EXPECT_EQ(gw.uci("lan")["ifname"], "wlan0 eth0_2");
    EXPECT_THAT(ports(1), ElementsAre("br-lan>", "wlan0>", "eth0_2>Device.Ethernet.Interface.2."));
    EXPECT_EQ(
        xChange.sent(133),
        sim::fields(
            "bridge_connname=br-lan old_bridge_members=eth0_1,eth0_2,eth0_3,eth0_4 new_bridge_members=wlan0,eth0_2 default_lan_bridge=1"));
    // The order matters here: ElementsAre wants the reload before the LAN is brought up, and no
    // other command.
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload", "/sbin/ifup lan"));
    EXPECT_EQ(value("Device.X_KORVEN_COM_NwHardware.LANConnection.1.BaseInterfaceName"), "wlan0,eth0_2");
}

TEST_P(LanModifyTest, AChangeWithoutMembersKeepsThemAndTheirBridgedWan)
{
    // The bridged WAN has a port in this bridge, so the snapshots below are taken after it. A
    // missing member list must mean "unchanged"; read as an empty one, it would drop this port and
    // the LAN's.
    run(Wan{"Bridged", kPtm}.add());
    const std::vector<std::string> asPorts = ports(1);
    const std::string sUci = gw.uciText();

    EXPECT_EQ(run("web set Device.Bridging.Bridge.1 Enable=true").nResult, 0);
    EXPECT_EQ(ports(1), asPorts);
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_THAT(db().values(value("Device.Ethernet.Link.w.LowerLayers")),
                HasFields("Name=ptm0_wan8 LowerLayers=" + kPtm));
}

TEST_P(LanModifyTest, ThePrimaryBridgeKeepsALanPortAndItself)
{
    // As the sole member, eth1 would leave the bridge without a LAN port. The code is checked
    // twice, as the request's result and in its error object.
    EXPECT_EQ(expectNoEffect(gw, "web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth1", -261)
                  .xRefusal->nCode,
              -261);
    EXPECT_EQ(expectNoEffect(gw, "web delete Device.Bridging.Bridge.1", -259).xRefusal->nCode, -259);
}

TEST_P(LanModifyTest, ABridgeWithoutANumberWritesNothing)
{
    const std::string sUci = gw.uciText();
    for (const uint32_t unOper : {OBJ_ADD, OBJ_DEL, OBJ_MODIFY}) {
        // The record is built by hand because its path stops before the instance number. Adding,
        // deleting and changing must each fail on it before anything is sent or written.
        const sim::Outcome xOutcome = gw.call(SL_OP_MODIFY, WEB, {{"Device.Bridging.Bridge.", unOper}});
        EXPECT_EQ(xOutcome.nResult, -1);
        EXPECT_THAT(xOutcome.aSent, testing::IsEmpty());
    }
    EXPECT_EQ(gw.uciText(), sUci);
}

TEST_P(LanModifyTest, AVlanIsAddedAndDeleted)
{
    const std::string sUci = gw.uciText();
    const sim::Outcome xAdd = run(kAddVlan);
    EXPECT_EQ(gw.uci("eth0_210"), sim::fields("ifname=eth0_2.10 enable_vlan=1 rps=0 xps=0"));
    EXPECT_THAT(xAdd.sentIds(), ElementsAre(112, 80));
    EXPECT_EQ(xAdd.sent(112),
              sim::fields("iface_name=eth0_2 iface_type=LAN iface_mode=ETH status=1 iface_vlanid=10"));
    // From top to bottom the chain is IP interface, VLAN, link, Ethernet port. The link already
    // bears the VLAN device's name, not the port's.
    EXPECT_THAT(db().values(value("Device.Ethernet.VLANTermination.v.LowerLayers")),
                HasFields("Name=eth0_2.10 LowerLayers=Device.Ethernet.Interface.2."));
    EXPECT_THAT(db().values(kInterface),
                HasFields("Name=eth0_2.10 LowerLayers=Device.Ethernet.VLANTermination.1."));

    const sim::Outcome xDelete = run("web delete Device.Ethernet.VLANTermination.v");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sentIds(), ElementsAre(112, 81));
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_FALSE(db().has(kInterface));
    EXPECT_FALSE(db().has("Device.X_KORVEN_COM_NwHardware.LANConnection.3"));
}

TEST_P(LanModifyTest, AVlanInABridgeStays)
{
    run(kAddVlan);
    // The VLAN has to exist before it can become a member. From then on the bridge uses its
    // device, and deleting it is refused with -258, together with the route's deletion in the same
    // request.
    run("web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2.10");
    expectNoEffect(
        gw, "web\ndelete Device.Ethernet.VLANTermination.v\ndelete Device.Routing.Router.1.IPv4Forwarding.4",
        -258);
}

TEST_P(LanModifyTest, AnImproperVlanWritesNothing)
{
    // Valid ids run from 1 to 4094, so 0 and 4095 lie just outside. The other two values name no
    // port. Each is appended behind the proper value of the same name and takes its place.
    for (const std::string sValues : {"VLANID=0", "VLANID=4095", "LowerLayers=lan.proto", "LowerLayers=''"})
        expectNoEffect(gw, kAddVlan + (' ' + sValues), -1);
}

} // namespace
