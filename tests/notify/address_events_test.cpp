/*
 * Sends address and prefix events for WAN, LAN, bridge, loopback and PPP interfaces to a booted
 * gateway, and checks the messages announced, the reply that updates the database and the lines
 * written for the IPv4 table. An event names an interface and perhaps an address; the rest of an
 * announcement is derived or read from the database. The state left by one event decides how the
 * next is treated, so a repeated lease is silent while a changed or forgotten one is announced
 * again. Later tests cover refused events, failures while building the reply and growth of the
 * database.
 */
#include "notify/notify.h"
#include "transcript.h"

namespace {

using namespace transcript;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Tests append further fields to this, and a repeated name overrides the one given here.
const std::string kLease = "conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1 "
                           "dns1=198.51.100.53 dns2=198.51.100.54";
const std::string kRoutes = "Device.Routing.Router.1.IPv4Forwarding.";

// Three layers added in one request, from the top down. Each refers to the next by its alias c, so
// a reference can name an object that comes later in the same request.
constexpr const char* kAddPppoe = R"(web
    add Device.IP.Interface Alias=c Enable=true LowerLayers=Device.PPP.Interface.c
    add Device.PPP.Interface Alias=c Enable=true LowerLayers=Device.Ethernet.Link.c Username=u Password=p
    add Device.Ethernet.Link Alias=c Enable=true LowerLayers=Device.PTM.Link.1.)";

// Each test starts from a freshly booted gateway and reports gained or lost addresses by
// connection name.
class AddressEventTest : public BothDotsTest {
protected:
    void SetUp() override { boot(); }

    sim::Outcome gain(const std::string& sPayload) { return gw.notify(69, sim::fields(sPayload)); }
    sim::Outcome lose(const std::string& sPayload) { return gw.notify(70, sim::fields(sPayload)); }

    // The lines written to this file show which address was set for which interface.
    Lines ipv4Table() const { return gw.files().lines("/proc/tavik_cmd"); }
    // The newest route is the last path of the table. The replies name it without the trailing
    // dot, so the dot is removed for the comparison.
    std::string lastRoute() { return std::string(sim::withoutDot(db().paths(kRoutes).back())); }
    // Counts the lines of the whole dump, enough to notice records that pile up in a table no test
    // looks at.
    size_t databaseSize() { return sim::split(db().dump(), '\n').size(); }

    void makeWanStatic()
    {
        // The DHCP client has to go as well, or the WAN would still have a client object to be
        // updated.
        db().remove("Device.DHCPv4.Client.1");
        run("store Device.IP.Interface.2.IPv4Address.1 AddressingType=Static IPAddress=203.0.113.9 "
            "SubnetMask=255.255.255.248");
    }
};
SL_BOTH_DOTS(AddressEventTest);

TEST_P(AddressEventTest, AnnouncesAndRecordsALease)
{
    gw.clearRecords();
    const sim::Outcome xUp = gain(kLease);

    EXPECT_EQ(xUp.nResult, 0);
    const std::string sPayload = kLease + " family=IPv4 subnetmask=255.255.255.0 conntype=ETH "
                                          "mappingobj=Device.IP.Interface.2. addrtype=DHCP defconn=1";
    // Message 2 goes out last, with the same payload as 71.
    EXPECT_THAT(sent(xUp), ElementsAre("71 " + sPayload, "137 event=net_up", "2 " + sPayload));
    EXPECT_THAT(
        reply(xUp),
        ElementsAre("set Device.IP.Interface.2 Name=eth1 Status=Up",
                    "set Device.IP.Interface.2.IPv4Address.1 Status=Enabled IPAddress=203.0.113.17 "
                    "SubnetMask=255.255.255.0",
                    "set " + kRoutes + "2 Status=Enabled GatewayIPAddress=203.0.113.1 Origin=DHCPv4",
                    "set Device.DHCPv4.Client.1 Status=Enabled IPAddress=203.0.113.17 "
                    "SubnetMask=255.255.255.0 IPRouters=203.0.113.1 DNSServers=198.51.100.53,198.51.100.54"));
    EXPECT_THAT(ipv4Table(), ElementsAre("set_ipv4 eth1 203.0.113.17"));
}

