#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

using namespace testing;

namespace {

constexpr const char* kRipd = "/etc/quagga/ripd.conf";
constexpr const char* kZebra = "/etc/quagga/zebra.conf";
constexpr const char* kInterval = "/etc/quagga/ripd.reportinginterval";
constexpr const char* kStop = "/etc/init.d/quagga stop";
constexpr const char* kStart = "/etc/init.d/quagga start";
constexpr const char* kEverything = "Enable=true X_TAVIK_ReportingInterval=45 X_TAVIK_Neighbor=203.0.113.9 "
                                    "X_TAVIK_AuthEnable=true X_TAVIK_KeyId=7 X_TAVIK_KeyString=open-sesame";

// The files carry the local time, so the tests fix the zone: two hours east.
class Zone {
public:
    Zone()
    {
        if (const char* psZone = std::getenv("TZ"))
            m_sEarlier = psZone;
        setenv("TZ", "EET-2", 1);
        tzset();
    }
    ~Zone()
    {
        m_sEarlier ? setenv("TZ", m_sEarlier->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_sEarlier;
};

class RipTest : public BothDotsTest {
protected:
    RipTest() { gw.machine().nNow = 1'000'000'000; }

    sim::Outcome set(const std::string& sValues) { return run("web set Device.Routing.RIP " + sValues); }

    std::vector<std::string> ripdLines(std::string_view sStart) const
    {
        std::vector<std::string> asLines = gw.files().lines(kRipd);
        std::erase_if(asLines, [&](const std::string& sLine) { return !sLine.starts_with(sStart); });
        return asLines;
    }

    Zone xZone;
};
SL_BOTH_DOTS(RipTest);

TEST_P(RipTest, WritesTheThreeFilesAndRestartsTheDaemons)
{
    boot();
    run("route 192.168.1.0 255.255.255.0 br-lan");
    const sim::Outcome xSet = set(kEverything);

    EXPECT_EQ(xSet.nResult, 0);
    EXPECT_THAT(xSet.asCommands, ElementsAre("route -n", kStop, kStart));
    EXPECT_EQ(gw.files().read(kRipd), R"(!
! RIP configuration saved from Network Service Library in KESTRO
! 2001-09-09T03:46:40Z
!
router rip
 version 2
 network br-lan
 network eth1
 route 192.168.1.0/24
 neighbor 203.0.113.9
!
interface br-lan
 ip rip receive version 2
 ip rip send version 2
 ip rip authentication key-chain dini
 ip rip authentication mode md5
!
interface eth1
 ip rip receive version 2
 ip rip send version 2
 ip rip authentication key-chain dini
 ip rip authentication mode md5
!
key chain dini
 key 7
  key-string open-sesame
!
)");
    std::string sZebra = "!\n! Zebra configuration saved from Network Service Library in KESTRO\n"
                         "! 2001-09-09T03:46:40Z\n!\ninterface lo\n!\n";
    for (const std::string sIfname : {"br-lan", "eth0_1", "eth0_2", "eth0_3", "eth0_4", "eth1", "eth1"})
        sZebra += "interface " + sIfname + "\n ipv6 nd suppress-ra\n!\n";
    EXPECT_EQ(gw.files().read(kZebra), sZebra);
    EXPECT_EQ(gw.files().read(kInterval), "45\n");
    EXPECT_FALSE(gw.logged("open-sesame"));
}

TEST_P(RipTest, StartsFromTheStoredSettingsAndKeepsThoseThatAChangeLeavesOut)
{
    run(std::string("store Device.Routing.RIP ") + kEverything);
    gw.machine().nNow = 61;
    EXPECT_THAT(gw.init().asCommands, Contains(kStart));
    EXPECT_THAT(ripdLines("! 19"),
                ElementsAre("! 1970-01-01T02:01:01Z : The system current time is NOT synchronized yet."));

    EXPECT_THAT(set("X_TAVIK_AuthEnable=0").asCommands, Contains(kStart));
    EXPECT_THAT(gw.files().read(kRipd),
                EndsWith(" neighbor 203.0.113.9\n"
                         "!\ninterface br-lan\n ip rip receive version 2\n ip rip send version 2\n"
                         "!\ninterface eth1\n ip rip receive version 2\n ip rip send version 2\n!\n"));
    EXPECT_THAT(gw.uninit().asCommands, Not(Contains(kStop)));
}

TEST_P(RipTest, RunsUnlessItIsSwitchedOffOrTheDefaultWanIsBridged)
{
    boot();
    for (const std::string sOn : {"1", "''", "no", "00", "false Enable=true"})
        EXPECT_THAT(set("Enable=" + sOn).asCommands, ElementsAre("route -n", kStop, kStart)) << sOn;
    for (const std::string sOff : {"0", "FALSE"})
        EXPECT_THAT(set("Enable=" + sOff).asCommands, ElementsAre("route -n", kStop)) << sOff;

    run("store Device.IP.Interface.2.IPv4Address.1 X_KORVEN_COM_Description='ETH WAN, Proto: Bridged'");
    const sim::Outcome xBridged = set("Enable=true");
    EXPECT_EQ(xBridged.nResult, 0);
    EXPECT_THAT(xBridged.asCommands, ElementsAre("route -n", kStop));
}

TEST_P(RipTest, AdvertisesOnlyTheLansRoutesWithWholeOctetMasks)
{
    boot();
    run(R"(
        route 172.16.0.0 255.255.0.0 br-lan
        route 203.0.113.0 255.255.255.0 eth1
        route 10.0.0.0 255.0.0.0 br-lan
        route 239.0.0.0 255.0.0.0 br-lan
        route 192.168.2.0 255.255.255.0 br-lan2
        route 192.168.3.0 255.255.255.128 br-lan
        route 192.168.4.4 255.255.255.255 br-lan
    )");
    gw.machine().sRoutingTable += "192.168.5.0 0.0.0.0 255.255.255.0 br-lan\n";
    gw.clearRecords();
    set("Enable=true");
    EXPECT_THAT(ripdLines(" route "),
                ElementsAre(" route 172.16.0.0/16", " route 10.0.0.0/8", " route 192.168.4.4/32"));
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("invalid netmask, skip.\n"));

    gw.platform().aExitStatuses["route -n"] = sim::kNotStarted;
    EXPECT_EQ(set("Enable=true").nResult, 0);
    EXPECT_THAT(ripdLines(" route "), IsEmpty());
    EXPECT_THAT(takeMessages(gw, LOG_CRIT), ElementsAre("popen is failed to get routing table.\n"));
}

TEST_P(RipTest, LeavesOutAnEmptyNeighbourAndCutsLongLines)
{
    boot();
    for (const std::string sNone : {"''", "1.2", "0.0.0.0", "0.0.0.0/0"}) {
        EXPECT_EQ(set("X_TAVIK_Neighbor=" + sNone).nResult, 0);
        EXPECT_THAT(ripdLines(" neighbor"), IsEmpty()) << sNone;
    }
    set("X_TAVIK_AuthEnable=1 X_TAVIK_KeyString=" + std::string(127, 'k'));
    EXPECT_THAT(ripdLines("  key-string k"), ElementsAre(SizeIs(127)));
}

TEST_P(RipTest, TouchesNothingWhenItRefuses)
{
    boot();
    const auto aBefore = gw.files().snapshot();
    const auto fnRefused = [&](const std::string& sMore, int nResult) {
        SCOPED_TRACE(sMore);
        const sim::Outcome xSet = set(kEverything + sMore);
        EXPECT_EQ(xSet.nResult, nResult);
        EXPECT_THAT(xSet.asCommands, IsEmpty());
        EXPECT_EQ(gw.files().snapshot(), aBefore);
    };
    fnRefused("\nadd Device.DHCPv4.Client Enable=true", -2);
    fnRefused("\ndelete Device.DHCPv4.Client.1", -2);
    for (const std::string sName : {"ReportingInterval", "Neighbor", "KeyId", "KeyString"})
        fnRefused(" X_TAVIK_" + sName + R"(="1234\nredistribute kernel")", -1);
    run(R"(store Device.IP.Interface.2 Name="eth1\n!")");
    fnRefused("", -1);

    run("store Device.IP.Interface.2 Name=eth1 X_KORVEN_COM_DefaultGateway=false");
    fnRefused("", -1);
    EXPECT_EQ(gw.init().nResult, -1) << "without a default gateway";
}

TEST_P(RipTest, TouchesNothingWhenItsSettingsOrInterfacesCannotBeRead)
{
    set(kEverything);
    const std::string sBefore = gw.files().read(kRipd);

    // The stored settings, the interfaces with the default gateway, and the LAN's name.
    for (size_t unRead = 1; unRead <= 3; ++unRead) {
        SCOPED_TRACE("read " + std::to_string(unRead));
        gw.platform().xReads.failAt(unRead);
        const sim::Outcome xChange = set("Enable=true");
        gw.platform().xReads.failAt(0);
        EXPECT_EQ(xChange.nResult, -1);
        EXPECT_THAT(xChange.asCommands, IsEmpty());
        EXPECT_EQ(gw.files().read(kRipd), sBefore);
    }
}

TEST_P(RipTest, LeavesTheDaemonsAloneWhenAnyFileCannotBeWritten)
{
    boot();
    for (const char* psFile : {kRipd, kZebra, kInterval}) {
        SCOPED_TRACE(psFile);
        gw.files().remove(psFile);
        gw.files().makeDirectory(psFile);
        const sim::Outcome xSet = set("Enable=true");
        EXPECT_EQ(xSet.nResult, -1);
        EXPECT_THAT(xSet.asCommands, Not(Contains(HasSubstr("quagga"))));
        EXPECT_THAT(takeMessages(gw, LOG_ERR), Contains(HasSubstr(psFile)));
        gw.files().remove(psFile);
    }
}

TEST_P(RipTest, FailsWithTheInitScript)
{
    boot();
    gw.platform().aExitStatuses = {{kStop, 127}, {kStart, 128}};
    EXPECT_EQ(set("Enable=true").nResult, -1);
    EXPECT_TRUE(gw.logged("Error[-1]:tavik_quagga_start() is FAILED\n\n"));

    gw.platform().aExitStatuses = {{kStop, sim::kNotStarted}};
    const sim::Outcome xSet = set("Enable=true");
    EXPECT_EQ(xSet.nResult, -1);
    EXPECT_THAT(xSet.asCommands, ElementsAre("route -n", kStop));
}

TEST_P(RipTest, CreatesTheKeysFileClosedAndRewritesAnInstalledOneInPlace)
{
    boot();
    EXPECT_EQ(gw.files().mode(kRipd), 0600U);

    // A second name for the same file shows whether it was replaced, and so whether its owner stays.
    const std::string sReal = gw.files().real(kRipd);
    ASSERT_EQ(chmod(sReal.c_str(), 0640), 0);
    ASSERT_EQ(link(sReal.c_str(), gw.files().real("/tmp/installed").c_str()), 0);
    set(kEverything);
    EXPECT_EQ(gw.files().mode(kRipd), 0640U);
    EXPECT_THAT(gw.files().read("/tmp/installed"), HasSubstr("open-sesame"));
}

class RipParserTest : public GatewayTest {
protected:
    // The exit status of FRR's dry run, which needs no daemon. It gets a configuration directory of its own,
    // as only root can read the installed one.
    int check(const char* psFile) const
    {
        gw.files().write("/tmp/frr/vtysh.conf", "");
        const std::string sCommand = "vtysh --config_dir '" + gw.files().real("/tmp/frr") + "' -C -f '" +
                                     gw.files().real(psFile) + "'";
        const int nStatus = std::system(sCommand.c_str());
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
};

TEST_F(RipParserTest, ARoutingSuiteAcceptsTheFiles)
{
    if (std::system("command -v vtysh >/dev/null") != 0) {
        ASSERT_EQ(std::getenv("CI"), nullptr) << "CI must have vtysh, from the package frr";
        GTEST_SKIP() << "vtysh, from the package frr, is not installed";
    }
    boot();
    ASSERT_THAT(gw.files().read(kRipd), HasSubstr("router rip"));
    EXPECT_EQ(check(kRipd), 0) << "as it leaves the factory";

    run("route 10.20.0.0 255.255.0.0 br-lan");
    ASSERT_EQ(run(std::string("web set Device.Routing.RIP ") + kEverything).nResult, 0);
    EXPECT_EQ(check(kRipd), 0);
    EXPECT_EQ(check(kZebra), 0);

    std::string sBroken = gw.files().read(kRipd);
    gw.files().write(kRipd, sBroken.replace(sBroken.find("mode md5"), 8, "mode md6"));
    EXPECT_GT(check(kRipd), 0) << "a broken file must be rejected";
}

} // namespace
