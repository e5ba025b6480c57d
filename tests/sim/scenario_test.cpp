// The scenario language, its report, and the examples.
#include <sstream>

#include "host/errors.h"
#include "host/rings.h"
#include "scenario/report.h"
#include "support/gateway_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using ScenarioTest = GatewayTest;

TEST_F(ScenarioTest, ValuesMayBeQuotedAndContinued)
{
    // The raw string passes backslashes on untouched, so the parser decides what they mean. Double
    // quotes turn \n into a line break and single quotes keep both characters. A # inside a word
    // is no comment, and the apostrophe within the comment opens no quote.
    const auto aStatements = sim::parseScenario(R"(
        notify 69 a="x y" b='it"s \n' # a comment, isn't it
            c="one\ntwo" d= e=f=#g)");
    // The second line has just values, so it continues the statement instead of starting another.
    ASSERT_EQ(aStatements.size(), 1U);
    // A name ends at the first equals sign: e=f=#g gives e the value f=#g, and d= gives an empty
    // value.
    EXPECT_EQ(aStatements[0].xHead.aValues,
              sim::Fields({{"a", "x y"}, {"b", "it\"s \\n"}, {"c", "one\ntwo"}, {"d", ""}, {"e", "f=#g"}}));
}

TEST_F(ScenarioTest, ABadLineIsNamedWithItsReasonAndChangesNothing)
{
    const std::pair<std::string, const char*> aCases[] = {
        {"# comment\n\njump", "my:3: unknown command \"jump\""},
        {"get", "my:1: too few arguments"},
        {"init now", "my:1: too many arguments"},
        {"init\n  a=b", "my:2: init takes no values"},
        {"notify 69 a='b", "my:1: a quote is not closed"},
        {"notify 69 password=two words", "my:1: expected NAME=VALUE"},
        {"notify WAN_SIDEWAYS", "my:1: unknown notification"},
        {"notify 69 a=" + std::string(128, 'x'), "my:1: a is too long"},
        {"tick -1", "my:1: \"-1\" is not a number"},
        {"set Device.IP IPv6Enable=true", "my:1: set must follow web, host or server"},
        {"web\n add Device.IP.Interface\n set Device.IP Colour=red",
         "my:3: Device.IP has no parameter Colour"},
        {"web\n add Device.IP.Interface\n delete Device.PPP.Interface.1",
         "no such object: Device.PPP.Interface.1"},
        {"write /../outside", "my:1: \"/../outside\" is not an absolute path"},
    };
    const std::string sBefore = db().dump();
    for (const auto& xCase : aCases) {
        EXPECT_THAT([&] { sim::play(gw, xCase.first, "my"); },
                    testing::ThrowsMessage<sim::Error>(HasSubstr(xCase.second)));
    }
    // The valid adds in some of the cases must not have left an instance behind.
    EXPECT_EQ(db().dump(), sBefore);
}

TEST_F(ScenarioTest, TheReportMasksSecretsWhereverTheyShow)
{
    // Each hidden value contains the word secret, so one search of the report covers them all. The
    // password is stored twice because a change could show the old value as well as the new one.
    const auto aStatements = sim::parseScenario(R"(
        store Device.PPP.Interface.1 Username=alice Password=secret1
        store Device.PPP.Interface.1 Password=secret2
        store Device.Cellular.Interface.1.USIM PIN=secret3
        store Device.Routing.RIP X_TAVIK_KeyString=secret4
        notify 15 password=secret5
        write /etc/quagga/ripd.conf " key 1" "  key-string secret6 secret7"
        write /etc/config/network "config interface wan" "option password secret8" "option pincode secret9")");
    std::ostringstream xReport;
    EXPECT_TRUE(sim::playAndReport(gw, aStatements, xReport));
    EXPECT_THAT(xReport.str(), Not(HasSubstr("secret")));
    // Names and harmless values stay readable. After key-string the rest of the line is masked,
    // both words of it.
    for (const char* psShown :
         {"Username=alice Password=****", "key-string ****", "+ interface wan password=****"})
        EXPECT_THAT(xReport.str(), HasSubstr(psShown));
}

TEST_F(ScenarioTest, TheReportOwnsUpToAReplyThatCannotBeStored)
{
    // The reply sets a value in an interface that does not exist. The entry sets no result itself,
    // so what the report has to admit is the reply that could not be stored.
    gw.setEntry([](xSlHostCtx*, xSlRequest* pxRequest) {
        pxRequest->pxObjList = sim::toList(sim::records("set Device.IP.Interface.9 Enable=true"));
    });
    std::ostringstream xReport;
    EXPECT_FALSE(sim::playAndReport(gw, sim::parseScenario("init"), xReport));
    EXPECT_THAT(xReport.str(), HasSubstr("no such object: Device.IP.Interface.9"));
}

// One example scenario, with the failures it must produce and one value to check when it has
// ended.
struct Example {
    const char* psName;
    // The results that are not 0, in their order.
    std::vector<int> anFailures;
    const char* psParam;
    const char* psFinalValue;
};

// An empty list means that no request may fail. In pppoe_vlan one result of -253 is part of the
// expected course.
const Example kExamples[] = {
    {"boot", {}, "Device.IP.Interface.2.Status", "Down"},
    {"pppoe_vlan", {-253}, "Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway", "true"},
    {"conflict", {}, "Device.X_TAVIK_WanLanConflict.OriginalLanIP", "0.0.0.0"},
    {"multiwan",
     {},
     "Device.IP.Interface.8.IPv4Address.1.X_KORVEN_COM_Description",
     "PTM WAN, Proto: DHCP [MWAN1:member2]"},
    {"routing_led", {}, "Device.X_TAVIK_LedStatus.LedStatus", "1"},
};

class ExampleTest : public BothDotsTableTest<Example> {};
SL_BOTH_DOTS_TABLE(ExampleTest, kExamples);

TEST_P(ExampleTest, EndsAsItsCommentsSay)
{
    const std::string sFile = std::string(SL_SOURCE_DIR "/examples/") + row().psName + ".scenario";
    std::vector<int> anFailures;
    // Statements are played one by one, and a statement can give several outcomes. Their failures
    // are gathered into one list in the order they happened.
    for (const sim::Statement& xStatement : sim::parseScenario(sim::readTextFile(sFile), sFile)) {
        for (const sim::Outcome& xOutcome : sim::play(gw, xStatement)) {
            if (xOutcome.nResult != 0)
                anFailures.push_back(xOutcome.nResult);
        }
    }
    // Comparing whole lists catches an expected failure that is missing as well as one too many.
    EXPECT_EQ(anFailures, row().anFailures);
    // Read after the last statement, so it shows the final state and not a passing one.
    EXPECT_EQ(value(row().psParam), row().psFinalValue);
}

} // namespace