TEST_P(AddressEventTest, AnnouncesALostLeaseWithItsOldAddressAndClearsIt)
{
    gain(kLease);
    gw.clearRecords();
    const sim::Outcome xDown = lose("conn_ifname=eth1 connname=wan2");

    EXPECT_EQ(xDown.nResult, 0);
    // The event holds no address. The one announced comes from the database and has to be read
    // before the reply empties it, otherwise listeners would not learn which address is gone.
    const std::string sPayload =
        "connname=wan2 conn_ifname=eth1 conntype=ETH mappingobj=Device.IP.Interface.2. "
        "addrtype=DHCP defconn=1 family=IPv4 ipaddr=203.0.113.17 subnetmask=255.255.255.0";
    EXPECT_THAT(sent(xDown), ElementsAre("72 " + sPayload, "137 event=net_down", "3 " + sPayload));
    EXPECT_THAT(reply(xDown),
                ElementsAre("set Device.IP.Interface.2 Status=Down",
                            "set Device.IP.Interface.2.IPv4Address.1 Status=Disabled IPAddress= SubnetMask=",
                            "set " + kRoutes + "2 GatewayIPAddress= Status=Disabled",
                            "set Device.DHCPv4.Client.1 Status=Disabled"));
    EXPECT_THAT(ipv4Table(), ElementsAre("set_ipv4 eth1 0.0.0.0"));
}

TEST_P(AddressEventTest, SkipsARenewalOnlyWhenNothingDiffers)
{
    gain(kLease);
    const sim::Outcome xSame = gain(kLease);
    EXPECT_EQ(xSame.nResult, 0);
    EXPECT_THAT(xSame.aSent, IsEmpty());
    EXPECT_THAT(xSame.aReply, IsEmpty());

    // Each change alters a single field of the lease, which must be enough for a new announcement.
    // Sending the plain lease again afterwards restores the starting point for the next one.
    for (const std::string sChange : {" ipaddr=203.0.113.1", " prefix=25", " nexthop=203.0.113.2",
                                      " dns1=198.51.100.5", " dns2=198.51.100.5"}) {
        EXPECT_THAT(gain(kLease + sChange).sentIds(), Contains(71u)) << sChange;
        gain(kLease);
    }
    // The stored state is compared too: the same lease is announced again if the database shows
    // another status or address. The event itself then repairs the record, so the cases do not
    // disturb each other.
    for (const char* psStored : {"store Device.IP.Interface.2 Status=Down",
                                 "store Device.IP.Interface.2.IPv4Address.1 IPAddress=203.0.113.99",
                                 "store Device.DHCPv4.Client.1 Status=Disabled"}) {
        run(psStored);
        EXPECT_THAT(gain(kLease).sentIds(), Contains(71u)) << psStored;
    }
}

TEST_P(AddressEventTest, ServesTheSameLeaseOnceTheOthersHaveLostTrackOfIt)
{
    gain(kLease);
    // A change that leaves the section as it was has taken nothing down.
    const std::pair<const char*, bool> aEvents[] = {
        {"restart\nboot", true},
        {"restart keep-groups\nboot", true},
        {"web set Device.DHCPv4.Client.1 Enable=true", false},
        {"server set Device.IP.Interface.2 MaxMTUSize=1400", false},
        // Only stored so far: the rebuild takes it up into the metric.
        {"store Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false\n"
         "server set Device.IP.Interface.2 MaxMTUSize=1500",
         true},
    };
    for (const auto& [psEvent, bServed] : aEvents) {
        SCOPED_TRACE(psEvent);
        run(psEvent);
        // Drops earlier writes, so that the forwarding switch seen below was turned on by this
        // lease.
        gw.clearRecords();
        if (bServed) {
            EXPECT_THAT(gain(kLease).sentIds(), Contains(71u));
            EXPECT_THAT(gw.files().lines("/proc/sys/net/ipv4/ip_forward"), ElementsAre("1"));
        }
        // Silent in either case: a lease just served is now a plain repetition, and one that was
        // never taken down needs no second announcement.
        EXPECT_THAT(gain(kLease).aSent, IsEmpty());
    }
}

