#include <syslog.h>

#include "support/gateway_test.h"

void GatewayTest::TearDown()
{
    EXPECT_EQ(gw.platform().xHeap.liveBlocks(), 0U) << "the library leaked a list";
    EXPECT_THAT(gw.takeReplyErrors(), testing::IsEmpty()) << "the host could not store a reply";
    if (!HasFailure())
        return;
    for (const std::string& sLine : gw.log(LOG_ERR))
        std::cout << "  log: " << sLine << (sLine.ends_with('\n') ? "" : "\n");
}

void GatewayTest::loadFactory(bool bDefaults)
{
    db() = sim::Database(bDefaults);
    db().load(sim::factoryDatabase());
}

void GatewayTest::inBothHosts(const std::function<void()>& fnTest)
{
    for (const bool bDefaults : {true, false}) {
        SCOPED_TRACE(bDefaults ? "in a host with defaults" : "in a host without defaults");
        loadFactory(bDefaults);
        gw.restart();
        fnTest();
    }
}
