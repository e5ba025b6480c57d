#include "common/commands.h"

#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

class CommandsTest : public GatewayTest {};

TEST_F(CommandsTest, OnlyAStatusFrom128OrNoneAtAllIsAFailure)
{
    const std::pair<int, std::vector<std::string>> aCases[] = {
        {0, {}},
        {127, {}},
        {128, {"Command Failed :[Cmd:ubus call network reload Exit Status:128]"}},
        {sim::kStatusUnwritten, {"Command Failed :[Cmd:ubus call network reload Exit Status:-1]"}},
        {sim::kNotStarted, {"Spwaning Error :[ubus call network reload]"}},
    };
    for (const auto& [nStatus, asErrors] : aCases) {
        gw.platform().aExitStatuses["ubus"] = nStatus;
        EXPECT_EQ(sl_reloadNetwork(), asErrors.empty() ? 0 : -1) << nStatus;
        EXPECT_EQ(takeMessages(gw, LOG_ERR), asErrors);
    }
}

TEST_F(CommandsTest, AnyTextBecomesOneShellWord)
{
    EXPECT_EQ(shellWord("UBR,aal5:max_pcr=1+2-3"), "UBR,aal5:max_pcr=1+2-3");
    EXPECT_EQ(shellWord(""), "''");
    EXPECT_EQ(shellWord("a'; $(reboot)"), R"('a'\''; $(reboot)')");

    const std::string sQuotes(Value::kMaxLength, '\'');
    const ShellWord sWord = shellWord(sQuotes.c_str());
    std::string_view sLine = sWord.c_str();
    EXPECT_THAT(sim::takeLine(sLine), testing::ElementsAre(sQuotes));
}

} // namespace
