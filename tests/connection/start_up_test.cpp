/*
 * Boots a simulated gateway from a database and a board that the cases lay out, and checks what a
 * start-up leaves: UCI sections, messages sent, replies about objects and log lines. storeWan
 * writes a connection's whole chain of objects and boardWith the hardware groups, both ahead of
 * the start that is to use them. Later starts come from replug, from a restart or from a new
 * registration of the hardware. The database lives on through these, so names corrected by one
 * start are the input of the next. Two cases also call the configuration code directly, with a
 * read or an allocation made to fail.
 */
#include "connection/default_route.h"
#include "connection/stored_wan.h"
#include "connection/uci_writers.h"
#include "support/connections.h"

using namespace testing;

namespace {

// storeWan numbers the hardware entry one below the other objects, so entry 1 belongs to the
// connection with instance 2.
const std::string kEntry = "Device.X_KORVEN_COM_NwHardware.WANConnection.1";

class ConnectionStartTest : public BothDotsTest {
protected:
    // Takes the Ethernet WAN through a start-up of its own, with the database as it is now.
    sim::Outcome replug()
    {
        run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=false");
        gw.clearRecords();
        return run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=true");
    }

    void storeStaticWan()
    {
        storeWan(db(), {.sAddrType = "Static"});
        run("store Device.IP.Interface.2.IPv4Address.1 IPAddress=203.0.113.5 SubnetMask=255.255.255.0");
    }

