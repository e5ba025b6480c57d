#include "common/log.h"

#include <syslog.h>

#include "common/commands.h"
#include "support/gateway_test.h"

namespace {

using testing::ElementsAre;

class LogTest : public GatewayTest {};

void logAtEverySeverity()
{
    SL_LOG_AT("fn", 57, CRITICAL, "c");
    SL_LOG_AT("fn", 57, ERROR, "e");
    SL_LOG_AT("fn", 57, INFO, "i");
    SL_LOG_AT("fn", 57, DEBUG, "d%d\n", 1);
}

TEST_F(LogTest, TheSettingChoosesSeveritiesAndOutputs)
{
    const struct {
        uint32_t unSetting;
        std::vector<int> anPriorities;
        int nConsoleLines;
    } axCases[] = {
        {13, {}, 0},           {23, {2}, 1}, {33, {2, 3}, 2}, {51, {2, 3}, 0}, {63, {2, 3, 6}, 3},
        {71, {2, 3, 6, 7}, 0}, {72, {}, 4},  {70, {}, 0},     {74, {}, 0},
    };
    for (const auto& xCase : axCases) {
        SCOPED_TRACE(xCase.unSetting);
        gw.setLogSetting(xCase.unSetting);
        gw.clearRecords();
        logAtEverySeverity();
        std::vector<int> anPriorities;
        for (const sim::LogLine& xLine : gw.machine().aSyslog)
            anPriorities.push_back(xLine.nPriority);
        EXPECT_EQ(anPriorities, xCase.anPriorities);
        EXPECT_EQ(std::ranges::count(gw.machine().sConsole, '{'), xCase.nConsoleLines);
    }
}

TEST_F(LogTest, ConsoleLinesCarryColourLocalTimeAndSeverity)
{
    tm xLocal = {};
    xLocal.tm_year = 2024 - 1900;
    xLocal.tm_mon = 1;
    xLocal.tm_mday = 3;
    xLocal.tm_hour = 16;
    xLocal.tm_min = 5;
    xLocal.tm_sec = 9;
    xLocal.tm_isdst = -1;
    gw.machine().nNow = mktime(&xLocal);
    gw.setLogSetting(73);
    logAtEverySeverity();
    EXPECT_EQ(gw.machine().sConsole, "\033[31m<03-02-2024 16:05:09> [CRITICAL] vandrel{fn, 57}:c\033[0m"
                                     "\033[38;5;214m<03-02-2024 16:05:09> [ERROR] vandrel{fn, 57}:e\033[0m"
                                     "\033[0m<03-02-2024 16:05:09> [INFO] vandrel{fn, 57}:i\033[0m"
                                     "\033[0m<03-02-2024 16:05:09> [DEBUG] vandrel{fn, 57}:d1\n\033[0m");
    EXPECT_EQ(gw.log().back(), "vandrel{fn, 57}:d1\n");
}

TEST_F(LogTest, ALongMessageIsPrintedWholeAndNeverTakenForAFormat)
{
    gw.setLogSetting(32);
    const std::string sLong = std::string(3000, 'x') + "%s%n";
    SL_LOG(ERROR, "%s", sLong.c_str());
    EXPECT_THAT(gw.machine().sConsole, testing::EndsWith(":" + sLong + "\033[0m"));
}

TEST_F(LogTest, ASilentMessageDoesNotEvaluateItsArguments)
{
    gw.setLogSetting(61);
    int nEvaluated = 0;
    SL_LOG(DEBUG, "%d", ++nEvaluated);
    EXPECT_EQ(nEvaluated, 0);
}

TEST_F(LogTest, AHelperLogsUnderItsCallersNameAndLine)
{
    gw.platform().aExitStatuses["true"] = sim::kNotStarted;
    const std::string sLine = std::to_string(__LINE__ + 1);
    runCommand("true");
    EXPECT_THAT(gw.log(LOG_ERR), ElementsAre("vandrel{TestBody, " + sLine + "}:Spwaning Error :[true]"));
}

} // namespace
