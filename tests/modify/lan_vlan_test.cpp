/*
 * Adds, changes and deletes VLANs on a LAN port and follows each through the UCI section, the
 * stored objects, the messages sent and the reply. An add makes more than the VLAN itself: a link
 * below it, an IP interface with an address above it, and a LANConnection record. The deletion has
 * to find these again and take them back, which is why several tests first damage or double them.
 * Tests that expect a refusal rely on expectNoEffect, which compares UCI and the database before
 * and after.
 */
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Ends in its values, so that a test can append another pair: a later VLANID=4094 overrides the
// 10.
constexpr const char* kAddVlan =
    "web add Device.Ethernet.VLANTermination Alias=v LowerLayers=eth0_2 VLANID=10";

class LanVlanTest : public BothDotsTest {
protected:
    LanVlanTest() { boot(); }
};
SL_BOTH_DOTS(LanVlanTest);

TEST_P(LanVlanTest, AVlanIsAddedAndDeleted)
{
    const std::string sUci = gw.uciText();
    // The database is compared as a whole after the deletion, so a leftover link, interface,
    // address or record would show without being named here.
    const std::string sDatabase = db().dump();
    const sim::Outcome xAdd = run(kAddVlan);
    EXPECT_EQ(gw.uci("eth0_210"), sim::fields("ifname=eth0_2.10 enable_vlan=1 rps=0 xps=0"));
    EXPECT_THAT(xAdd.sentIds(), ElementsAre(112, 80));
    EXPECT_EQ(xAdd.sent(112),
              sim::fields("iface_name=eth0_2 iface_type=LAN iface_mode=ETH status=1 iface_vlanid=10"));
    EXPECT_THAT(db().values(value("Device.Ethernet.VLANTermination.v.LowerLayers")),
                HasFields("Name=eth0_2.10 LowerLayers=Device.Ethernet.Interface.2."));
    EXPECT_THAT(db().values(kInterface),
                HasFields("Name=eth0_2.10 LowerLayers=Device.Ethernet.VLANTermination.1."));

    const sim::Outcome xDelete = run("web delete Device.Ethernet.VLANTermination.v");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sentIds(), ElementsAre(112, 81));
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_EQ(db().dump(), sDatabase);
}

// Its address is changed as a static one's, also where the host has no AddressingType of its own or an
// earlier release stored none.
TEST_P(LanVlanTest, TakesAnAddressWithOrWithoutAStoredAddressingType)
{
    // Ends in "IPAddress=", so that each use appends its own address.
    const std::string sChange = "web set " + kInterface + "IPv4Address.1 SubnetMask=255.255.255.0 IPAddress=";
    inBothHosts([&] {
        boot();
        run(kAddVlan);
        EXPECT_EQ(value(kInterface + "IPv4Address.1.AddressingType"), "Static");
        EXPECT_EQ(run(sChange + "192.168.5.1").nResult, 0);
        EXPECT_THAT(gw.uci("eth0_210"), HasFields("proto=static ipaddr=192.168.5.1 netmask=255.255.255.0"));

        // Empties the stored type. The next address differs from the one before, since a change
        // that was not applied would otherwise go unnoticed.
        run("store " + kInterface + "IPv4Address.1 AddressingType=");
        EXPECT_EQ(run(sChange + "192.168.6.1").nResult, 0);
        EXPECT_THAT(gw.uci("eth0_210"), HasFields("proto=static ipaddr=192.168.6.1 netmask=255.255.255.0"));
        run("web delete Device.Ethernet.VLANTermination.v");
    });
}

TEST_P(LanVlanTest, AVlanInABridgeStays)
{
    run(kAddVlan);
    run("web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2.10");
    const sim::Outcome xDelete = expectNoEffect(
        gw, "web\ndelete Device.Ethernet.VLANTermination.v\ndelete Device.Routing.Router.1.IPv4Forwarding.4",
        -258);
    // The refusal names the VLAN by its instance number, although the request used its alias.
    EXPECT_EQ(xDelete.xRefusal, (sim::Refusal{-258, "Device.Ethernet.VLANTermination.1.", "", ""}));
}

TEST_P(LanVlanTest, AnImproperVlanWritesNothing)
{
    // The ids are the nearest ones outside the range; the test below adds the highest that is
    // accepted, 4094.
    for (const std::string sValues : {"VLANID=0", "VLANID=4095", "LowerLayers=lan.proto", "LowerLayers=''"})
        expectNoEffect(gw, kAddVlan + (' ' + sValues), -1);
}

