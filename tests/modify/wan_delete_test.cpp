#include "modify/requests.h"

namespace {

using namespace requests;
using testing::ElementsAre;

class WanDeleteTest : public BothDotsTest {
protected:
    WanDeleteTest() { boot(); }
};
SL_BOTH_DOTS(WanDeleteTest);

TEST_P(WanDeleteTest, HandsTheDefaultRouteToTheLastWan)
{
    const Wan xWan = {"PPP", kEthernet, "7", "X_KORVEN_COM_DefaultGateway=true IPv6Enable=true"};
    run(xWan.add());
    db().store("Device.IP.Interface.2", {{"Status", "Up"}});

    const sim::Outcome xDelete = run(xWan.remove());
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sentIds(), ElementsAre(137, 87, 72, 137, 3, 81, 137, 56, 121, 112, 81));
    EXPECT_EQ(xDelete.aSent.at(6).aPayload["event"], "net_up");
    EXPECT_THAT(xDelete.sent(87), HasFields("old_connname=wan8 new_connname=wan2 new_wanstatus=Up"));
    EXPECT_EQ(gw.uci("wan2")["metric"], "0");
    EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "true");
}

TEST_P(WanDeleteTest, TheLastWanLeavesNoDefault)
{
    const sim::Outcome xDelete = run("web delete Device.IP.Interface.2");
    EXPECT_EQ(xDelete.nResult, 0);
    EXPECT_THAT(xDelete.sent(87), HasFields("old_connname=wan2 new_connname='' new_mappingobj=''"));
    EXPECT_EQ(gw.uciType("wan2"), "");
    EXPECT_FALSE(db().has("Device.X_KORVEN_COM_NwHardware.WANConnection.1"));
    EXPECT_FALSE(db().has("Device.Routing.Router.1.IPv4Forwarding.2"));
}

TEST_P(WanDeleteTest, TellsTheAutoWanService)
{
    run("notify 85 mode=PTM proto=DHCP");
    EXPECT_EQ(run("web delete Device.IP.Interface.8").sent(86), sim::fields("mode=PTM enable=0"));
}

TEST_P(WanDeleteTest, ThePrimaryLanStays)
{
    expectNoEffect(gw, "web\ndelete Device.IP.Interface.1\ndelete Device.Routing.Router.1.IPv4Forwarding.1",
                   -1);
}

TEST_P(WanDeleteTest, AVlanThatAnotherConnectionLiesOnKeepsBoth)
{
    const Wan xWan = {"PPP", kEthernet, "7"};
    run(xWan.add() + "store Device.IP.Interface.20 LowerLayers=Device.Ethernet.VLANTermination.1");
    expectNoEffect(gw, xWan.remove(), -1);
}

TEST_P(WanDeleteTest, AVlanDeviceThatAnotherTerminationNamesStays)
{
    const Wan xWan = {"PPP", kEthernet, "7"};
    run(xWan.add() + "store Device.Ethernet.VLANTermination.9 Name=eth1.7");
    EXPECT_EQ(run(xWan.remove()).nResult, 0);
    EXPECT_EQ(gw.uciType("wan8"), "");
    EXPECT_EQ(gw.uci("eth17")["ifname"], "eth1.7");
}

TEST_P(WanDeleteTest, AnAtmLinkInUseIsRefusedBeforeAnythingGoes)
{
    const Wan xWan = {"DHCP", "EoA"};
    run(xWan.add());
    EXPECT_EQ(expectNoEffect(gw, "web delete Device.ATM.Link.w", -247).xRefusal->sPath, "Device.ATM.Link.1.");

    run("store Device.Bridging.Bridge.1.Port.9 LowerLayers=Device.ATM.Link.1");
    expectNoEffect(gw, xWan.remove(), -247);

    // A port of another bridge does not count.
    run("forget Device.Bridging.Bridge.1.Port.9\nstore Device.Bridging.Bridge.2.Port.1 LowerLayers=Device.ATM.Link.1.");
    EXPECT_THAT(run(xWan.remove()).asCommands, testing::Contains("/usr/sbin/br2684ctl -k 0"));
}

} // namespace