    void storeDnsServer(const std::string& sAddress, const std::string& sInterface = "Device.IP.Interface.2.")
    {
        // The path has no instance number, so each call adds a server, and the order of the calls
        // is the order of the list.
        db().store("Device.DNS.Client.Server", {{"DNSServer", sAddress}, {"Interface", sInterface}});
    }
};
SL_BOTH_DOTS(ConnectionStartTest);

TEST_P(ConnectionStartTest, WritesTheLoopbackAndEveryLanBridge)
{
    run(R"(
        store Device.IP.Interface.10 Name=br-lan2 LowerLayers=Device.Ethernet.Link.10.
        store Device.IP.Interface.10.IPv4Address.1 AddressingType=Static IPAddress=10.0.2.1
            SubnetMask=255.255.255.0
        store Device.IP.Interface.10.IPv4Address.2 AddressingType=Static IPAddress=10.9.9.9
            SubnetMask=255.0.0.0
        store Device.Ethernet.Link.10 Enable=true LowerLayers=Device.Bridging.Bridge.2.
        store Device.Bridging.Bridge.2 Enable=true X_KORVEN_COM_Name=br-lan2
        store Device.Bridging.Bridge.2.Port.1 Name=br-lan2
        store Device.Bridging.Bridge.2.Port.2 Name=eth0_3.2 LowerLayers=Device.Ethernet.Interface.3.
        store Device.Bridging.Bridge.2.Port.3 Name=eth0_4.2 LowerLayers=Device.Ethernet.Interface.4.
        store Device.X_KORVEN_COM_NwHardware.LANConnection.3 ConnectionName=br-lan2 UciSection=lan2
    )");
    boot();

    EXPECT_EQ(gw.uci("loopback"), steered("proto=static ipaddr=127.0.0.1 netmask=255.0.0.0 ifname=lo"));
    EXPECT_EQ(gw.uci("lan"),
              sim::fields(
                  "proto=static ipaddr=192.168.1.1 netmask=255.255.255.0 type=bridge "
                  "ifname='eth0_1 eth0_2 eth0_3 eth0_4' multicast_querier=1 forward_delay=15 priority=32768" +
                  macaddrOption("eth0_1") + " rps=0 xps=0 ip6addr=fd12:3456:789a::1/64"));
    EXPECT_EQ(gw.uci("lan2"),
              steered("proto=static ipaddr=10.0.2.1 netmask=255.255.255.0 force_link=0 type=bridge "
                      "ifname='eth0_3.2 eth0_4.2' multicast_querier=0 forward_delay=15 priority=32768"));
    EXPECT_THAT(gw.files().lines("/proc/tavik_cmd"),
                Contains(AllOf(HasSubstr("br-lan2"), HasSubstr("10.0.2.1"))));
}

TEST_P(ConnectionStartTest, ALanVlanIsOnlyItsDevice)
{
    boot();
    run(R"(
        store Device.IP.Interface.10 Name=eth0_2.30 LowerLayers=Device.Ethernet.VLANTermination.10.
        store Device.IP.Interface.10.IPv4Address.1 AddressingType=DHCP
        store Device.Ethernet.VLANTermination.10 Enable=true VLANID=30 LowerLayers=Device.Ethernet.Link.10.
        store Device.Ethernet.Link.10 Enable=true LowerLayers=Device.Ethernet.Interface.2.
        store Device.X_KORVEN_COM_NwHardware.LANConnection.3 ConnectionName=eth0_2.30 UciSection=tagged
    )");
    const sim::Outcome xStart = run("restart\nboot");

    // A device section is named by running the base interface and the VLAN ID together: eth0_2 and
    // 30 give eth0_230. The connection's own section, tagged, is not written, as the VLAN only has
    // to exist as a device.
    EXPECT_EQ(gw.uci("eth0_230"), steered("ifname=eth0_2.30 enable_vlan=1"));
    EXPECT_EQ(gw.uciType("tagged"), "");
    EXPECT_THAT(xStart.sentIds(), ElementsAre(112, 80));
    EXPECT_EQ(xStart.sent(112),
              sim::fields("iface_name=eth0_2 iface_type=LAN iface_mode=ETH status=1 iface_vlanid=30"));
    EXPECT_EQ(xStart.sent(80), sim::fields("iface_name=eth0_2.30 iface_flag=0"));
}

TEST_P(ConnectionStartTest, ConfiguresOnlyTheWansInUse)
{
    for (int nIndex : {10, 11, 12, 13})
        storeWan(db(), {.nIndex = nIndex, .sName = "eth1_5_wan" + std::to_string(nIndex), .nVlan = 5});
    storeWan(db(), {.nIndex = 14, .sName = "eth1_wan14", .sAddrType = "X_KORVEN_COM_Bridged"});
    storeWan(db(), {.sName = "eth1_wan2"});
    // Interface 10 is in use as the stored current WAN, which outweighs its Enable=false.
    // Interfaces 11 and 13 carry a member mark in the address description, and 12 has neither, so
    // it is passed over. 13 is marked, but its disabled Ethernet link breaks the chain.
    run(R"(
        store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.10.
        store Device.IP.Interface.10 Enable=false
        store Device.IP.Interface.11.IPv4Address.1 X_KORVEN_COM_Description="spare [MWAN2:member3]"
        store Device.IP.Interface.13.IPv4Address.1 X_KORVEN_COM_Description="spare [MWAN2:member4]"
        store Device.Ethernet.Link.13 Enable=false
        store Device.Bridging.Bridge.2 Enable=true X_KORVEN_COM_Name=br-lan2
            X_KORVEN_COM_BridgeMembers=eth1_wan14
    )");
    const sim::Outcome xStart = boot(boardWith(kEthGroup + " MACVLAN=true"));

    EXPECT_EQ(gw.uci("wan2")["metric"], "0");
    EXPECT_EQ(gw.uci("wan10")["metric"], "999");
    EXPECT_EQ(gw.uci("wan11")["metric"], "23");
    // With macvlan the device section's name adds the connection's section to base and VLAN ID:
    // eth1, 5 and wan12 give eth15wan12. Both sections must be absent, or a device would be left
    // that no connection uses.
    EXPECT_THAT(gw.uciNames(), Not(Contains(AnyOf("wan12", "eth15wan12", "wan13", "eth15wan13"))));
    EXPECT_TRUE(gw.logged("Not able to bring up wan12 [eth1_5_wan12]"));
    // A member of a further bridge takes its address from that bridge's range.
    EXPECT_EQ(gw.uci("wan14")["ifname"], "eth1_wan14");
    EXPECT_EQ(gw.uci("eth1wan14")["macaddr"], sim::macaddrFor("zqvlan2"));

    // Enable tells whether the chain is sound, not whether it was configured.
    EXPECT_EQ(value("Device.IP.Interface.10.Enable"), "true");
    EXPECT_EQ(value("Device.IP.Interface.12.Enable"), "true");
    EXPECT_EQ(value("Device.IP.Interface.13.Enable"), "false");
    // The shared VLAN is announced once.
    EXPECT_THAT(xStart.sentIds(), ElementsAre(112));
    EXPECT_EQ(xStart.sent(112),
              sim::fields("iface_name=eth1 iface_type=WAN iface_mode=ETH status=1 iface_vlanid=5"));
}

TEST_P(ConnectionStartTest, TheWanWithTheDefaultRouteIsInUse)
{
    boot();
    run("notify AUTOWAN_DIAGNOSTICS mode=ETH proto=DHCP vlanid=100 defaultroute=1");
    replug();
    EXPECT_THAT(gw.uci("awn8"), HasFields("ifname=eth1.100 metric=0"));
}

// A WAN that start-up passed over is written when it takes the route, and one that cannot be read is no
// success.
TEST_P(ConnectionStartTest, ADefaultThatCannotBeReadIsNotTakenIntoUse)
{
    boot();
    run(requests::Wan{"DHCP", requests::kEthernet, "7"}.add() + "restart\nboot");
    ASSERT_EQ(gw.uciType("wan8"), "");
    const Wan xNew = {.sObjName = requests::kInterface.c_str(), .sIfname = "eth1.7", .sUCISection = "wan8"};
    // The hardware groups, then the connection.
    for (const size_t unRead : {1, 2}) {
        // The number picks the read that fails, and 0 turns the fault off. A failed handover
        // leaves no section behind, so the same call can succeed once the reads work.
        gw.platform().xReads.failAt(unRead);
        EXPECT_EQ(handOverDefault({}, {}, xNew), -1) << unRead;
        EXPECT_EQ(gw.uciType("wan8"), "") << unRead;
    }
    gw.platform().xReads.failAt(0);
    EXPECT_EQ(handOverDefault({}, {}, xNew), 0);
    EXPECT_EQ(gw.uci("wan8")["metric"], "0");
}

// The default route is asked for as a request may ask for it: "1", or "true" in any case.
TEST_P(ConnectionStartTest, AWanThatAsksForTheDefaultRouteInAnyCaseIsInUse)
{
    for (const char* psValue : {"1", "TRUE", "yes"}) {
        SCOPED_TRACE(psValue);
        storeWan(db(), {.nIndex = 10, .sName = "eth1_wan10"});
        // The current WAN is pointed at interface 2, which leaves X_KORVEN_COM_DefaultGateway as
        // the setting that decides whether interface 10 is in use.
        run("store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.2.\n"
            "store Device.IP.Interface.10 X_KORVEN_COM_DefaultGateway=" +
            std::string(psValue));
        boot(boardWith(kEthGroup + " MACVLAN=true"));
        EXPECT_EQ(gw.uci("wan10").empty(), std::string(psValue) == "yes");
    }
}

TEST_P(ConnectionStartTest, ATeardownLeavesASharedVlanToTheConnectionThatIsUp)
{
    storeWan(db(),
             {.sName = "pppoe-wan2", .sDevice = "eth1.5", .sAddrType = "X_KORVEN_COM_PPPoE", .nVlan = 5});
    // It is torn down second, and not brought up again.
    storeWan(db(), {.nIndex = 10, .sName = "eth1.5", .nVlan = 5});
    boot();
    replug();
    EXPECT_EQ(gw.uci("eth15")["ifname"], "eth1.5");

    // Now the PPPoE connection goes down as well and nothing is left on VLAN 5, so its section has
    // to go too.
    run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=false");
    EXPECT_EQ(gw.uciType("eth15"), "");
}

TEST_P(ConnectionStartTest, GoesOnAfterAConnectionWithoutAnInterface)
{
    storeWan(db(), {.nIndex = 10, .sName = "eth1.9", .nVlan = 9});
    // The entry is matched to its IP interface by name, and none is called ghost. Interface 10 is
    // made the current WAN so that its section can show that start-up went on to the next
    // connection.
    run("store " + kEntry +
        " ConnectionName=ghost\n"
        "store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.10.");

    EXPECT_EQ(boot().nResult, 0);
    EXPECT_TRUE(gw.logged("Connection ghost not found in configuration"));
    EXPECT_THAT(gw.uciNames(), AllOf(Contains("wan10"), Not(Contains("wan2"))));
}

TEST_P(ConnectionStartTest, AnIdleGroupOnlyAnswersEnable)
{
    // These values follow boardWith's own Enable=true and LinkEnable=true, and the last one
    // counts. TRUE in capitals does not enable a group, so the answer is false. 1 does, so the
    // second answer is true, though with the link down nothing is written.
    for (const auto& [psState, psEnable] :
         {std::pair{" Enable=TRUE", "false"}, {" Enable=1 LinkEnable=0", "true"}}) {
        SCOPED_TRACE(psState);
        gw.restart();
        const sim::Outcome xStart = boot(boardWith(kEthGroup + psState));
        EXPECT_EQ(xStart.replied("Device.IP.Interface.2")["Enable"], psEnable);
        EXPECT_THAT(gw.uciNames(), Not(Contains(AnyOf("wan2", "iface_eth1"))));
    }
}

TEST_P(ConnectionStartTest, AnnouncesOnlyTheIpv6SideOfAConnection)
{
    storeWan(db(),
             {.nIndex = 10, .sName = "pppoe-wan10", .sDevice = "eth1", .sAddrType = "X_KORVEN_COM_PPPoE"});
    // storeWan has stored IPv6Enable=false for interface 10, so this must come after it. Both 1
    // and true switch IPv6 on.
    run("store Device.IP.Interface.2 IPv6Enable=1\n store Device.IP.Interface.10 IPv6Enable=true");
    const sim::Outcome xStart = boot();

    ASSERT_THAT(xStart.sentIds(), ElementsAre(120, 120));
    EXPECT_EQ(xStart.aSent[0].aPayload,
              sim::fields("connname=wan2 conn_ifname=eth1 default_wan=1 conntype=ETH "
                          "mappingobj=Device.IP.Interface.2. addrtype=DHCP"));
    EXPECT_THAT(
        replug().aSent.back().aPayload,
        ElementsAreArray(sim::fields("connname=wan10 conn_ifname=pppoe-wan10 default_wan=0 conntype=ETH "
                                     "mappingobj=Device.IP.Interface.10. addrtype=PPPoE")));
}

TEST_P(ConnectionStartTest, AStaticWanGetsItsOwnFirstFourDnsServers)
{
    const std::string sLong = "2001:0db8:1111:2222:3333:4444:5555:6666";
    storeStaticWan();
    storeDnsServer("192.0.2.53", "Device.IP.Interface.1.");
    for (const char* psAddress : {sLong.c_str(), "9.9.9.9", "2001:db8::53/64", "1.1.1.1", "8.8.8.8"})
        storeDnsServer(psAddress);
    boot();

    EXPECT_THAT(gw.uci("wan2").all("dns"), ElementsAre(sLong, "9.9.9.9", "2001:db8::53", "1.1.1.1"));
}

TEST_P(ConnectionStartTest, TheLanKeepsOneListOfServersHoweverOftenItIsRegistered)
{
    storeDnsServer("192.0.2.53", "Device.IP.Interface.1.");
    boot();
    // The servers are a list option, to which a second registration could add the same address
    // again.
    gw.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware());
    EXPECT_THAT(gw.uci("lan").all("dns"), ElementsAre("192.0.2.53"));
}

