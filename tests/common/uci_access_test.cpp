/*
 * Checks reading, changing and committing UCI configuration through the libucihelper functions and
 * through UciSection. A change is staged first and reaches the files in /etc/config only with a
 * commit, so the tests contrast UciSection::get(), which sees staged values, with gw.uci(), which
 * shows committed ones. Kinds of failure are told apart by negative results and by messages at
 * LOG_ERR.
 */
#include "common/uci_access.h"

#include <syslog.h>

#include "common/uci_section.h"
#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Two packages are set up, network and system, so that a commit of one can be told from a commit
// of all.
class UciAccessTest : public GatewayTest {
protected:
    UciAccessTest()
    {
        gw.files().write("/etc/config/network", "config interface 'wan2'\n"
                                                "\toption proto 'dhcp'\n"
                                                "\tlist dns '192.0.2.1'\n"
                                                "\tlist dns '192.0.2.2'\n");
        gw.files().write("/etc/config/system", "config system 'main'\n");
    }

    // Searches the committed file itself, so a value that is only staged is not found.
    bool systemHas(const char* psText) const
    {
        return gw.files().read("/etc/config/system").find(psText) != std::string::npos;
    }
};

TEST_F(UciAccessTest, AChangeIsPendingUntilItsPackageIsCommitted)
{
    EXPECT_EQ(libucihelper_UCISet("network.wan2.proto=static"), 0);
    EXPECT_EQ(libucihelper_UCISet("system.main.hostname=gateway"), 0);
    EXPECT_EQ(UciSection("wan2").get("proto"), "static");
    EXPECT_EQ(gw.uci("wan2")["proto"], "dhcp");

    EXPECT_EQ(libucihelper_UCICommit("network"), 0);
    EXPECT_EQ(gw.uci("wan2")["proto"], "static");
    EXPECT_FALSE(systemHas("gateway"));
}

TEST_F(UciAccessTest, NoNameOrOneThatBeginsWithAllCommitsEveryPackage)
{
    int nRound = 0;
    // Three letters in either case are enough to mean all packages, which is why ALLpackages
    // commits system too.
    for (const char* psName : {static_cast<const char*>(nullptr), "", "all", "ALLpackages"}) {
        // A new value in each round proves that this commit wrote it and not an earlier one.
        const std::string sMark = "round" + std::to_string(++nRound);
        libucihelper_UCISet(("system.main.hostname=" + sMark).c_str());
        EXPECT_EQ(libucihelper_UCICommit(psName), 0);
        EXPECT_TRUE(systemHas(sMark.c_str())) << sMark;
    }
}

TEST_F(UciAccessTest, ACommitOfAllPackagesStandsOrFallsWithNetwork)
{
    const char* psBroken = "config interface 'unclosed\n";
    gw.files().write("/etc/config/dhcp", psBroken);
    // A dhcp file that does not parse does not make the commit of all packages fail.
    EXPECT_EQ(libucihelper_UCICommit(), 0);

    gw.files().write("/etc/config/network", psBroken);
    libucihelper_UCISet("system.main.hostname=gateway");
    EXPECT_EQ(libucihelper_UCICommit(), -1);
    // A broken network file turns the result into -1 but does not hold back the other packages.
    EXPECT_TRUE(systemHas("gateway"));
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("UCI Commit failed\n"));

    gw.files().remove("/etc/config/network");
    EXPECT_EQ(libucihelper_UCICommit(), -1);
    EXPECT_EQ(libucihelper_UCICommit("network"), -22);

    // Drops the messages of the two failed commits above, so that the last check sees only those
    // caused by the missing directory.
    gw.clearRecords();
    gw.files().remove("/etc/config");
    EXPECT_EQ(libucihelper_UCICommit(), -1);
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("UCI not in order.\n", "UCI Commit failed\n"));
}

TEST_F(UciAccessTest, SemicolonsAreDroppedWithALineForEach)
{
    EXPECT_EQ(libucihelper_UCISet("network.wan2.ac=a;b;"), 0);
    EXPECT_EQ(UciSection("wan2").get("ac"), "ab");
    EXPECT_EQ(takeMessages(gw, LOG_ERR),
              std::vector<std::string>(2, "Ignoring invalid character (;) in uci config\n"));
}

TEST_F(UciAccessTest, AnOverlongExpressionIsCutAt1023Characters)
{
    // The limit counts the whole expression: the 16 characters of "network.wan2.ac=" leave 1007
    // for the value.
    const std::string sOption = "network.wan2.ac=";
    EXPECT_EQ(libucihelper_UCISet((sOption + std::string(5000, 'x')).c_str()), 0);
    libucihelper_UCICommit();
    EXPECT_EQ(gw.uci("wan2")["ac"].size(), 1023 - sOption.size());
}