TEST_P(LanVlanTest, AnAddIsAnsweredWithALinkBelowAndAnInterfaceAbove)
{
    // Fixes the counter behind generated aliases. From 40 the next is 41, which the link and the
    // interface both get, so the names expected below don't depend on earlier adds.
    run("write /opt/korven/etc/tavik_AliasCnt 40");
    const sim::Outcome xAdd = run(kAddVlan + std::string(" VLANID=4094"));
    EXPECT_EQ(xAdd.nResult, 0);
    EXPECT_THAT(xAdd.asCommands, ElementsAre("ubus call network reload"));
    // Checked on its own because replyLines leaves LowerLayers out. The request's eth0_2 is
    // answered with the new link, which now lies between the VLAN and the port.
    EXPECT_EQ(xAdd.aReply.at(0).aValues["LowerLayers"], "Device.Ethernet.Link.cpe-SL-EthernetLink-41");
    // The VLAN is answered as a set, since the request itself adds it; what the add makes around
    // it is answered as adds. The section name drops the dot, so eth0_2.4094 gives eth0_24094.
    EXPECT_THAT(
        replyLines(xAdd),
        ElementsAre(
            "set Device.Ethernet.VLANTermination.1 Name=eth0_2.4094 Enable=true",
            "add Device.Ethernet.Link Enable=true Name=eth0_2.4094",
            "add Device.IP.Interface Name=eth0_2.4094 Enable=true X_KORVEN_COM_UpStream=false",
            "add Device.IP.Interface.cpe-SL-IPInterface-41.IPv4Address Enable=true IPAddress=0.0.0.0 "
            "SubnetMask=0.0.0.0 X_KORVEN_COM_Description=LAN-VLAN, Proto: Static AddressingType=Static",
            "add Device.X_KORVEN_COM_NwHardware.LANConnection ConnectionName=eth0_2.4094 UciSection=eth0_24094 "
            "BaseInterfaceName=eth0_2"));
}

TEST_P(LanVlanTest, ADeletionNeedsAPortBelowButNoInterfaceAbove)
{
    const std::string sDelete = "web delete Device.Ethernet.VLANTermination.v";
    run(kAddVlan);
    // Link 7 is the one that the add made. With the interface gone and the link pointing at a port
    // that doesn't exist, the deletion must fail and change nothing.
    run("forget " + kInterface + "\nstore Device.Ethernet.Link.7 LowerLayers=Device.Ethernet.Interface.99.");
    expectNoEffect(gw, sDelete, -1);

    // Restores just the port, not the interface. The deletion now succeeds, and its reply has no
    // line for an IP interface.
    run("store Device.Ethernet.Link.7 LowerLayers=Device.Ethernet.Interface.2.");
    const sim::Outcome xDelete = run(sDelete);
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.asCommands, testing::Contains("ubus call network reload"));
    EXPECT_THAT(replyLines(xDelete),
                ElementsAre("delete Device.Ethernet.VLANTermination.1", "delete Device.Ethernet.Link.7",
                            "delete Device.X_KORVEN_COM_NwHardware.LANConnection.3"));
}

TEST_P(LanVlanTest, ALinkOfAnotherNameStays)
{
    run(kAddVlan);
    // The link now bears the port's name instead of eth0_2.10. A deletion that went by the VLAN's
    // LowerLayers alone would take it along.
    run("store Device.Ethernet.Link.7 Name=eth0_2");
    EXPECT_EQ(run("web delete Device.Ethernet.VLANTermination.v").nResult, 0);
    EXPECT_TRUE(db().has("Device.Ethernet.Link.7"));
}

// A double submit makes two VLAN objects of one device: the device and its record go with the last of them.
class DuplicateLanVlanTest : public BothDotsTableTest<Origin> {};
SL_BOTH_DOTS_TABLE(DuplicateLanVlanTest, kDirectOrigins);

TEST_P(DuplicateLanVlanTest, KeepsTheDeviceUntilItsLastVlanIsDeleted)
{
    const std::string sAdd = from(row(), kAddVlan);
    // Ends in a dot, so that the alias of either VLAN can be appended.
    const std::string sDelete = from(row(), "web delete Device.Ethernet.VLANTermination.");
    const std::string sDevice = "ifname=eth0_2.10 enable_vlan=1 rps=0 xps=0";
    const std::string sEntry = "ConnectionName eth0_2.10";
    inBothHosts([&] {
        boot();
        ASSERT_EQ(run(sAdd).nResult, 0);
        // The same port and id under another alias give a second VLAN object, but no second
        // device.
        ASSERT_EQ(run(replaced(sAdd, "Alias=v", "Alias=w")).nResult, 0);
        // Taken after both adds: deleting one of the two must leave this text as it is.
        const std::string sUci = gw.uciText();

        const sim::Outcome xDelete = run(sDelete + "w");
        EXPECT_EQ(xDelete.nResult, 0);
        EXPECT_THAT(xDelete.sentIds(), testing::IsEmpty());
        EXPECT_EQ(gw.uciText(), sUci);
        // Just the second VLAN's own objects go. The reply names no LANConnection, as the first
        // VLAN still needs that record.
        EXPECT_THAT(replyLines(xDelete),
                    ElementsAre("delete Device.Ethernet.VLANTermination.2", "delete Device.IP.Interface.9",
                                "delete Device.Ethernet.Link.8"));
        EXPECT_THAT(db().dump(), HasSubstr(sEntry));

        // The section must also come back at a start, when one of the two VLANs is left to ask for
        // it.
        run("restart\nboot");
        EXPECT_EQ(gw.uci("eth0_210"), sim::fields(sDevice));

        const sim::Outcome xLast = run(sDelete + "v");
        EXPECT_EQ(xLast.nResult, 0);
        // This time the messages are sent, and the section and the record go too, as no VLAN uses
        // the device any more.
        EXPECT_THAT(xLast.sentIds(), ElementsAre(112, 81));
        EXPECT_EQ(gw.uciType("eth0_210"), "");
        EXPECT_THAT(db().dump(), Not(HasSubstr(sEntry)));
    });
}

} // namespace
