/*
 * Checks how names are worked out: device and section names for a WAN connection, object names for
 * a path, and the connection type and protocol that a request implies. Questions about a request
 * go through ask(), which puts them inside a handler run by gw.invoke(). The bool parameter
 * decides whether ask() ends the request's paths in a dot, and the answers must be the same either
 * way.
 */
#include "common/naming.h"

#include "common/database.h"
#include "common/stored_config.h"
#include "host/rings.h"
#include "support/gateway_test.h"

namespace {

class NamingTest : public BothDotsTest {
protected:
    // The answer to a question about a request that holds these objects.
    template <class Question>
    auto ask(Question fnQuestion, const sim::Records& aObjects)
    {
        // The type is deduced from a call without objects that is never carried out.
        decltype(fnQuestion(Objects())) xAnswer = {};
        sim::Records aNamed = aObjects;
        for (sim::Record& xObject : aNamed)
            xObject.sPath += GetParam() ? "." : "";
        gw.invoke(
            [&](xSlRequest& xRequest) {
                xAnswer = fnQuestion(xRequest.pxObjList);
                return 0;
            },
            aNamed);
        return xAnswer;
    }
};
SL_BOTH_DOTS(NamingTest);

TEST_P(NamingTest, AWanInterfaceIsNamedAfterItsDevices)
{
    // A row holds the base device, whether there is a VLAN, its id (-1 for none) and whether there
    // is a macvlan. The bond's name is shortened only with a macvlan: bond-bond0_7_wan2 would have
    // 17 characters, and Linux allows 15 in an interface name.
    const std::pair<DeviceStack, const char*> aCases[] = {
        {{"eth1", true, 100, true}, "eth1_100_wan2"},     {{"eth1", true, 100, false}, "eth1.100"},
        {{"eth1", false, -1, true}, "eth1_wan2"},         {{"eth1", false, -1, false}, "eth1"},
        {{"bond-bond0", true, 7, true}, "bnd0_7_wan2"},   {{"bond-bond0", false, -1, true}, "bnd0_wan2"},
        {{"bond-bond0", true, 7, false}, "bond-bond0.7"}, {{"wwan0", false, -1, false}, "wwan-wan2"},
        {{"wwan0", true, 7, false}, "wwan0.7"},
    };
    for (const auto& [xStack, psName] : aCases)
        EXPECT_EQ(sl_getWANIfaceName(xStack, "wan2"), psName);
}

TEST_P(NamingTest, OnlyTheMacvlanSectionGoesWithAWanInterface)
{
    // Section names are the device names without punctuation: eth0-1 with VLAN 7 and a macvlan for
    // wan3 gives eth017wan3.
    gw.files().write("/etc/config/network", "config device 'eth017'\nconfig device 'eth017wan3'\n"
                                            "config device 'eth01wan3'\nconfig interface 'wan3'\n");
    // The first two calls remove nothing, one for lack of a macvlan and the other for lack of a
    // WAN name.
    sl_deleteWANIface({"eth0-1", false, -1, false}, "wan3");
    sl_deleteWANIface({"eth0-1", true, 7, true}, "");
    sl_deleteWANIface({"eth0-1", true, 7, true}, "wan3");
    EXPECT_THAT(gw.uciNames(), testing::ElementsAre("eth017", "eth01wan3", "wan3"));
    // Without the VLAN the same device leads to eth01wan3. The VLAN's own section, eth017, stays
    // in both cases.
    sl_deleteWANIface({"eth0-1", false, -1, true}, "wan3");
    EXPECT_THAT(gw.uciNames(), testing::ElementsAre("eth017", "wan3"));
}

TEST_P(NamingTest, AWanSectionIsNumberedByItsInterfaceOrByTheLibrary)
{
    const auto fnSection = [](Objects xRequest) { return sl_nextUCISection(xRequest, {}); };
    // The first IP interface in the request gives the number, not the lowest or the last. Without
    // one the number is -1.
    EXPECT_EQ(
        ask(fnSection, {{"Device.Ethernet.Link.3"}, {"Device.IP.Interface.15"}, {"Device.IP.Interface.6"}}),
        "wan15");
    EXPECT_EQ(ask(fnSection, {{"Device.Ethernet.Link.3"}}), "wan-1");
    EXPECT_EQ(sl_nextUCISection({}, {true, false, 2}), "wan2");
    EXPECT_EQ(sl_nextUCISection({}, {true, true, 2}), "awn2");
}

TEST_P(NamingTest, TheNextInterfaceFollowsTheLastNumberAndNotTheCount)
{
    // Free numbers below 19 are not reused.
    db().store("Device.IP.Interface.19.");
    EXPECT_EQ(sl_getNextIPIndex(), 20);
    for (const std::string& sPath : db().paths("Device.IP.Interface."))
        db().remove(sPath);
    // With nothing stored there is no last number to follow, and the result is -1 rather than 1.
    EXPECT_EQ(sl_getNextIPIndex(), -1);
}

TEST_P(NamingTest, AnObjectBelongsToTheInterfaceThatItLiesIn)
{
    // Paths in the IP and PPP interface tables are cut after the instance and closed with a dot. A
    // path elsewhere comes back as given, and a table without an instance gives an empty name.
    EXPECT_EQ(sl_getInterfaceObjectName("Device.IP.Interface.12.IPv4Address.1."), "Device.IP.Interface.12.");
    EXPECT_EQ(sl_getInterfaceObjectName("Device.PPP.Interface.2"), "Device.PPP.Interface.2.");
    EXPECT_EQ(sl_getInterfaceObjectName("Device.Ethernet.Link.2.Stats"), "Device.Ethernet.Link.2.Stats");
    EXPECT_EQ(sl_getInterfaceObjectName("Device.IP.Interface."), "");

    const DbList xIp = readSubtree("Device.IP.");
    EXPECT_EQ(sl_getObjName(xIp, Oid::IpInterface, 2), "Device.IP.Interface.2.");
    EXPECT_EQ(sl_getObjName(xIp, Oid::IpInterface, 0), "");
    EXPECT_FALSE(sl_getObjPtr(xIp, Oid::IpInterface, 4));
}

TEST_P(NamingTest, TheFirstTellingObjectDecidesWhatARequestIsAbout)
{
    const sim::Record xLink = {"Device.ATM.Link.1"};
    const sim::Record xAddress = {"Device.IP.Interface.2.IPv4Address.1"};
    const sim::Record xClient = {"Device.DHCPv4.Client.1"};
    // The result is 1 for PPP, 0 for IP and -1 for neither. A DHCP client does not settle this
    // question, though it does settle the protocol below.
    EXPECT_EQ(ask(sl_getConnType, {xLink, {"Device.PPP.Interface.1.IPCP"}, xAddress}), 1);
    EXPECT_EQ(ask(sl_getConnType, {xAddress, {"Device.PPP.Interface.1"}}), 0);
    EXPECT_EQ(ask(sl_getConnType, {xLink, xClient}), -1);

    EXPECT_EQ(ask(sl_getIPv4Proto, {xLink, xClient, xAddress}), "DHCP");
    EXPECT_EQ(ask(sl_getIPv4Proto, {xAddress, xClient}), "Static");
    EXPECT_EQ(ask(sl_getIPv4Proto, {{"Device.Bridging.Bridge.1.Port.2"}}), "Bridged");
    EXPECT_EQ(ask(sl_getIPv4Proto, {xLink}), "");

    EXPECT_EQ(sl_getIpaddrOrigin("DHCP", "IPv4"), "DHCPv4");
    EXPECT_EQ(sl_getIpaddrOrigin("Static", "IPv4"), "Static");
    EXPECT_EQ(sl_getIpaddrOrigin("DHCP", "IPv6"), "");
}

TEST_P(NamingTest, ARequestIsLaidOverTheStoredCopyOfItsOwnInterfaceOnly)
{
    db().store("Device.IP.Interface.10.IPv4Address.1.", sim::fields("IPAddress=10.0.0.1"));
    const auto fnChanged = [](Objects xRequest) {
        sim::Outcome xCopy;
        xCopy.aReply = sim::toRecords(readWithChanges(xRequest, {.xChanges = xRequest}).head());
        return xCopy;
    };
    // Interface.1 is a textual prefix of Interface.10, so a comparison by characters would carry
    // changes from one to the other. The new mask must reach only the address of 10, and the MTU
    // of 1400 only interface 1.
    const sim::Outcome xCopy = ask(
        fnChanged, {{"Device.IP.Interface.10.IPv4Address.1", OBJ_MODIFY, sim::fields("SubnetMask=255.0.0.0")},
                    {"Device.IP.Interface.1", OBJ_MODIFY, sim::fields("MaxMTUSize=1400")}});
    EXPECT_THAT(xCopy.replied("Device.IP.Interface.1"), HasFields("Name=br-lan MaxMTUSize=1400"));
    EXPECT_THAT(xCopy.replied("Device.IP.Interface.1.IPv4Address.1"), HasFields("SubnetMask=255.255.255.0"));
    EXPECT_THAT(xCopy.replied("Device.IP.Interface.10"), HasFields("MaxMTUSize=1500"));
    EXPECT_THAT(xCopy.replied("Device.IP.Interface.10.IPv4Address.1"),
                HasFields("IPAddress=10.0.0.1 SubnetMask=255.0.0.0"));
}

} // namespace