TEST_P(AddressEventTest, LosingIpv6LeavesTheIpv4TableAndTheLedAlone)
{
    gain(kLease);
    gw.clearRecords();
    // Both ways of marking the IPv6 side of a connection name are tried. Message 137, sent with an
    // IPv4 loss, must be missing.
    for (const std::string sName : {"wan2_v6", "wan2_6"})
        EXPECT_THAT(lose("conn_ifname=eth1 connname=" + sName).sentIds(), ElementsAre(72, 3)) << sName;
    EXPECT_THAT(ipv4Table(), IsEmpty());
}

TEST_P(AddressEventTest, RecordsDnsServersWholeAndRecognisesThemAtRenewal)
{
    // An empty first server must not leave a comma in front of the second. The two long IPv6
    // addresses take 36 + 1 + 36 = 73 characters and have to be stored uncut.
    const std::pair<std::string, std::string> aCases[] = {
        {"dns1= dns2=198.51.100.54", "198.51.100.54"},
        {"dns1=2001:db8:1111:2222:3333:4444:5555:53 dns2=2001:db8:1111:2222:3333:4444:5555:54",
         "2001:db8:1111:2222:3333:4444:5555:53,2001:db8:1111:2222:3333:4444:5555:54"},
        {"", ""}};
    for (const auto& [sGiven, sStored] : aCases) {
        const std::string sLease =
            "conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1 " + sGiven;
        gain(sLease);
        EXPECT_EQ(value("Device.DHCPv4.Client.1.DNSServers"), sStored);
        // Recognition compares the servers given with the stored text, so a shortened or
        // differently joined list would make every renewal look like a change.
        EXPECT_THAT(gain(sLease).aSent, IsEmpty()) << sGiven;
    }
}

TEST_P(AddressEventTest, ChangesOnlyTheStatusOfAStaticWan)
{
    makeWanStatic();
    // The offered address, mask and gateway do not appear in the reply, because a static WAN keeps
    // its configured values.
    EXPECT_THAT(reply(gain(kLease)), ElementsAre("set Device.IP.Interface.2 Name=eth1 Status=Up",
                                                 "set Device.IP.Interface.2.IPv4Address.1 Status=Enabled",
                                                 "set " + kRoutes + "2 Status=Enabled"));
    EXPECT_THAT(reply(lose("conn_ifname=eth1 connname=wan2")),
                ElementsAre("set Device.IP.Interface.2 Status=Down",
                            "set Device.IP.Interface.2.IPv4Address.1 Status=Disabled",
                            "set " + kRoutes + "2 Status=Disabled"));

    // The same holds for IPv6: the event offers ::77, but the stored ::9 is neither deleted nor
    // replaced.
    run("store Device.IP.Interface.2.IPv6Address.1 IPAddress=2001:db8::9");
    EXPECT_THAT(reply(gain("conn_ifname=eth1 connname=wan2_6 ip6addr=2001:db8::77")),
                ElementsAre("set Device.IP.Interface.2 Name=eth1 Status=Up",
                            "set Device.IP.Interface.2.IPv6Address.1 Status=Enabled"));
    // The interface object comes without a Status, so losing IPv6 does not mark the whole
    // interface as Down.
    EXPECT_THAT(
        reply(lose("conn_ifname=eth1 connname=wan2_6")),
        ElementsAre("set Device.IP.Interface.2", "set Device.IP.Interface.2.IPv6Address.1 Status=Disabled"));
}