TEST_P(ConnectionStartTest, APppoaConnectionIsNotWrittenWithoutItsCircuit)
{
    storeWan(
        db(),
        {.sName = "pppoa-wan2", .sAddrType = "X_KORVEN_COM_PPPoA", .sBase = "", .sL1 = "Device.ATM.Link.1."});
    run("store Device.ATM.Link.1 Enable=true LinkType=PPPoA DestinationAddress=8/0 Encapsulation=LLC");
    boot();
    EXPECT_EQ(gw.uciType("wan2"), "");
    EXPECT_TRUE(gw.logged("Not able to bring up wan2 [pppoa-wan2]"));
}

TEST_P(ConnectionStartTest, ABadDnsServerEndsTheListAndNeverReachesTheShell)
{
    storeStaticWan();
    for (const char* psAddress : {"9.9.9.9", "1.1.1.1;reboot", "8.8.8.8"})
        storeDnsServer(psAddress);

    EXPECT_THAT(boot().asCommands, Not(Contains(HasSubstr("reboot"))));
    EXPECT_THAT(gw.uci("wan2").all("dns"), ElementsAre("9.9.9.9"));
    EXPECT_EQ(gw.uci("wan2")["ipaddr"], "203.0.113.5");
    EXPECT_TRUE(gw.logged("Not able to bring up wan2 [eth1]"));
}