TEST_F(UciAccessTest, AGetGivesTypesAndSingleValuesThatFit)
{
    // The capacity includes the terminating null, so "dhcp" needs 5. A list is refused because it
    // has no single value.
    const struct {
        const char* psExpression;
        size_t unCapacity;
        int nResult;
        const char* psValue;
    } axCases[] = {
        {"network.wan2", 16, 0, "interface"},    {"network.wan2.proto", 5, 0, "dhcp"},
        {"network.wan2.proto", 4, -1, "as was"}, {"network.wan2.dns", 16, -1, "as was"},
        {"network.wan2.mtu", 16, -1, "as was"},  {"network", 16, -1, "as was"},
        {"absent.a", 16, -22, "as was"},         {"", 16, -22, "as was"},
    };
    for (const auto& xCase : axCases) {
        // The preset text shows that a failed get leaves the caller's buffer alone.
        char sValue[16] = "as was";
        EXPECT_EQ(libucihelper_UCIGet(xCase.psExpression, xCase.unCapacity, sValue), xCase.nResult)
            << xCase.psExpression;
        EXPECT_STREQ(sValue, xCase.psValue);
    }
}

TEST_F(UciAccessTest, ADeleteTakesAListIndexAnOptionOrASection)
{
    // What follows the equals sign is a list index: 0 removes the first of the two servers, while
    // a word is refused.
    EXPECT_EQ(libucihelper_UCIDelete("network.wan2.dns=first"), -22);
    EXPECT_EQ(libucihelper_UCIDelete("network.wan2.dns=0"), 0);
    EXPECT_EQ(libucihelper_UCIDelete("network.wan2.proto"), 0);
    libucihelper_UCICommit();
    EXPECT_EQ(gw.uci("wan2"), sim::fields("dns=192.0.2.2"));

    EXPECT_EQ(libucihelper_UCIDelete("network.absent"), -1);
    // No commit follows here, unlike after the deletes above, so deleteSection() must complete the
    // removal itself.
    EXPECT_EQ(deleteSection("wan2"), 0);
    EXPECT_THAT(gw.uciNames(), IsEmpty());
}

TEST_F(UciAccessTest, EachKindOfFailureHasItsCode)
{
    // -22 and -12 are the negated Linux values of EINVAL and ENOMEM. -1 is the result for a
    // section that is not found.
    EXPECT_EQ(libucihelper_UCISet(nullptr), -22);
    EXPECT_EQ(libucihelper_UCISet("network.br-lan=interface"), -22);
    EXPECT_EQ(libucihelper_UCISet("network.absent.proto=dhcp"), -1);
    gw.machine().bUciAvailable = false;
    EXPECT_EQ(libucihelper_UCIDelete("network.wan2"), -12);
    EXPECT_EQ(libucihelper_UCICommit(), -12);
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("Improper argument\n", "Lookup failed\n", "ENOMEM\n",
                                                       "ENOMEM\n", "UCI Commit failed\n"));
}

TEST_F(UciAccessTest, AnImproperSectionNameTouchesNothing)
{
    const sim::Fields aBefore = gw.uci("wan2");
    // Pasted into an expression, such names would reach something else: "wan2.proto=none" would
    // set an option, "wan;2" would become wan2 once its semicolon is dropped, and "@interface[0]"
    // is the UCI way to pick a section by position.
    for (const char* psName :
         {"", "wan2.proto=none", "wan2.proto", "wan;2", "@interface[0]", "wan2 $(reboot)"}) {
        SCOPED_TRACE(psName);
        const UciSection xSection(psName);
        EXPECT_FALSE(xSection.exists());
        xSection.create("interface");
        xSection.set("mtu", "1400");
        xSection.addAddress("dns", "192.0.2.3");
        // The refused calls above give no result to check, so the improper name shows up in
        // commit().
        EXPECT_EQ(xSection.commit(), -22);
        EXPECT_EQ(deleteSection(psName), -22);
        EXPECT_THAT(gw.uciNames(), ElementsAre("wan2"));
        EXPECT_EQ(gw.uci("wan2"), aBefore);
    }
    EXPECT_THAT(gw.platform().asCommands, IsEmpty());
}

TEST_F(UciAccessTest, ImproperValuesAreLeftOut)
{
    const UciSection xSection("wan3");
    xSection.create("interface");
    // Written as it is, the line break would start an option line of its own in the file.
    xSection.set("ac", "a\noption proto none");
    xSection.set("service", " unset");
    // Five digits do not pass a limit of 5, whereas the four of the metric below are accepted.
    xSection.set("mtu", "12345", 5);
    xSection.setMetric("1234");
    xSection.addAddress("dns", "::1/64");
    xSection.addAddress("dns", "192.0.2.1 $(reboot)");
    // Leaving values out is not a failure: the section is committed with what remains.
    EXPECT_EQ(xSection.commit(), 0);
    EXPECT_EQ(gw.uci("wan3"), sim::fields("metric=1234"));
    EXPECT_EQ(gw.machine().sConsole, "Improper value of \"ac\"\nImproper value of \"mtu\"\n");
    EXPECT_THAT(gw.platform().asCommands, IsEmpty());
}

TEST_F(UciAccessTest, ASecretIsStoredButNeverShown)
{
    gw.setLogSetting(73);
    const UciSection xSection("wan2");
    xSection.setSecret("password", "hunter;2");
    xSection.setSecret("pincode", "hunter\n2");
    // The value must stay out of error messages too, so one write goes to a section that does not
    // exist.
    UciSection("absent").setSecret("password", "hunter2");
    xSection.commit();
    EXPECT_EQ(gw.uci("wan2")["password"], "hunter2");
    // The option's name may be logged, and finding it proves that logging was on when the value
    // was kept out.
    EXPECT_TRUE(gw.logged("network.wan2.password"));
    EXPECT_FALSE(gw.logged("hunter"));
}

} // namespace
