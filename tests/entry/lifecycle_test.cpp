#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

constexpr const char* kConfig = "/etc/config/network";
constexpr const char* kHardware = "Device.X_KORVEN_COM_NwHardware.";
constexpr const char* kStartNetifd = "procd start netifd";
constexpr const char* kLinkResolver = "ln -sf /tmp/resolv.conf.auto /etc/resolv.conf";

class LifecycleTest : public BothDotsTest {};
SL_BOTH_DOTS(LifecycleTest);

TEST_P(LifecycleTest, StartsNetifdOnTheLoopbackAndTheRoutesAndThenTheRest)
{
    gw.files().write(kConfig, "config interface 'stale'\n\toption proto 'dhcp'\n");
    db().store("Device.Routing.Router.1.IPv4Forwarding.4.",
               sim::fields("Enable=true StaticRoute=true DestIPAddress=10.1.0.0 DestSubnetMask=255.255.0.0 "
                           "GatewayIPAddress=192.168.1.9 Interface=Device.IP.Interface.1."));
    std::vector<std::string> asSectionsForNetifd;
    std::vector<std::string> asBeforeTimer;
    gw.platform().fnShell = [&](const std::string& sCommand) {
        if (sCommand == kStartNetifd)
            asSectionsForNetifd = gw.uciNames();
        if (!gw.platform().unTimerPeriod)
            asBeforeTimer.push_back(sCommand);
        return gw.machine().carryOut(sCommand);
    };

    const sim::Outcome xInit = gw.init();
    EXPECT_EQ(xInit.nResult, 0);
    EXPECT_THAT(asSectionsForNetifd, ElementsAre("loopback", "route4"));
    ASSERT_GE(asBeforeTimer.size(), 6U);
    EXPECT_THAT(
        std::vector(asBeforeTimer.begin(), asBeforeTimer.begin() + 4),
        ElementsAre("insmod /lib/modules/*/macvlan.ko",
                    R"(ps | grep "br2684ctld" | grep -v "grep" > /dev/null 2>&1 || /usr/sbin/br2684ctld &)",
                    "echo 1 > /proc/sys/net/ipv4/conf/all/arp_ignore &",
                    "echo clear_ipv4 > /proc/tavik_cmd &"));
    EXPECT_THAT(std::vector(asBeforeTimer.end() - 2, asBeforeTimer.end()),
                ElementsAre(kStartNetifd, kLinkResolver));
    EXPECT_THAT(xInit.asCommands.back(), testing::HasSubstr("quagga"));
    EXPECT_TRUE(gw.platform().unTimerPeriod);
    EXPECT_THAT(gw.uci("loopback"), HasFields("ifname=lo proto=static ipaddr=127.0.0.1"));
}

TEST_P(LifecycleTest, KeepsTheConfigurationFromOtherUsers)
{
    // Before any commit, which would replace the file.
    gw.machine().bUciAvailable = false;
    gw.init();
    EXPECT_EQ(gw.files().mode(kConfig), 0600U);

    gw.machine().bUciAvailable = true;
    boot();
    EXPECT_EQ(gw.files().mode(kConfig), 0600U);
}

TEST_P(LifecycleTest, TurnsMacvlanOffUnlessExactlyThatModuleIsLoaded)
{
    const std::pair<std::string, bool> aCases[] = {
        {"\nbr2684 7360 0\nmacvlan 12544 0 - Live\n", true},
        {"macvlan", true},
        {"macvlan_x 1 0\nmacvtap 2 1 macvlan\n", false},
        {std::string(127, 'x') + "macvlan 1 0\n", false},
        {"", false},
    };
    for (const auto& [sModules, bSupported] : aCases) {
        gw.files().write("/proc/modules", sModules);
        EXPECT_EQ(gw.init().replied(kHardware), sim::fields(bSupported ? "" : "MACVLANEnable=false"))
            << sModules;
    }

    gw.files().remove("/proc/modules");
    EXPECT_EQ(gw.init().replied(kHardware), sim::fields("MACVLANEnable=false"));
    EXPECT_THAT(takeMessages(gw, LOG_ERR), Contains("Error Opening /proc/modules"));
}

TEST_P(LifecycleTest, GoesOnWithoutAnOldFileItsCommandsOrALoopback)
{
    gw.files().remove(kConfig);
    db().remove("Device.IP.Interface.3.");
    gw.platform().aExitStatuses = {
        {"insmod", sim::kNotStarted}, {"arp_ignore", sim::kNotStarted}, {"clear_ipv4", 128}};

    const sim::Outcome xInit = gw.init();
    EXPECT_EQ(xInit.nResult, 0);
    EXPECT_THAT(xInit.asCommands, IsSupersetOf({kStartNetifd, kLinkResolver}));
    EXPECT_TRUE(gw.platform().unTimerPeriod);
    EXPECT_THAT(gw.log(LOG_ERR),
                Contains(testing::MatchesRegex(".*sl_network_init, [0-9]+.:Spwaning Error.*")));
    EXPECT_THAT(takeMessages(gw, LOG_ERR),
                IsSupersetOf({"Spwaning Error :[echo 1 > /proc/sys/net/ipv4/conf/all/arp_ignore &]",
                              "Command Failed :[Cmd:echo clear_ipv4 > /proc/tavik_cmd & Exit Status:128]",
                              "remove function is failed. But go on.\n",
                              "Connection lo not found in configuration\n"}));
}

TEST_P(LifecycleTest, StopsWithoutAReplyListOrAConfigurationFile)
{
    const auto fnExpectStop = [this](const char* psError) {
        const sim::Outcome xInit = gw.init();
        EXPECT_EQ(xInit.nResult, -1);
        EXPECT_THAT(xInit.asCommands, testing::Not(Contains(kStartNetifd)));
        EXPECT_THAT(takeMessages(gw, LOG_ERR), Contains(psError));
    };
    gw.platform().xAllocations.failAt(1);
    fnExpectStop("ZOBA_CREATE_OBJ() Failed");
    gw.files().remove("/etc/config");
    fnExpectStop("Unable to create file:/etc/config/network\n");
}

TEST_P(LifecycleTest, FailsWhenRipCannotBeSetUp)
{
    gw.platform().aExitStatuses["quagga"] = 128;
    EXPECT_EQ(gw.init().nResult, -1);
}

TEST_P(LifecycleTest, LeaksNothingWhicheverAllocationOrReadFails)
{
    for (sim::Fault* pxFault : {&gw.platform().xAllocations, &gw.platform().xReads}) {
        size_t unCall = 0;
        do {
            pxFault->failAt(++unCall);
            gw.init();
            gw.get("Device.IP.Interface.1.");
            gw.uninit();
            ASSERT_EQ(gw.platform().xHeap.liveBlocks(), 0U) << "call " << unCall;
        } while (pxFault->fired());
        pxFault->failAt(0);
        EXPECT_GT(unCall, 3U);
    }
}

TEST_P(LifecycleTest, ShutsDownByCancellingTheTimerAndNothingElse)
{
    boot();
    const std::string sConfig = gw.uciText();
    const sim::Outcome xUninit = gw.uninit();
    EXPECT_EQ(xUninit.nResult, 0);
    EXPECT_FALSE(gw.platform().unTimerPeriod);
    EXPECT_THAT(xUninit.aSent, IsEmpty());
    EXPECT_EQ(gw.uciText(), sConfig);

    gw.platform().bAcceptsTimers = false;
    EXPECT_EQ(gw.uninit().nResult, 0);
}

} // namespace
