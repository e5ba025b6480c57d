/*
 * Checks LAN bridges from both sides: how a bridge is added, changed and deleted, and how a
 * bridged WAN connection joins, leaves and changes bridges. A bridge exists as a UCI section, as
 * ports and as a chain of objects above it, and the tests compare these with each other, in part
 * again after a restart. The second fixture cuts bridge 1 down to eth0_1 and then adds one bridged
 * WAN for each table row. Its helpers set member lists and follow the WAN's Ethernet link down to
 * a bridge port or straight to the hardware.
 */
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;

class LanBridgeTest : public BothDotsTest {
protected:
    LanBridgeTest() { boot(); }

    // "name>lower layer" of each port.
    std::vector<std::string> ports(int nBridge)
    {
        // The paths end in a dot, so a parameter name can be appended directly.
        std::vector<std::string> asPorts;
        for (const std::string& sPort :
             db().paths("Device.Bridging.Bridge." + std::to_string(nBridge) + ".Port"))
            asPorts.push_back(value(sPort + "Name") + '>' + value(sPort + "LowerLayers"));
        return asPorts;
    }
};
SL_BOTH_DOTS(LanBridgeTest);

TEST_P(LanBridgeTest, ABridgeIsAddedAndDeleted)
{
    // Compared again at the end: deleting the bridge must leave no trace of it in UCI.
    const std::string sUci = gw.uciText();
    const sim::Outcome xAdd = run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_3,wlan1");
    EXPECT_THAT(gw.uci("lan2"), HasFields("proto=static force_link=0 type=bridge ifname='eth0_3 wlan1' "
                                          "multicast_querier=0 forward_delay=15 priority=32768 rps=0 xps=0"));
    // An added bridge has no address until one is set on its IP interface.
    EXPECT_FALSE(gw.uci("lan2").has("ipaddr"));
    // The address lives where the add puts it, on the bridge's own IP interface.
    ASSERT_EQ(
        run("web set " + kInterface + "IPv4Address.1 IPAddress=10.2.0.1 SubnetMask=255.255.0.0").nResult, 0);
    EXPECT_THAT(gw.uci("lan2"), HasFields("proto=static ipaddr=10.2.0.1 netmask=255.255.0.0 type=bridge"));
    EXPECT_EQ(xAdd.sent(131),
              sim::fields("bridge_connname=br-lan2 bridge_members=eth0_3,wlan1 default_lan_bridge=0"));
    // The bridge has a port for itself, without a lower layer, ahead of those of its members.
    // wlan1 has no Ethernet interface to stand on, so its lower layer is empty.
    EXPECT_THAT(ports(2), ElementsAre("br-lan2>", "eth0_3>Device.Ethernet.Interface.3.", "wlan1>"));
    EXPECT_THAT(db().values(kInterface), HasFields("Name=br-lan2 X_KORVEN_COM_UpStream=bridge"));
    // Two steps down: from the IP interface to its Ethernet link, and from there to the bridge.
    EXPECT_EQ(value(value(kInterface + "LowerLayers") + "LowerLayers"), "Device.Bridging.Bridge.2.");
    EXPECT_THAT(db().values(kInterface + "IPv4Address.1"),
                HasFields("IPAddress=10.2.0.1 SubnetMask=255.255.0.0 AddressingType=Static"));

    const sim::Outcome xDelete = run("web delete Device.Bridging.Bridge.2");
    // The message for the delete carries the same fields as the one for the add, so a receiver can
    // match them.
    EXPECT_EQ(xDelete.sent(132), xAdd.sent(131));
    EXPECT_EQ(gw.uciText(), sUci);
    // The objects above the bridge were made by its add and go with it, although the delete names
    // just the bridge.
    EXPECT_FALSE(db().has(kInterface));
    EXPECT_FALSE(db().has("Device.X_KORVEN_COM_NwHardware.LANConnection.3"));
    EXPECT_FALSE(db().has("Device.Routing.Router.1.IPv4Forwarding.8"));
}