TEST_P(AddressEventTest, RecordsAPppSessionWithItsMtu)
{
    ASSERT_EQ(run(kAddPppoe).nResult, 0);
    const std::string sSession =
        "conn_ifname=pppoe-wan8 connname=wan8 ipaddr=198.51.100.7 prefix=32 nexthop=198.51.100.1";
    // Also the beginning of the longer record expected once the MTU can be read.
    const std::string sPpp = "set Device.PPP.Interface.1 Status=Up ConnectionStatus=Connected";

    // Without an MTU file the session is still recorded. The record is compared whole, so this
    // also shows that no CurrentMRUSize is added.
    const sim::Outcome xWithoutMtu = gain(sSession);
    EXPECT_EQ(xWithoutMtu.nResult, 0);
    EXPECT_THAT(reply(xWithoutMtu), Contains(sPpp));

    // The line break at the end belongs to the file and must not reach the stored number.
    gw.files().write("/sys/class/net/pppoe-wan8/mtu", "1492\n");
    const sim::Outcome xUp = gain(sSession);
    // Message 2 is missing because this connection is not the default one. The two messages 80
    // come before the address is announced.
    EXPECT_THAT(xUp.sentIds(), ElementsAre(80, 80, 71, 137));
    EXPECT_THAT(xUp.sent(71), HasFields("conntype=PTM addrtype=PPPoE defconn=0 subnetmask=255.255.255.255"));
    EXPECT_THAT(reply(xUp),
                ElementsAre("set Device.IP.Interface.8 Name=pppoe-wan8 Status=Up",
                            "set Device.IP.Interface.8.IPv4Address.1 Status=Enabled IPAddress=198.51.100.7 "
                            "SubnetMask=255.255.255.255",
                            "set " + lastRoute() +
                                " Status=Enabled GatewayIPAddress=198.51.100.1 Origin=X_KORVEN_COM_PPPoE",
                            sPpp + " CurrentMRUSize=1492"));
    // The reverse order on the way down: the loss is announced first and the two messages 81
    // follow.
    EXPECT_THAT(lose("conn_ifname=pppoe-wan8 connname=wan8").sentIds(), ElementsAre(72, 137, 81, 81));
    EXPECT_THAT(db().values("Device.PPP.Interface.c"),
                HasFields("Status=Down ConnectionStatus=Disconnected"));
}

TEST_P(AddressEventTest, NoConnectionShowsTheLastRunsLeaseOrSessionAfterARestart)
{
    ASSERT_EQ(run(kAddPppoe).nResult, 0);
    const std::string sSession =
        "conn_ifname=pppoe-wan8 connname=wan8 ipaddr=100.64.1.2 prefix=32 nexthop=100.64.0.1";
    // Each round brings the lease, the session and the LAN up again, since the restart before it
    // has cleared them.
    for (const char* psRestart : {"restart", "restart keep-groups"}) {
        SCOPED_TRACE(psRestart);
        gain(kLease);
        gain(sSession);
        gain("conn_ifname=br-lan connname=lan ipaddr=192.168.1.1 prefix=24");
        // Makes sure that there is something to clear; otherwise the checks after the restart
        // could pass without proving anything.
        ASSERT_THAT(db().values("Device.PPP.Interface.c"), HasFields("Status=Up ConnectionStatus=Connected"));
        ASSERT_EQ(value("Device.DHCPv4.Client.1.IPAddress"), "203.0.113.17");

        run(std::string(psRestart) + "\nboot");
        const sim::Fields aPpp = db().values("Device.PPP.Interface.c");
        EXPECT_EQ(aPpp["Status"], "Down");
        // The exact word is left open here. What matters is that a session from the last run is
        // not shown as connected.
        EXPECT_NE(aPpp["ConnectionStatus"], "Connected");
        EXPECT_THAT(db().values("Device.DHCPv4.Client.1"),
                    HasFields("IPAddress='' SubnetMask='' IPRouters='' DNSServers=''"));
        EXPECT_EQ(value("Device.IP.Interface.2.Status") + ' ' + value("Device.IP.Interface.c.Status"),
                  "Down Down");
        // The factory WAN's lease, but not the LAN's static address.
        EXPECT_THAT(db().values("Device.IP.Interface.2.IPv4Address.1"),
                    HasFields("IPAddress='' SubnetMask=''"));
        // The gateway learnt with the lease has to go as well, or the route would still point at
        // the previous run's next hop.
        EXPECT_EQ(value("Device.Routing.Router.1.IPv4Forwarding.2.GatewayIPAddress"), "");
        EXPECT_THAT(db().values("Device.IP.Interface.1.IPv4Address.1"),
                    HasFields("IPAddress=192.168.1.1 SubnetMask=255.255.255.0"));
    }
}

