/*
 * Checks events 123 and 124, which put one fixed route into the uci configuration and take it out
 * again, with a network reload after either, and ids that must be passed over without effect.
 */
#include "support/gateway_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kReload = "ubus call network reload";

class NotifyDispatchTest : public GatewayTest {
protected:
    void SetUp() override { boot(); }
};

TEST_F(NotifyDispatchTest, AddsAndRemovesTheFixedUpnpRoute)
{
    const std::string sBefore = gw.uciText();
    run("notify 123");
    const std::string sOnce = gw.uciText();

    // The route exists already and the event asks for another gateway. The text stays as it was
    // after the first event, so the route is neither doubled nor changed.
    const sim::Outcome xAdded = run("notify 123 gateway=10.0.0.1");
    EXPECT_EQ(xAdded.nResult, 0);
    EXPECT_THAT(xAdded.asCommands, ElementsAre(kReload));
    EXPECT_EQ(gw.uciText(), sOnce);
    EXPECT_EQ(gw.uciType("routeUPnP"), "route");
    EXPECT_THAT(gw.uci("routeUPnP"),
                HasFields("interface=lan target=239.255.255.0 netmask=255.255.255.0 gateway=192.168.1.1"));

    // The second pass removes a route that is already gone, which still succeeds and reloads.
    for (const char* psRoute : {"present", "absent"}) {
        const sim::Outcome xRemoved = run("notify 124");
        EXPECT_EQ(xRemoved.nResult, 0) << psRoute;
        EXPECT_THAT(xRemoved.asCommands, ElementsAre(kReload)) << psRoute;
        EXPECT_EQ(gw.uciText(), sBefore) << psRoute;
    }
}

TEST_F(NotifyDispatchTest, ReportsAFailedReloadOfTheUpnpRoute)
{
    gw.platform().aExitStatuses[kReload] = 255;
    EXPECT_EQ(run("notify 123").nResult, -1);
    EXPECT_EQ(run("notify 124").nResult, -1);
    EXPECT_TRUE(gw.logged("failed to reload network after route changes"));
}

TEST_F(NotifyDispatchTest, IgnoresOtherNotifications)
{
    gw.platform().xReads.failAt(0);
    for (const uint32_t unId : {0u, 15u, 71u, 200u}) {
        const sim::Outcome xIgnored = gw.notify(unId, sim::fields("conn_ifname=eth1 connname=wan2"));
        EXPECT_EQ(xIgnored.nResult, 0) << unId;
        EXPECT_THAT(xIgnored.aReply, IsEmpty()) << unId;
        EXPECT_THAT(xIgnored.asCommands, IsEmpty()) << unId;
    }
    // These ids must be turned away before a single platform read.
    EXPECT_EQ(gw.platform().xReads.count(), 0u);
}

} // namespace