TEST_P(ConnectionStartTest, AStaticWanNeedsAValidAddressButNoGateway)
{
    const std::string sAddress = "store Device.IP.Interface.2.IPv4Address.1 ";
    const std::string sRoute = "store Device.Routing.Router.1.IPv4Forwarding.2 ";
    const struct {
        std::string sChange;
        // Null when the connection is written, without a gateway.
        const char* psError;
    } aCases[] = {
        {sRoute + "GatewayIPAddress=0.0.0.0", nullptr},
        {sRoute + "GatewayIPAddress=203.0.113.1 Enable=0", nullptr},
        {sRoute + "GatewayIPAddress=203.0.113.1 StaticRoute=true", nullptr},
        {sRoute + "GatewayIPAddress=203.0.113", "Improper value of IPv4 Gateway IP Address"},
        {sAddress + "IPAddress=203.0.113.256", "Improper value of IPv4 IP Address/SubnetMask"},
        {sAddress + "SubnetMask=24", "Improper value of IPv4 IP Address/SubnetMask"},
        {sAddress + "AddressingType=AutoIP", "Unknown IP connection addressing type"},
    };
    boot();
    for (const auto& xCase : aCases) {
        SCOPED_TRACE(xCase.sChange);
        run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=false");
        // Puts back the address, the mask, the addressing type and the route's flags, so that one
        // row's change does not spoil the next. GatewayIPAddress is not among them, so each route
        // row gives its own.
        storeStaticWan();
        run(xCase.sChange);
        gw.clearRecords();
        run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=true");
        EXPECT_EQ(gw.uciType("wan2"), xCase.psError == nullptr ? "interface" : "");
        EXPECT_FALSE(gw.uci("wan2").has("gateway"));
        EXPECT_TRUE(xCase.psError == nullptr || gw.logged(xCase.psError));
    }
}

