#include "common/alias.h"

#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

constexpr const char* kCounter = "/opt/korven/etc/tavik_AliasCnt";

class AliasCounterTest : public GatewayTest {};

std::string recordOf(int nNumber)
{
    std::string sRecord = std::to_string(nNumber);
    sRecord.resize(128);
    return sRecord;
}

TEST_F(AliasCounterTest, StartsAtZeroAndCountsOnFromTwoAcrossRestarts)
{
    EXPECT_EQ(sl_getRandNum(), 0);
    EXPECT_EQ(gw.files().read(kCounter), "1");
    EXPECT_EQ(sl_getRandNum(), 2);
    gw.restart();
    EXPECT_EQ(sl_getRandNum(), 3);
}

TEST_F(AliasCounterTest, ReadsAnyBaseAndWraps)
{
    // -1 counts as 4294967295, which is 42950 * 99999 + 10245.
    const std::pair<const char*, int> aCases[] = {{"99998", 99999}, {"99999", 1}, {"0x10", 17},
                                                  {"010", 9},       {"junk", 1},  {"-1", 10246}};
    for (const auto& [psStored, nNext] : aCases) {
        gw.files().write(kCounter, psStored);
        EXPECT_EQ(sl_getRandNum(), nNext) << psStored;
        EXPECT_EQ(gw.files().read(kCounter), recordOf(nNext));
    }
}

TEST_F(AliasCounterTest, StaysInRangeWithADamagedFileOrNoDirectory)
{
    const auto xInRange = testing::AllOf(testing::Ge(1), testing::Le(99999));
    gw.files().write(kCounter, std::string(500, '9'));
    EXPECT_THAT(sl_getRandNum(), xInRange);

    gw.files().write(kCounter, "");
    const int nNumber = sl_getRandNum();
    EXPECT_THAT(nNumber, xInRange);
    EXPECT_EQ(gw.files().read(kCounter), recordOf(nNumber));
    EXPECT_THAT(takeMessages(gw, LOG_ERR), testing::ElementsAre("read failed\n"));

    gw.files().remove("/opt/korven/etc");
    EXPECT_THAT(sl_getRandNum(), xInRange);
    EXPECT_EQ(gw.machine().sConsole,
              "@@@@   /opt/korven/etc Directory Not Present, Please create it else Add object may fail \n");
}

} // namespace