TEST_P(LanBridgeTest, NewMembersReplaceThePorts)
{
    const sim::Outcome xChange =
        run("web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=wlan0,eth0_2");
    // The members keep the order in which they were given, here and in the ports.
    EXPECT_EQ(gw.uci("lan")["ifname"], "wlan0 eth0_2");
    EXPECT_THAT(ports(1), ElementsAre("br-lan>", "wlan0>", "eth0_2>Device.Ethernet.Interface.2."));
    // Port 1 is the bridge itself and keeps its role when the member ports are replaced.
    EXPECT_EQ(value("Device.Bridging.Bridge.1.Port.1.ManagementPort"), "true");
    EXPECT_EQ(
        xChange.sent(133),
        sim::fields(
            "bridge_connname=br-lan old_bridge_members=eth0_1,eth0_2,eth0_3,eth0_4 new_bridge_members=wlan0,eth0_2 default_lan_bridge=1"));
    // A change of members brings the section up again with ifup after the reload.
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload", "/sbin/ifup lan"));
    EXPECT_EQ(value("Device.X_KORVEN_COM_NwHardware.LANConnection.1.BaseInterfaceName"), "wlan0,eth0_2");
}

TEST_P(LanBridgeTest, AChangeWithoutMembersKeepsThemAndTheirBridgedWan)
{
    // Two bridged WANs on different hardware, both of them members of bridge 1.
    run(Wan{"Bridged", kPtm}.add() + Wan{"Bridged", kEthernet, "7", "", "x"}.add());
    const std::vector<std::string> asPorts = ports(1);
    const std::string sUci = gw.uciText();

    // No member list is given, which must not be read as an empty one. That would take both WANs
    // out of the bridge.
    EXPECT_EQ(run("web set Device.Bridging.Bridge.1 Enable=true").nResult, 0);
    EXPECT_EQ(ports(1), asPorts);
    EXPECT_EQ(gw.uciText(), sUci);
    // Follows the link to its bridge port and checks that the port still leads to the hardware.
    EXPECT_THAT(db().values(value("Device.Ethernet.Link.w.LowerLayers")),
                HasFields("Name=ptm0_wan8 LowerLayers=" + kPtm));
    EXPECT_THAT(db().values(value("Device.Ethernet.Link.x.LowerLayers")),
                HasFields("LowerLayers=" + kEthernet));
}

TEST_P(LanBridgeTest, ThePrimaryBridgeKeepsALanPortAndItself)
{
    // eth1 is no LAN port, and as the sole member it would leave the primary bridge without one.
    EXPECT_EQ(expectNoEffect(gw, "web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth1", -261)
                  .xRefusal->nCode,
              -261);
    EXPECT_EQ(expectNoEffect(gw, "web delete Device.Bridging.Bridge.1", -259).xRefusal->nCode, -259);
}

TEST_P(LanBridgeTest, ABridgeWithoutANumberWritesNothing)
{
    const std::string sUci = gw.uciText();
    // The path stops before the number, so no bridge is meant. Each of the three operations has to
    // fail before it writes or announces anything.
    for (const uint32_t unOper : {OBJ_ADD, OBJ_DEL, OBJ_MODIFY}) {
        const sim::Outcome xOutcome = gw.call(SL_OP_MODIFY, WEB, {{"Device.Bridging.Bridge.", unOper}});
        EXPECT_EQ(xOutcome.nResult, -1);
        EXPECT_THAT(xOutcome.aSent, testing::IsEmpty());
    }
    EXPECT_EQ(gw.uciText(), sUci);
}

TEST_P(LanBridgeTest, AnAddIsAnsweredWithTheWholeChainAboveTheBridge)
{
    // Sets the alias counter so that the reply can be foretold: the next alias is number 41.
    run("write /opt/korven/etc/tavik_AliasCnt 40");
    const sim::Outcome xAdd = run(kAddBridge);
    EXPECT_EQ(xAdd.nResult, 0);
    // Unlike a change of members, an add needs no ifup after the reload.
    EXPECT_THAT(xAdd.asCommands, ElementsAre("ubus call network reload"));
    // The order counts, as the address and the route refer to the IP interface by its alias
    // cpe-SL-IPInterface-41 and so come after it.
    EXPECT_THAT(
        replyLines(xAdd),
        ElementsAre(
            "set Device.Bridging.Bridge.2 X_KORVEN_COM_BridgeMembers=eth0_3 X_KORVEN_COM_Name=br-lan2 Enable=true",
            "add Device.Ethernet.Link Enable=true Name=br-lan2",
            "add Device.IP.Interface Enable=true Name=br-lan2 Status=Down X_KORVEN_COM_DefaultGateway=false "
            "X_KORVEN_COM_UpStream=bridge",
            "add Device.IP.Interface.cpe-SL-IPInterface-41.IPv4Address Enable=true IPAddress= SubnetMask= "
            "X_KORVEN_COM_Description=br-lan2, Proto: Static AddressingType=Static",
            "add Device.Routing.Router.1.IPv4Forwarding StaticRoute=false "
            "Interface=Device.IP.Interface.cpe-SL-IPInterface-41. GatewayIPAddress*=",
            "add Device.Bridging.Bridge.2.Port Name=br-lan2 Enable=true",
            "add Device.Bridging.Bridge.2.Port Name=eth0_3 Enable=true",
            "add Device.X_KORVEN_COM_NwHardware.LANConnection ConnectionName=br-lan2 UciSection=lan2 "
            "BaseInterfaceName=eth0_3"));
}