// netifd brings up nothing of an interface whose ip6addr is no address, its IPv4 side included. A management
// server can store one, which then stays stored but is written nowhere.
TEST_P(ConnectionStartTest, WritesNoStoredIpv6AddressThatIsNone)
{
    inBothHosts([&] {
        boot();
        storeStaticWan();
        // The same text goes in at three places, one for each section checked below: the WAN's
        // address, the new bridge's address and the ULA prefix for the primary LAN.
        run(requests::kAddBridge + "store Device.IP.Interface.2.IPv6Address.1 IPAddress=garbage\n"
                                   "store Device.IP.Interface.8.IPv6Address.1 IPAddress=garbage\n"
                                   "store Device.IP ULAPrefix=garbage\nrestart");
        boot();
        EXPECT_THAT(gw.uci("wan2"), HasFields("proto=static ipaddr=203.0.113.5"));
        EXPECT_THAT(gw.uci("lan2"), HasFields("proto=static type=bridge"));
        for (const char* psSection : {"wan2", "lan2", "lan"})
            EXPECT_FALSE(gw.uci(psSection).has("ip6addr")) << psSection;
        EXPECT_TRUE(gw.logged("IPV6:: Invalid IP Address:garbage"));
        EXPECT_EQ(value("Device.IP.Interface.2.IPv6Address.1.IPAddress"), "garbage");

        // The management server's rebuild, and a new address of the primary LAN.
        EXPECT_EQ(run("server set Device.IP.Interface.2 MaxMTUSize=1400").nResult, 0);
        EXPECT_THAT(gw.uci("wan2"), HasFields("proto=static ipaddr=203.0.113.5"));
        EXPECT_EQ(run("web set Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.7.1").nResult, 0);
        EXPECT_EQ(gw.uci("lan")["ipaddr"], "192.168.7.1");
        for (const char* psSection : {"wan2", "lan"})
            EXPECT_FALSE(gw.uci(psSection).has("ip6addr")) << psSection;
        EXPECT_EQ(value("Device.IP.Interface.8.IPv6Address.1.IPAddress"), "garbage");
    });
}

