#include <array>
#include <syslog.h>

#include "extensions/led.h"
#include "support/gateway_test.h"
#include "support/log_messages.h"

using namespace testing;

namespace {

// Mode, colour, the times on and off, and the pattern's two parameters.
using Look = std::array<uint32_t, 6>;
constexpr Look kWhite = {1, 0xFFFFFF};
constexpr Look kAmber = {1, 0xFF6600};
constexpr Look kGreen = {1, 0x00FF00};
constexpr Look kRed = {1, 0xFF0000};
constexpr Look kRedBlink = {2, 0xFF0000, 200, 200};
constexpr Look kPulse = {3, 0xFFFFFF, 0, 0, 50, 20};
constexpr Look kFastPulse = {3, 0xFFFFFF, 0, 0, 25, 8};
constexpr Look kDark = {};

constexpr const char* kCounters = "/tmp/TavikLedTimeCnt";
const std::string kOnline =
    "store Device.IP.Interface.2 Status=Up X_KORVEN_COM_DefaultGateway=true\n"
    "store Device.IP.Interface.2.IPv4Address.1 IPAddress=1.2.3.4 X_KORVEN_COM_Description=WAN\n";

using Texts = std::vector<std::string>;

class LedTest : public BothDotsTest {
protected:
    void setWord(uint32_t unWord)
    {
        db().store("Device.X_TAVIK_LedStatus", {{"LedStatus", std::to_string(unWord)}});
        gw.platform().xLed.reset();
    }
    uint32_t word() const { return std::stoul(value("Device.X_TAVIK_LedStatus.LedStatus")); }

    sim::Outcome event(uint32_t unWord, const char* psEvent)
    {
        setWord(unWord);
        return gw.notify(NOTIFY_TAVIK_LED_SET, {{"event", psEvent}});
    }

    // Empty when the LED was not driven.
    std::optional<Look> look()
    {
        const auto& xLed = gw.platform().xLed;
        if (!xLed)
            return std::nullopt;
        return Look{xLed->unMode,  xLed->unColour,   xLed->unOnMs,
                    xLed->unOffMs, xLed->unPatternA, xLed->unPatternB};
    }