TEST_P(AddressEventTest, AnnouncesABridgedWanWithItsVlanAndBridgeAndTwiceWhenItIsTheDefault)
{
    // The chain runs from the IP interface through the VLAN and the link to a port of bridge 1.
    // The announcement takes the VLAN number 20 and the bridge's name from these layers, as the
    // event supplies neither.
    ASSERT_EQ(run(R"(web
        add Device.IP.Interface Alias=tv Enable=true LowerLayers=Device.Ethernet.VLANTermination.tv
        add Device.Ethernet.VLANTermination Alias=tv Enable=true VLANID=20 LowerLayers=Device.Ethernet.Link.tv
        add Device.Ethernet.Link Alias=tv Enable=true LowerLayers=Device.Bridging.Bridge.1.Port.tv
        add Device.Bridging.Bridge.1.Port Alias=tv Enable=true LowerLayers=Device.Ethernet.Interface.5.)")
                  .nResult,
              0);
    const std::string sNames = "conn_ifname=eth1.20 connname=wan8";
    const std::string sKind = " conntype=ETH mappingobj=Device.IP.Interface.8. addrtype=Bridged vlanid=20 "
                              "bridge_connname=br-lan defconn=0";

    // A bridged WAN has no address, so the mask is present but empty. Its messages are 98 and 99
    // instead of 71 and 72.
    EXPECT_THAT(sent(gain(sNames)),
                ElementsAre("80 iface_name=eth1.20 iface_flag=1",
                            "98 " + sNames + " family=IPv4 subnetmask=" + sKind, "137 event=net_up"));
    EXPECT_THAT(sent(lose(sNames)), ElementsAre("99 connname=wan8 conn_ifname=eth1.20" + sKind +
                                                    " family=IPv4 ipaddr= subnetmask=",
                                                "137 event=net_down"));

    // The default flag is moved from the factory WAN to the bridged one. The default connection
    // gets its message a second time after 137, again as 98 or 99, where a leased WAN sends 2 or
    // 3.
    run("store Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false\n"
        "store Device.IP.Interface.8 X_KORVEN_COM_DefaultGateway=true");
    EXPECT_THAT(gain(sNames).sentIds(), ElementsAre(80, 98, 137, 98));
    EXPECT_THAT(lose(sNames).sentIds(), ElementsAre(99, 137, 99));
}