// A restart writes the section from what the add stored, and a later address needs the addressing type too.
// Earlier releases stored a bridge's address without one, which makes it static, also for netifd's events.
TEST_P(LanBridgeTest, ComesBackAfterARestartAsItWasAdded)
{
    const std::string sAddress = "IPAddress=10.2.0.1 SubnetMask=255.255.0.0";
    // Each pair holds the address that is set and what is stored over it afterwards: no address,
    // an address with its type, and an address whose type is then emptied.
    const std::pair<std::string, const char*> aCases[] = {
        {"", ""}, {sAddress, ""}, {sAddress, "AddressingType="}};
    inBothHosts([&] {
        boot();
        for (const auto& [sGiven, psStored] : aCases) {
            SCOPED_TRACE(sGiven + psStored);
            ASSERT_EQ(run(kAddBridge).nResult, 0);
            // The bridge's IP interface was added last and is therefore the last path.
            const std::string sInterface = db().paths("Device.IP.Interface").back();
            if (!sGiven.empty()) {
                ASSERT_EQ(run("web set " + sInterface + "IPv4Address.1 " + sGiven).nResult, 0);
            }
            // Taken before the type is emptied, so the restart has to give the same section
            // without it.
            const sim::Fields aAdded = gw.uci("lan2");
            if (*psStored != '\0')
                run("store " + sInterface + "IPv4Address.1 " + psStored);
            run("restart\nboot");
            EXPECT_EQ(gw.uci("lan2"), aAdded);

            EXPECT_EQ(
                run("web set " + sInterface + "IPv4Address.1 IPAddress=10.3.0.1 SubnetMask=255.255.255.0")
                    .nResult,
                0);
            // The two events report the address as added and then as removed. A static address
            // must outlast the second one, in UCI as well as in the database.
            run("restart\nboot\nnotify NETIFD_IPADDRESS_ADD conn_ifname=br-lan2 connname=lan2 ipaddr=10.3.0.1 "
                "prefix=24\nnotify NETIFD_IPADDRESS_DEL conn_ifname=br-lan2 connname=lan2");
            EXPECT_THAT(gw.uci("lan2"), HasFields("ipaddr=10.3.0.1 netmask=255.255.255.0"));
            EXPECT_EQ(value(sInterface + "IPv4Address.1.IPAddress"), "10.3.0.1");
            // Clears the way for the next case, which adds bridge 2 again.
            ASSERT_EQ(run("web delete Device.Bridging.Bridge.2").nResult, 0);
        }
    });
}

TEST_P(LanBridgeTest, AnAddWithABadAddressWritesNothing)
{
    // 256 is one more than an octet can hold, and "wide" is no mask. The bridge stands in the same
    // request and must not be created either.
    for (const std::string sValues :
         {"IPAddress=10.2.0.256 SubnetMask=255.255.0.0", "IPAddress=10.2.0.1 SubnetMask=wide"})
        expectNoEffect(gw, kAddBridge + ("set Device.IP.Interface.3.IPv4Address.1 " + sValues), -1);
}

TEST_P(LanBridgeTest, AFurtherBridgeNeedsNoLanPortAndNothingAboveIt)
{
    // Number 10 begins like the primary bridge's number.
    run("web add Device.Bridging.Bridge.10 X_KORVEN_COM_BridgeMembers=eth0_3");
    // The same member list is refused with -261 for the primary bridge.
    const sim::Outcome xChange = run("web set Device.Bridging.Bridge.10 X_KORVEN_COM_BridgeMembers=eth1");
    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_THAT(xChange.sent(133), HasFields("bridge_connname=br-lan10 default_lan_bridge=0"));
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload", "/sbin/ifup lan10"));
    EXPECT_EQ(gw.uci("lan10")["ifname"], "eth1");
    // An empty list that is given does remove the members, unlike a request without a list.
    run("web set Device.Bridging.Bridge.10 X_KORVEN_COM_BridgeMembers=");
    EXPECT_FALSE(gw.uci("lan10").has("ifname"));

    // The IP interface is taken away beforehand, so the chain above the bridge has a gap. The
    // delete must pass over it and still remove the link and the LANConnection entry.
    const sim::Outcome xDelete = run("forget " + kInterface + "\nweb delete Device.Bridging.Bridge.10");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(replyLines(xDelete),
                ElementsAre("delete Device.Bridging.Bridge.10", "delete Device.Ethernet.Link.7",
                            "delete Device.X_KORVEN_COM_NwHardware.LANConnection.3"));
    EXPECT_EQ(gw.uciType("lan10"), "");
}

