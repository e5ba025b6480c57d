#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;
using testing::IsEmpty;

class ActivationTest : public BothDotsTest {
protected:
    ActivationTest() { boot(); }
};
SL_BOTH_DOTS(ActivationTest);

TEST_P(ActivationTest, TheComparisonOnlyMarksWhatDiffers)
{
    const std::string sUci = gw.uciText();
    const sim::Outcome xCompared = gw.call(SL_OP_MODIFY, TR69 | WEB,
                                           sim::records("set Device.IP.Interface.2 Enable=false\n"
                                                        "set Device.IP.Interface.1 Enable=true\n"
                                                        "add Device.Ethernet.Link.9 Enable=true"));
    EXPECT_EQ(xCompared.nResult, 10);
    EXPECT_THAT(xCompared.aReply, ElementsAre(testing::Field(&sim::Record::unOper, 0x14U),
                                              testing::Field(&sim::Record::unOper, 4U),
                                              testing::Field(&sim::Record::unOper, 4U)));
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_EQ(gw.call(SL_OP_MODIFY, TR69, sim::records("set Device.IP.Interface.1 Enable=true")).nResult, 0);
}

TEST_P(ActivationTest, APppConnectionIsRebuiltOnceAndItsSecretsAreNotTraced)
{
    run(Wan{"PPP", kPtm}.add());
    const sim::Outcome xChange =
        run("server\nset Device.PPP.Interface.w Password=hunter3\nset Device.PPP.Interface.w Username=bob\n"
            "set Device.Routing.RIP X_TAVIK_KeyString=hunter4");
    EXPECT_EQ(xChange.nCompared, 10);
    EXPECT_EQ(xChange.nResult, 0);
    EXPECT_THAT(gw.uci("wan8"), HasFields("username=bob password=hunter3 ifname=ptm0_wan8 metric=999"));
    EXPECT_EQ(gw.uciType("ptm0wan8"), "device");
    EXPECT_THAT(xChange.sentIds(), ElementsAre(72, 137, 81, 81, 57));
    EXPECT_THAT(xChange.asCommands, ElementsAre("ubus call network reload"));
    EXPECT_TRUE(gw.logged("Password is modified"));
    EXPECT_FALSE(gw.logged("hunter"));
}

TEST_P(ActivationTest, ALowerLayerRebuildsTheConnectionAboveIt)
{
    run(Wan{"PPP", kPtm, "7"}.add());
    for (const std::string sChange :
         {"Device.Ethernet.Link.w PriorityTagging=true", "Device.Ethernet.VLANTermination.w TPID=1",
          "Device.PTM.Link.1 Alias=line", "Device.IP.Interface.w MaxMTUSize=1400"})
        EXPECT_THAT(run("server set " + sChange).sent(57), HasFields("connname=wan8 addrtype=PPPoE"))
            << sChange;
}

TEST_P(ActivationTest, ADisabledLayerLeavesTheSectionDeleted)
{
    EXPECT_EQ(run("server set Device.Ethernet.Link.2 Enable=false").nResult, 0);
    EXPECT_EQ(gw.uciType("wan2"), "");
    run("server set Device.Ethernet.Link.2 Enable=true");
    EXPECT_THAT(gw.uci("wan2"), HasFields("proto=dhcp metric=0"));
}

TEST_P(ActivationTest, TheLanIsFoundWithoutAnyWan)
{
    run("forget Device.X_KORVEN_COM_NwHardware.WANConnection.1\nstore Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    EXPECT_THAT(run("server set Device.IP.Interface.1 MaxMTUSize=1400").sent(88), HasFields("connname=lan"));
    EXPECT_EQ(gw.uci("lan")["ipaddr"], "10.0.0.1");
}

TEST_P(ActivationTest, OnlyAConnectionsOwnForwardingEntriesCount)
{
    run("store Device.X_TAVIK_CurrentNetwork WanIpInterface=Device.IP.Interface.8.\n" +
        Wan{"Static", kPtm}.add() +
        "add Device.IP.Interface.w.IPv6Address Prefix=2001:db8::/48\n"
        "add Device.Routing.Router.1.IPv6Forwarding Interface=Device.IP.Interface.w\n"
        "store Device.Routing.Router.1.IPv4Forwarding.20 StaticRoute=true Interface=Device.IP.Interface.8.");

    run("server set Device.Routing.Router.1.IPv4Forwarding.w GatewayIPAddress=198.51.100.9");
    EXPECT_EQ(gw.uci("wan8")["gateway"], "198.51.100.9");
    EXPECT_THAT(
        run("server set Device.Routing.Router.1.IPv4Forwarding.20 GatewayIPAddress=198.51.100.8").aSent,
        IsEmpty());
    EXPECT_EQ(run("server set Device.Routing.Router.1.IPv6Forwarding.1 NextHop=2001:db8::1").sent(89),
              sim::fields("conn_ifname=ptm0_wan8 prefix=2001:db8::/48 nexthop=2001:db8::1 origin=Static"));
}

TEST_P(ActivationTest, ADeletedLayerIsTakenFromUnderTheOneAboveIt)
{
    run(Wan{"PPP", kEthernet, "7"}.add());
    run("server delete Device.Ethernet.Link.w");
    EXPECT_EQ(value("Device.Ethernet.VLANTermination.w.LowerLayers"), "");
    EXPECT_NE(value("Device.PPP.Interface.w.LowerLayers"), "");
}

} // namespace