    static Texts events(const sim::Outcome& xOutcome)
    {
        Texts asEvents;
        for (const sim::Message& xMessage : xOutcome.aSent)
            asEvents.push_back(xMessage.unId == 137 ? xMessage.aPayload["event"] : "another notification");
        return asEvents;
    }
};
SL_BOTH_DOTS(LedTest);

TEST_P(LedTest, EachEventChangesItsBitsAndNoOthers)
{
    // Every bit but the two that freeze the word.
    constexpr uint32_t kAll = 0x7FCD;
    const struct {
        const char* psEvent;
        uint32_t unSets;
        uint32_t unClears;
    } kCases[] = {
        {"init", 0x1, 0},
        {"net_up", 0x1, 0},
        {"net_down", 0, 0},
        {"wps_start", 0x4, 0},
        {"wps_end", 0, 0x4},
        {"wps_timeout", 0, 0},
        {"wps_error", 0x4, 0},
        {"oper_start", 0x8, 0},
        {"oper_end", 0, 0x8},
        {"oper_timeout", 0, 0x8},
        {"upgrade", 0x10, 0x300},
        {"factory", 0x10, 0x300},
        {"reboot", 0x10, 0x300},
        {"off", 0x80, 0},
        {"on", 0, 0x80},
        {"overheat", 0x20, 0},
        {"tilt_start", 0x40, 0},
        {"tilt_end", 0, 0x40},
        {"key_factory", 0x100, 0},
        {"key_poweroff", 0x200, 0},
        {"temp_start", 0x400, 0},
        {"temp_end", 0, 0x400},
        {"wifi_on", 0, 0x5800},
        {"wifi_off", 0x800, 0x5000},
        {"wifi_ing", 0x4000, 0x1000},
        {"key_wifi_off", 0x1000, 0},
        {"dryrun_on", 0x2000, 0},
        {"dryrun_off", 0, 0x2000},
        // An event is known by its beginning.
        {"offline", 0x80, 0},
    };
    for (const auto& xCase : kCases) {
        for (const uint32_t unOld : {0U, kAll}) {
            EXPECT_EQ(event(unOld, xCase.psEvent).nResult, 0);
            EXPECT_EQ(word(), (unOld & ~xCase.unClears) | xCase.unSets) << xCase.psEvent << " on " << unOld;
        }
    }
}

TEST_P(LedTest, ShowsTheMostUrgentCondition)
{
    const struct {
        uint32_t unWord;
        const char* psEvent;
        Look aunLook;
    } kCases[] = {
        {0x44CD, "key_poweroff", kFastPulse},
        {0x0100, "overheat", kFastPulse},
        {0x1000, "upgrade", kFastPulse},
        {0x44CD, "overheat", kRedBlink},
        {0x40CD, "upgrade", kRed},
        {0x408D, "temp_start", kRed},
        {0x0281, "upgrade", kPulse},
        {0x0085, "wps_timeout", kFastPulse},
        {0x0081, "wps_error", kFastPulse},
        {0x000D, "wps_timeout", kPulse},
        {0x4005, "wps_error", kPulse},
        {0x0081, "oper_start", kPulse},
        {0x0081, "wps_start", kPulse},
        {0x0881, "net_up", kDark},
        {0x0000, "net_up", kWhite},
        {0x0800, "net_up", kGreen},
        // No connection is up.
        {0x0001, "wps_timeout", kAmber},
        {0x0801, "net_down", kAmber},
        {0x0000, "net_down", kPulse},
    };
    for (const auto& xCase : kCases) {
        event(xCase.unWord, xCase.psEvent);
        EXPECT_EQ(look(), xCase.aunLook) << xCase.psEvent << " on 0x" << std::hex << xCase.unWord;
    }
}

TEST_P(LedTest, StaysAsItIsOnceTheGatewayGoesDownOrOverheats)
{
    for (const auto& [unWord, aunLook] : {std::pair(0x10U, kPulse), {0x224U, kRedBlink}, {0x30U, kPulse}}) {
        SCOPED_TRACE(unWord);
        const sim::Outcome xEvent = event(unWord, "dryrun_on");
        EXPECT_EQ(xEvent.replied("Device.X_TAVIK_LedStatus")["LedStatus"], std::to_string(unWord));
        EXPECT_THAT(xEvent.asCommands, IsEmpty());
        EXPECT_EQ(look(), aunLook);

        setWord(unWord);
        const sim::Outcome xTick = gw.tick();
        EXPECT_EQ(xTick.nResult, 0);
        EXPECT_THAT(events(xTick), IsEmpty());
        EXPECT_FALSE(gw.files().exists(kCounters));
        EXPECT_EQ(look(), aunLook);
    }
}

TEST_P(LedTest, AnswersTheLastEventParameterAndIgnoresUnknownEvents)
{
    for (const std::string sPayload : {"event=wps", "event=NET_UP", "event=''", "name=net_up"}) {
        const sim::Outcome xUnknown = run("notify 137 " + sPayload);
        EXPECT_EQ(xUnknown.nResult, -1) << sPayload;
        EXPECT_THAT(xUnknown.aReply, IsEmpty());
        EXPECT_EQ(look(), std::nullopt);
    }
    const sim::Outcome xKnown = run("notify 137 event=off event2=tilt_start");
    ASSERT_THAT(xKnown.aReply, SizeIs(1));
    EXPECT_EQ(xKnown.aReply[0].unOper, OBJ_MODIFY);
    ASSERT_EQ(xKnown.aReply[0].aValues, sim::fields("LedStatus=64"));
    EXPECT_EQ(xKnown.aReply[0].aValues.front().unFlag, 0x400U);
}

TEST_P(LedTest, IsOnlineWithAnAddressOnTheDefaultWanOrAMultiWanMember)
{
    const std::string sInterface = "store Device.IP.Interface.2";
    const std::string sMember =
        "store Device.IP.Interface.21 Status=up X_KORVEN_COM_DefaultGateway=false\n"
        "store Device.IP.Interface.21.IPv4Address.1 IPAddress=198.51.100.2 X_KORVEN_COM_Description=";
    const std::pair<std::string, bool> kCases[] = {
        {"", true},
        {sInterface + " Status=Down", false},
        {sInterface + " X_KORVEN_COM_DefaultGateway=TRUE", true},
        {sInterface + " X_KORVEN_COM_DefaultGateway=1", false},
        {sInterface + ".IPv4Address.1 IPAddress=1.2.3.", false},
        // The address of interface 21 is not that of interface 2.
        {"forget Device.IP.Interface.2.IPv4Address.1\n" + sMember + "WAN", false},
        {sInterface + " Status=Down\n" + sMember + "'WAN [MWAN1:member2]'", true},
    };
    for (const auto& [sChange, bOnline] : kCases) {
        SCOPED_TRACE(sChange);
        run(kOnline + sChange);
        event(0x1, "net_down");
        EXPECT_EQ(look(), bOnline ? kWhite : kAmber);
        EXPECT_THAT(events(gw.tick()), ElementsAre(bOnline ? "net_up" : "net_down"));
    }
}

TEST_P(LedTest, ALeaseOfTheLastRunIsNotOnline)
{
    for (const char* psRestart : {"restart", "restart keep-groups"}) {
        SCOPED_TRACE(psRestart);
        run("boot\nnotify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 "
            "nexthop=203.0.113.1");
        ASSERT_THAT(events(gw.tick()), ElementsAre("net_up"));
        run(std::string(psRestart) + "\nboot");
        EXPECT_THAT(events(gw.tick()), ElementsAre("net_down"));
    }
}

TEST_P(LedTest, RunsTheScriptsAndBrightensWhileSomethingGoesOn)
{
    run("write /tmp/zqv_led_br_off 0\nwrite /tmp/zqv_led_br_on 100\nwrite /tmp/zqv_led_br_dryrun 55");
    const std::string sDim = "echo br 0 > /proc/tavik_rgb_led";
    const std::string sBright = "echo br 100 > /proc/tavik_rgb_led";
    const std::string sDryRun = "echo br 55 > /proc/tavik_rgb_led";
    const std::string sConfig = "/opt/korven/etc/tavik_led_config.sh dryrun_off";
    const std::string sLater = "/opt/korven/etc/tavik_led_notify_event.sh ";
    const struct {
        uint32_t unWord;
        const char* psEvent;
        Texts asCommands;
    } kCases[] = {
        {0x0000, "wps_start", {sBright}},
        {0x0004, "oper_start", {}},
        {0x0004, "wps_timeout", {sLater + "wps_end 5 &"}},
        {0x000C, "wps_timeout", {}},
        {0x0000, "wps_timeout", {}},
        {0x0000, "wps_error", {sLater + "wps_end 5 &", sBright}},
        {0x0885, "wps_end", {sDim}},
        {0x0000, "dryrun_on", {sConfig, sLater + "dryrun_off 30 &", sDryRun}},
        {0x2000, "wps_start", {sDryRun}},
        {0x2000, "dryrun_off", {sConfig, sDim}},
        {0x2040, "dryrun_off", {sConfig, sBright}},
    };
    for (const auto& xCase : kCases) {
        EXPECT_EQ(event(xCase.unWord, xCase.psEvent).asCommands, xCase.asCommands)
            << xCase.psEvent << " on 0x" << std::hex << xCase.unWord;
    }

    for (const char* psUnusable : {"101\n", "-1\n", ""}) {
        gw.files().write("/tmp/zqv_led_br_on", psUnusable);
        const sim::Outcome xEvent = event(0, "wps_start");
        EXPECT_EQ(xEvent.nResult, 0);
        EXPECT_THAT(xEvent.asCommands, IsEmpty()) << psUnusable;
    }
}

TEST_P(LedTest, CountsTheTicksOfEachPhaseAndEndsIt)
{
    const struct {
        uint32_t unWord;
        const char* psBefore;
        const char* psAfter;
        Texts asEvents;
    } kCases[] = {
        {0x4, "0 0\n", "1 0\n", {}},
        {0x4, "4 2\n", "5 0\n", {}},
        {0x4, "5 0\n", "6 0\n", {"wps_timeout"}},
        {0x4, "6 0\n", "0 0\n", {"wps_end"}},
        {0x4, "99 0\n", "0 0\n", {"wps_end"}},
        {0x8, "5 2\n", "0 3\n", {}},
        {0x8, "3 3\n", "0 0\n", {"oper_timeout"}},
        {0xC, "1 2\n", "2 3\n", {}},
        {0xC, "5 3\n", "6 0\n", {"wps_timeout", "oper_timeout"}},
        {0x1, "5 3\n", "0 0\n", {"net_down"}},
        {0xC, "5 x\n", "1 1\n", {}},
        {0xC, "", "1 1\n", {}},
    };
    for (const auto& xCase : kCases) {
        SCOPED_TRACE(Message() << "word " << xCase.unWord << ", counts " << xCase.psBefore);
        setWord(xCase.unWord);
        gw.files().write(kCounters, xCase.psBefore);
        const sim::Outcome xTick = gw.tick();
        EXPECT_EQ(xTick.nResult, 0);
        EXPECT_EQ(events(xTick), xCase.asEvents);
        EXPECT_EQ(gw.files().read(kCounters), xCase.psAfter);
    }
}

TEST_P(LedTest, WritesTheCountersOnlyWhenTheyAreMissingOrChange)
{
    setWord(0x4);
    EXPECT_THAT(gw.tick().asCommands,
                ElementsAre("echo 0 0 > /tmp/TavikLedTimeCnt", "echo 1 0 > /tmp/TavikLedTimeCnt"));

    setWord(0x1);
    gw.platform().aExitStatuses[kCounters] = 128;
    const sim::Outcome xFailed = gw.tick();
    EXPECT_EQ(xFailed.nResult, -1);
    EXPECT_THAT(events(xFailed), ElementsAre("net_down"));
    gw.files().remove(kCounters);
    EXPECT_EQ(gw.tick().nResult, -1);

    gw.files().write(kCounters, "0 0\n");
    EXPECT_THAT(gw.tick().asCommands, IsEmpty());
}

TEST_P(LedTest, HasItsTimerFromInitToUninitAndStartsWithoutOne)
{
    gw.init();
    EXPECT_EQ(gw.platform().unTimerPeriod, 30U);
    gw.uninit();
    EXPECT_EQ(gw.platform().unTimerPeriod, std::nullopt);

    gw.platform().bAcceptsTimers = false;
    EXPECT_EQ(gw.init().nResult, 0);
    EXPECT_EQ(tavik_sl_handleTimer(true), -146);
    for (const auto& [unAllocation, nResult] : {std::pair(1, -12), {3, 12}}) {
        gw.platform().xAllocations.failAt(unAllocation);
        EXPECT_EQ(tavik_sl_handleTimer(true), nResult);
    }
    EXPECT_THAT(takeMessages(gw, LOG_CRIT),
                Contains("ZOBA_OBJECT_GET failed for object : Device.X_TAVIK_LedStatus. \n"));
}

} // namespace