TEST_P(AddressEventTest, AnnouncesTheLanAndThenItsBridge)
{
    const std::string sEvent = "conn_ifname=br-lan connname=lan ipaddr=192.168.1.1 prefix=24";
    const std::string sKind = " conntype=ETH mappingobj=Device.IP.Interface.1. addrtype=Static defconn=1";
    const std::string sMembers = " BridgeMembers=eth0_1,eth0_2,eth0_3,eth0_4";
    const std::string sUp = sEvent + " family=IPv4 subnetmask=255.255.255.0" + sKind;
    // The stored prefix has a length of 48 but is announced with 64, the length of a single LAN
    // subnet.
    const std::string sUla = " ULAPrefix=fd00:1::1/64";
    const std::string sDown = "connname=lan conn_ifname=br-lan" + sKind +
                              " family=IPv4 ipaddr=192.168.1.1 subnetmask=255.255.255.0";

    run("store Device.IP ULAPrefix=fd00:1::1/48");
    // The general LAN message goes first and the bridge's follows with the same payload plus its
    // members.
    EXPECT_THAT(sent(gain(sEvent)), ElementsAre("80 iface_name=br-lan iface_flag=0", "0 " + sUp + sUla,
                                                "134 " + sUp + sUla + sMembers));
    // The loss does not carry the ULA prefix, and message 81 comes after both announcements.
    EXPECT_THAT(sent(lose(sEvent)),
                ElementsAre("1 " + sDown, "135 " + sDown + sMembers, "81 iface_name=br-lan iface_flag=0"));

    // A prefix that cannot be parsed is left out altogether. The message is compared whole, so an
    // empty ULAPrefix field would fail here.
    run("store Device.IP ULAPrefix=nonsense");
    EXPECT_THAT(sent(gain(sEvent)), Contains("0 " + sUp));
}

TEST_P(AddressEventTest, AnnouncesAFurtherBridgeAsABridgeAndLeavesTheLedAlone)
{
    run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4");
    const std::string sEvent = "conn_ifname=br-lan2 connname=lan2 ipaddr=192.168.2.1 prefix=24";
    // A second bridge gets the bridge message 134 but not message 0, which belongs to the main
    // LAN.
    EXPECT_THAT(gain(sEvent).sentIds(), ElementsAre(80, 134));
    const sim::Outcome xDown = lose(sEvent);
    EXPECT_THAT(sent(xDown), ElementsAre(testing::StartsWith("135 connname=lan2 conn_ifname=br-lan2 "),
                                         "81 iface_name=br-lan2 iface_flag=0"));
    // The members come from the bridge's own record, so lan2 lists its single port and none of the
    // first bridge's.
    EXPECT_THAT(xDown.sent(135), HasFields("defconn=0 BridgeMembers=eth0_4"));
}

TEST_P(AddressEventTest, AnnouncesTheLoopbackAndNothingElse)
{
    // The table's file is checked to be empty at the end, so whatever the boot wrote has to be
    // cleared first.
    gw.clearRecords();
    const std::string sEvent = "conn_ifname=lo connname=loopback ipaddr=127.0.0.1 prefix=8";
    const std::string sKind =
        " conntype=LOOPBACK mappingobj=Device.IP.Interface.3. addrtype=Static defconn=0";

    // The loopback has its own pair of messages, 93 and 94, without the 80 and 81 that go with
    // bridges. Its prefix of 8 becomes the mask 255.0.0.0.
    EXPECT_THAT(sent(gain(sEvent)),
                ElementsAre("93 " + sEvent + " family=IPv4 subnetmask=255.0.0.0" + sKind));
    EXPECT_THAT(sent(lose(sEvent)), ElementsAre("94 connname=loopback conn_ifname=lo" + sKind +
                                                " family=IPv4 ipaddr=127.0.0.1 subnetmask=255.0.0.0"));
    EXPECT_THAT(ipv4Table(), IsEmpty());
}