TEST_P(LanBridgeTest, TheLongestMemberListIsWrittenWhole)
{
    // "eth0_1," has 7 characters, so the second member gets 120 and the whole list has 127.
    const std::string sMember(127 - std::string("eth0_1,").size(), 'w');
    run("web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1," + sMember);
    EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 " + sMember);
}

TEST_P(LanBridgeTest, AChangeFailsWhenIfupFailsOrCannotBeRunSafely)
{
    const std::string sChange = "web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1";
    // 127 is still accepted as an exit status and 128 is not. A command that could not be started
    // counts as a failure too.
    for (const auto& [nStatus, nResult] : {std::pair{127, 0}, {128, -1}, {sim::kNotStarted, -1}}) {
        gw.platform().aExitStatuses["ifup"] = nStatus;
        EXPECT_EQ(run(sChange).nResult, nResult) << nStatus;
    }

    // Without this the -1 below could still come from the exit status of the last round.
    gw.platform().aExitStatuses.clear();
    // The section name becomes part of the ifup command. With a semicolon in it, ifup is not run
    // and the change fails after the reload.
    run("store Device.X_KORVEN_COM_NwHardware.LANConnection.1 UciSection='lan;reboot'");
    const sim::Outcome xChange = run(sChange);
    EXPECT_EQ(xChange.nResult, -1);
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload"));
}

struct BridgedWan {
    const char* psName;
    Wan xWan;
    // The name under which the connection is a member of a bridge.
    std::string sDevice;
    // What the connection's Ethernet link stands on while it is in no bridge. In a bridge, the
    // port stands on it instead.
    std::string sL1Object;
};

const BridgedWan kBridgedWans[] = {
    {"Ethernet", {"Bridged", kEthernet, "7"}, "eth1.7", kEthernet},
    {"Ptm", {"Bridged", kPtm}, "ptm0_wan8", kPtm},
    {"Atm", {"Bridged", "EoA"}, "nas0", "Device.ATM.Link.1."},
};

class BridgedWanTest : public BothDotsTableTest<BridgedWan> {
protected:
    BridgedWanTest()
    {
        // Leaves eth0_1 as the one LAN member, so the other ports are free for further bridges.
        // The UCI text is kept before the WAN is added, as the state that its deletion must
        // restore.
        run("boot\nweb set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1");
        m_sUciBefore = gw.uciText();
        run(row().xWan.add());
    }

    void setMembers(int nBridge, const std::string& sMembers)
    {
        const std::string sBridge = "Device.Bridging.Bridge." + std::to_string(nBridge);
        // Creates the bridge on first use, so a test need not care whether it exists yet.
        const std::string sVerb = db().has(sBridge) ? "web set " : "web add ";
        EXPECT_EQ(run(sVerb + sBridge + " X_KORVEN_COM_BridgeMembers=" + sMembers).nResult, 0);
    }

    // In that bridge and no other; 0 is none.
    void expectIn(int nWanted)
    {
        // Three lists have to agree for each bridge: the names of the ports, the stored member
        // list and ifname in UCI. Neither bridge has number 0, so with 0 the device must be
        // missing from all of them.
        for (const auto& [nBridge, psSection] : {std::pair{1, "lan"}, {2, "lan2"}}) {
            const std::string sBridge = "Device.Bridging.Bridge." + std::to_string(nBridge) + '.';
            std::string sPorts;
            for (const std::string& sPort : db().paths(sBridge + "Port"))
                sPorts += value(sPort + "Name") + ' ';
            // Bridge 2 need not exist yet, and then counts as having no members.
            const std::string sMembers =
                db().has(sBridge) ? value(sBridge + "X_KORVEN_COM_BridgeMembers") : "";
            for (const std::string& sList : {sPorts, sMembers, gw.uci(psSection)["ifname"]})
                EXPECT_EQ(sList.find(row().sDevice) != sList.npos, nBridge == nWanted)
                    << sBridge << ": " << sList;
        }
    }