TEST_P(ConnectionStartTest, ACellularWanIsNotWrittenWithoutItsSettings)
{
    // Only initialised, not booted, so no start has written wan2 before, and an empty type means
    // that the call left nothing.
    gw.init();
    IfaceCfg xCfg;
    xCfg.sIfname = "wwan-wan2";
    for (sim::Fault* pxFault : {&gw.platform().xAllocations, &gw.platform().xReads}) {
        const sim::Outcome xWrite = gw.invoke([&](xSlRequest&) {
            // Armed inside the request, so that the first read or allocation counted is one that
            // the writer causes.
            pxFault->failAt(1);
            return sl_setConfigDhcp("wan2", xCfg, true);
        });
        EXPECT_EQ(xWrite.nResult, -1);
        EXPECT_EQ(gw.uciType("wan2"), "");
    }
}

TEST_P(ConnectionStartTest, CorrectsTheNamesWhenMacvlanComesAndGoes)
{
    storeWan(db(), {.sName = "eth1.100", .nVlan = 100});
    for (const auto& [psMacvlan, psName] : {std::pair{"true", "eth1_100_wan2"}, {"false", "eth1.100"}}) {
        SCOPED_TRACE(psName);
        // The second round finds the names that the first one put into the database and has to
        // turn them back. The macvlan name is base, VLAN ID and section joined by underscores:
        // eth1, 100 and wan2 give eth1_100_wan2.
        gw.restart();
        boot(boardWith(kEthGroup + " MACVLAN=" + psMacvlan));

        EXPECT_EQ(gw.uci("wan2")["ifname"], psName);
        EXPECT_THAT((std::vector{value("Device.IP.Interface.2.Name"), value("Device.Ethernet.Link.2.Name"),
                                 value(kEntry + ".ConnectionName"), value(kEntry + ".ConnInterfaceName")}),
                    Each(psName));
    }
}

TEST_P(ConnectionStartTest, RenamesNothingWhenNoGroupDecidesOnMacvlan)
{
    // Without a line below it, the link is no group's.
    run("store Device.ATM.Link.1 Enable=true LinkType=EoA Name=nas0");
    for (const std::string sName : {"nas0", "nas0_wan2"}) {
        storeWan(db(), {.sName = sName, .sBase = "nas0", .sL1 = "Device.ATM.Link.1."});
        run("restart\nboot");
        EXPECT_EQ(value("Device.IP.Interface.2.Name"), sName);
        EXPECT_EQ(gw.uci("wan2")["ifname"], sName);
    }
}