TEST_P(AddressEventTest, ReplacesDynamicIpv6AddressesAndLeavesTheLedAlone)
{
    run("store Device.IP.Interface.2.IPv6Address.1 IPAddress=2001:db8::dead");
    // One event may carry several addresses separated by commas, and each becomes an object of its
    // own.
    const sim::Outcome xUp = gain("conn_ifname=eth1 connname=wan2v6 ip6addr=2001:db8::1,2001:db8::2");

    EXPECT_THAT(xUp.sentIds(), ElementsAre(71, 2));
    EXPECT_EQ(xUp.sent(71)["family"], "IPv6");
    // The outdated address is deleted before the new ones are added, so none from an earlier event
    // is left beside them. The later checks read the last object, so this has to be an ASSERT.
    ASSERT_THAT(reply(xUp),
                ElementsAre("set Device.IP.Interface.2 Name=eth1 Status=Up",
                            "delete Device.IP.Interface.2.IPv6Address.1",
                            "add Device.IP.Interface.2.IPv6Address Status=Enabled IPAddress=2001:db8::1",
                            "add Device.IP.Interface.2.IPv6Address Status=Enabled IPAddress=2001:db8::2"));
    EXPECT_THAT(xUp.aReply.back().aValues, testing::Each(testing::Field(&sim::Field::unFlag, 0x400u)));

    const sim::Outcome xDown = lose("conn_ifname=eth1 connname=wan2v6");
    EXPECT_EQ(xDown.nResult, 0);
    EXPECT_THAT(xDown.sentIds(), ElementsAre(72, 3));
    // The interface object appears without values, so the loss of IPv6 changes neither its status
    // nor its stored addresses.
    EXPECT_THAT(reply(xDown), ElementsAre("set Device.IP.Interface.2"));
}

TEST_P(AddressEventTest, RefusesAnInterfaceThatIsNoConnection)
{
    // A hardware connection whose section wan9 has no IP interface behind it: the name can be
    // found, but it leads to no connection.
    run("store Device.X_KORVEN_COM_NwHardware.WANConnection ConnectionName=orphan UciSection=wan9");
    for (const uint32_t unId : {69u, 70u}) {
        // The first payload has no interface name. The second is just the beginning of eth1, so
        // names have to match as a whole. Gains and losses are refused alike, without a message or
        // a reply.
        for (const char* psPayload :
             {"connname=wan2", "conn_ifname=eth connname=wan2", "conn_ifname=orphan"}) {
            const sim::Outcome xRefused = gw.notify(unId, sim::fields(psPayload));
            EXPECT_EQ(xRefused.nResult, -1) << unId << " " << psPayload;
            EXPECT_THAT(xRefused.aSent, IsEmpty());
            EXPECT_THAT(xRefused.aReply, IsEmpty());
        }
    }
}

TEST_P(AddressEventTest, BringsTheLanUpWithoutAnyWanConnection)
{
    // Looking up WAN data must not be a condition for serving the LAN, which is announced in full
    // even when that record is gone.
    db().remove("Device.X_KORVEN_COM_NwHardware.WANConnection.1");
    const sim::Outcome xUp = gain("conn_ifname=br-lan connname=lan ipaddr=192.168.1.1 prefix=24");
    EXPECT_EQ(xUp.nResult, 0);
    EXPECT_THAT(xUp.sentIds(), ElementsAre(80, 0, 134));
}

TEST_P(AddressEventTest, DoesNotBorrowTheAddressOfTheNextInterface)
{
    // The next one is the loopback's: static, 127.0.0.1.
    db().remove("Device.IP.Interface.2.IPv4Address.1");
    const sim::Fields aEvent = sim::fields("conn_ifname=eth1 connname=wan2");
    EXPECT_THAT(gw.invoke(sl_handleIfaceIpaddrAdd, {}, aEvent).sent(71), HasFields("addrtype="));
    EXPECT_THAT(gw.invoke(sl_handleIfaceIpaddrRem, {}, aEvent).sent(72), HasFields("addrtype= ipaddr="));
}

TEST_P(AddressEventTest, NeverReportsSuccessWithAnIncompleteReply)
{
    // The order matters: the loss is tried after the gains, so there is an address to take back.
    // IPv4, IPv6, loss and prefix build different replies, so each gets its own round.
    expectWholeReplyOrFailure(gw, 69, kLease);
    expectWholeReplyOrFailure(gw, 69, "conn_ifname=eth1 connname=wan2v6 ip6addr=2001:db8::1");
    expectWholeReplyOrFailure(gw, 70, "conn_ifname=eth1 connname=wan2");
    expectWholeReplyOrFailure(gw, 90, "conn_ifname=eth1 prefix=2001:db8::/56");
}