    void expectConnectedTo(int nBridge)
    {
        expectIn(nBridge);
        // The link's lower layer tells the two states apart: the hardware object itself, or a port
        // that in turn stands on the hardware.
        const std::string sBelow = value("Device.Ethernet.Link.w.LowerLayers");
        if (nBridge == 0) {
            EXPECT_EQ(sBelow, row().sL1Object);
            return;
        }
        ASSERT_THAT(sBelow,
                    testing::StartsWith("Device.Bridging.Bridge." + std::to_string(nBridge) + ".Port."));
        EXPECT_THAT(db().values(sBelow),
                    HasFields("Name=" + row().sDevice + " LowerLayers=" + row().sL1Object));
        EXPECT_EQ(gw.uci("wan8")["ifname"], row().sDevice);
    }

    void deleteWithoutPort()
    {
        // Takes the line for the port out of the usual delete request. The port and the membership
        // must then go along with the connection.
        EXPECT_EQ(run(replaced(row().xWan.remove(), "delete Device.Bridging.Bridge.1.Port.w\n", "")).nResult,
                  0);
        expectIn(0);
        EXPECT_EQ(gw.uciType("wan8"), "");
    }

    std::string m_sUciBefore;
};
SL_BOTH_DOTS_TABLE(BridgedWanTest, kBridgedWans);

TEST_P(BridgedWanTest, LeavesItsBridgeWhenItIsDeletedWithoutItsPort)
{
    deleteWithoutPort();
    EXPECT_EQ(gw.uciText(), m_sUciBefore);
}

TEST_P(BridgedWanTest, IsTakenOutAndLaterPutIntoANewBridge)
{
    setMembers(1, "eth0_1");
    expectConnectedTo(0);

    // The connection must still be free after the restart and not slip back into bridge 1.
    run("restart\nboot");
    setMembers(2, "eth0_4," + row().sDevice);
    expectConnectedTo(2);
    run("restart\nboot");
    expectConnectedTo(2);
    deleteWithoutPort();
}

TEST_P(BridgedWanTest, MovesStraightToAnotherBridgeAndOutlivesThat)
{
    setMembers(2, "eth0_4");
    // This request names just bridge 2, yet the device must also leave bridge 1.
    setMembers(2, row().sDevice);
    expectConnectedTo(2);
    // The Ethernet link now stands on a port and no longer directly on the ATM link, but that
    // still has to count as use.
    if (row().xWan.hasOwnAtmLink())
        expectNoEffect(gw, "web delete Device.ATM.Link.w", -247);

    // The bridge goes while the WAN is its sole member. The connection falls back to its hardware
    // object.
    EXPECT_EQ(run("web delete Device.Bridging.Bridge.2").nResult, 0);
    expectConnectedTo(0);
    deleteWithoutPort();
}

TEST_P(BridgedWanTest, OutlivesItsPortWhoeverDeletesThat)
{
    for (const std::string sOrigin : {"web", "server"}) {
        SCOPED_TRACE(sOrigin);
        // Deletes the port that the link stands on at that moment. The round ends with the device
        // back in bridge 1, so the second origin finds a port to delete too.
        run(sOrigin + " delete " + value("Device.Ethernet.Link.w.LowerLayers"));
        expectConnectedTo(0);
        setMembers(1, "eth0_1," + row().sDevice);
        expectConnectedTo(1);
    }
}

TEST_P(BridgedWanTest, StaysAMemberWhileItsHardwareIsOff)
{
    // Takes hardware that this row does not use, so the other connection does not share the
    // hardware that is switched off.
    const Wan xOther = {"Bridged", row().sL1Object == kPtm ? kEthernet : kPtm, "9", "", "x"};
    const std::string sOwnGroup = row().sL1Object == kEthernet ? "1" : row().sL1Object == kPtm ? "2" : "3";
    // Adding and removing the other WAN changes the bridge twice while this row's hardware is off,
    // and the restart builds it once more. None of that may drop the device.
    run("store Device.X_KORVEN_COM_NwHardware.WANGroup." + sOwnGroup + " Enable=false\n" + xOther.add() +
        xOther.remove() + "restart\nboot");
    expectConnectedTo(1);
}

} // namespace