TEST_P(ConnectionStartTest, TheOldMacvlanGoesAndTheBridgeFollowsEachOfItsWans)
{
    boot(boardWith(kEthGroup + " MACVLAN=true"));
    run(requests::Wan{"Bridged", requests::kEthernet, "7"}.add() +
        requests::Wan{"Bridged", requests::kEthernet, "8", "", "x"}.add());

    // kEthGroup says MACVLAN=false, so this registration turns macvlan off. The macvlan sections
    // such as eth17wan8 go, the VLAN sections eth17 and eth18 stay, and the bridge takes the plain
    // VLAN devices instead. Its members are separated by blanks in UCI and by commas in the
    // database.
    gw.notify(NOTIFY_IFACE_REGISTRATION, sim::fields("Type=WAN Enable=true LinkEnable=true " + kEthGroup));
    EXPECT_THAT(gw.uciNames(), Not(Contains(AnyOf("eth1wan2", "eth17wan8", "eth18wan9"))));
    EXPECT_THAT(gw.uciNames(), IsSupersetOf({"eth17", "eth18", "wan8", "wan9"}));
    EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_2 eth0_3 eth0_4 eth1.7 eth1.8");
    EXPECT_EQ(value("Device.Bridging.Bridge.1.X_KORVEN_COM_BridgeMembers"),
              "eth0_1,eth0_2,eth0_3,eth0_4,eth1.7,eth1.8");
    EXPECT_EQ(value("Device.Bridging.Bridge.1.Port.w.Name"), "eth1.7");
}

TEST_P(ConnectionStartTest, APppConnectionKeepsItsNameThroughACorrection)
{
    storeWan(db(), {.sName = "pppoe-awn1",
                    .sDevice = "eth1_awn1",
                    .sAddrType = "X_KORVEN_COM_PPPoE",
                    .sSection = "awn1"});
    // The group would have it, but the kernel does not.
    run("write /proc/modules\n store Device.X_KORVEN_COM_NwHardware MACVLANEnable=false");
    const sim::Outcome xStart = boot(boardWith(kEthGroup + " MACVLAN=true"));

    EXPECT_EQ(gw.uci("awn1")["ifname"], "eth1");
    // No Name is among the replies for the IP interface: pppoe-awn1 stays, and only the device
    // below it is corrected, from eth1_awn1 to eth1.
    EXPECT_EQ(xStart.replied("Device.IP.Interface.2"), sim::fields("Enable=true"));
    EXPECT_EQ(xStart.replied(kEntry), sim::fields("ConnInterfaceName=eth1"));
    EXPECT_EQ(xStart.replied("Device.Ethernet.Link.2"), sim::fields("Name=eth1"));
}

TEST_P(ConnectionStartTest, AChangedGroupIsTornDownBeforeItStartsAgain)
{
    boot();
    // Gives the connection an address first, so that the empty one further down shows that the
    // teardown cleared it.
    run("notify 69 conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24");
    const sim::Outcome xChange =
        gw.notify(NOTIFY_IFACE_REGISTRATION,
                  sim::fields("Type=WAN Enable=true LinkEnable=true " + kEthGroup + " MACVLAN=true"));

    // The message still bears the old name eth1, so whoever listens can match it to the connection
    // that was up, although the new section is written for eth1_wan2.
    EXPECT_THAT(xChange.sent(NOTIFY_WAN_DOWN), HasFields("connname=wan2 conn_ifname=eth1"));
    // The correction, then Enable, then the teardown's answer.
    EXPECT_EQ(xChange.replied("Device.IP.Interface.2"),
              sim::fields("Name=eth1_wan2 Enable=true Status=Down"));
    EXPECT_EQ(value("Device.IP.Interface.2.IPv4Address.1.IPAddress"), "");
    EXPECT_EQ(gw.uci("wan2")["ifname"], "eth1_wan2");
}

TEST_P(ConnectionStartTest, AConnectionWhoseChainIsBrokenIsNotTornDown)
{
    boot();
    // The link no longer leads to the group's port. Without that path the connection is not taken
    // for one of the group's, so the link going down neither removes its section nor sends a
    // message, and only Enable is answered.
    run("store Device.Ethernet.Link.2 LowerLayers=Device.Ethernet.Interface.9.");
    const sim::Outcome xDown = run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=false");

    EXPECT_THAT(xDown.aSent, IsEmpty());
    EXPECT_EQ(gw.uciType("wan2"), "interface");
    EXPECT_EQ(xDown.replied("Device.IP.Interface.2"), sim::fields("Enable=false"));
}

} // namespace