TEST_P(AddressEventTest, RepeatedEventsDoNotGrowTheDatabase)
{
    ASSERT_EQ(run(kAddPppoe).nResult, 0);
    const std::string sLoss = "\nnotify 70 conn_ifname=eth1 connname=wan2";
    // The elements of the braced list need one common type, hence the std::string around the plain
    // literals.
    for (const std::string& sEvents :
         {"notify 69 " + kLease + sLoss,
          "notify 69 " + kLease + "\nnotify 69 " + kLease + " ipaddr=203.0.113.18",
          std::string("notify 69 conn_ifname=pppoe-wan8 connname=wan8 ipaddr=198.51.100.7 dns1=198.51.100.9"),
          std::string(
              "notify 69 conn_ifname=eth1 connname=wan2v6 ip6addr=2001:db8::1,2001:db8::2 dns1=2001:db8::53"),
          std::string("notify 69 conn_ifname=br-lan connname=lan ipaddr=192.168.1.1 prefix=24"),
          std::string("notify 90 conn_ifname=eth1 prefix=2001:db8:1::/56"),
          std::string("notify 90 conn_ifname=eth1 prefix=2001:db8:2::")}) {
        ASSERT_EQ(run(sEvents).nResult, 0) << sEvents;
        // Measured after the first round, which may rightly add records. The two further rounds
        // must add none, even where a pair of events switches between two addresses.
        const size_t unSize = databaseSize();
        run(sEvents);
        run(sEvents);
        EXPECT_EQ(databaseSize(), unSize) << sEvents;
    }
}

TEST_P(AddressEventTest, AddsANewPrefixAndUpdatesAKnownOne)
{
    const std::string sTable = "Device.IP.Interface.2.IPv6Prefix";
    const sim::Outcome xNew = run("notify 90 conn_ifname=eth1 prefix=2001:db8:1::/56 origin=PrefixDelegation "
                                  "PreferredLifetime=1800 ValidLifetime=3600");
    EXPECT_EQ(xNew.nResult, 0);
    // A prefix is recorded without telling anyone.
    EXPECT_THAT(xNew.aSent, IsEmpty());
    EXPECT_THAT(reply(xNew), ElementsAre("add " + sTable +
                                         " Prefix=2001:db8:1::/56 Origin=PrefixDelegation "
                                         "PreferredLifetime=1800 ValidLifetime=3600"));

    // Without a length the prefix is taken as /64, and fields that the event lacks are stored
    // empty. The text ends in ValidLifetime= so that a value can be appended.
    const std::string sRest = " Prefix=2001:db8:1::/64 Origin= PreferredLifetime= ValidLifetime=";
    EXPECT_THAT(reply(run("notify 90 conn_ifname=eth1 prefix=2001:db8:1::")),
                ElementsAre("add " + sTable + sRest));
    // The prefix counts as known because address and length both match. It is the second entry,
    // since the earlier /56 with the same address is a different prefix, and it is updated in
    // place.
    EXPECT_THAT(reply(run("notify 90 conn_ifname=eth1 prefix=2001:db8:1:: ValidLifetime=60")),
                ElementsAre("set " + sTable + ".2" + sRest + "60"));
}

TEST_P(AddressEventTest, RefusesAnInvalidPrefixAndOneForAnUnknownInterface)
{
    // In turn: an interface that does not exist, none at all, no prefix, a length beyond the 128
    // bits of an IPv6 address, and an IPv4 prefix.
    for (const char* psPayload :
         {"conn_ifname=eth9 prefix=2001:db8::/56", "prefix=2001:db8::/56", "conn_ifname=eth1",
          "conn_ifname=eth1 prefix=2001:db8::/129", "conn_ifname=eth1 prefix=10.0.0.0/8"}) {
        const sim::Outcome xRefused = gw.notify(90, sim::fields(psPayload));
        EXPECT_EQ(xRefused.nResult, -1) << psPayload;
        EXPECT_THAT(xRefused.aReply, IsEmpty()) << psPayload;
    }
}

} // namespace
