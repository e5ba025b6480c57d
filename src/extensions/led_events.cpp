#include "extensions/led.h"

#include "common/database.h"
#include "common/notification.h"
#include "common/os.h"
#include "common/path.h"
#include "common/reply.h"
#include "common/wan_lookup.h"

namespace {

constexpr uint32_t kAnyKey = LED_KEY_FACTORY | LED_KEY_POWEROFF;
constexpr uint32_t kWifiPending = LED_KEY_WIFI_OFF | LED_WIFI_CHANGING;
// While one of these is set the LED is bright.
constexpr uint32_t kActivity = LED_WPS | LED_OPERATION | LED_GOING_DOWN | LED_OVERHEAT | LED_TILT | kAnyKey |
                               LED_TEMPERATURE | kWifiPending;
static_assert(kActivity == 0x577C);

// The codes of the events that do more than change bits.
enum EventCode : uint8_t { kNetUp = 1, kWpsTimeout = 8, kWpsError = 9, kDryRunOn = 25, kDryRunOff = 26 };

struct LedEvent {
    char sName[13];
    uint8_t unCode;
    uint32_t unClear;
    uint32_t unSet;
};

// A text stands for the first event that it begins with.
constexpr LedEvent kEvents[] = {
    {"init", 0, 0, LED_NETWORK_CAME_UP},
    {"net_up", kNetUp, 0, LED_NETWORK_CAME_UP},
    {"net_down", 2, 0, 0},
    {"wps_start", 6, 0, LED_WPS},
    {"wps_end", 7, LED_WPS, 0},
    {"wps_timeout", kWpsTimeout, 0, 0},
    {"wps_error", kWpsError, 0, LED_WPS},
    {"oper_start", 3, 0, LED_OPERATION},
    {"oper_end", 4, LED_OPERATION, 0},
    {"oper_timeout", 5, LED_OPERATION, 0},
    {"upgrade", 10, kAnyKey, LED_GOING_DOWN},
    {"factory", 11, kAnyKey, LED_GOING_DOWN},
    {"reboot", 12, kAnyKey, LED_GOING_DOWN},
    {"off", 13, 0, LED_SWITCHED_OFF},
    {"on", 14, LED_SWITCHED_OFF, 0},
    {"overheat", 15, 0, LED_OVERHEAT},
    {"tilt_start", 16, 0, LED_TILT},
    {"tilt_end", 17, LED_TILT, 0},
    {"key_factory", 18, 0, LED_KEY_FACTORY},
    {"key_poweroff", 19, 0, LED_KEY_POWEROFF},
    {"temp_start", 20, 0, LED_TEMPERATURE},
    {"temp_end", 21, LED_TEMPERATURE, 0},
    {"wifi_on", 23, kWifiPending | LED_WIFI_OFF, 0},
    {"wifi_off", 22, kWifiPending, LED_WIFI_OFF},
    {"wifi_ing", 27, LED_KEY_WIFI_OFF, LED_WIFI_CHANGING},
    {"key_wifi_off", 24, 0, LED_KEY_WIFI_OFF},
    {"dryrun_on", kDryRunOn, 0, LED_DRY_RUN},
    {"dryrun_off", kDryRunOff, LED_DRY_RUN, 0},
};

// The first row with a bit that is set decides. Without one, the LED shows the state of the network.
constexpr struct {
    uint32_t unBits;
    LedState eState;
} kPrecedence[] = {
    {kAnyKey | LED_KEY_WIFI_OFF, LED_WHITE_FAST},
    {LED_OVERHEAT, LED_RED_BLINK},
    {LED_TILT | LED_TEMPERATURE, LED_RED},
    {LED_GOING_DOWN, LED_WHITE_PATTERN},
    {LED_OPERATION | LED_WIFI_CHANGING, LED_WHITE_PATTERN},
    {LED_WPS, LED_WHITE_PATTERN},
    {LED_SWITCHED_OFF, LED_DARK},
};

const LedEvent* findEvent(Params xParams)
{
    Str sEvent;
    for (Param xParam : xParams) {
        if (xParam.name().startsWith("event"))
            sEvent = xParam.value();
    }
    for (const LedEvent& xEvent : kEvents) {
        if (sEvent.startsWith(xEvent.sName))
            return &xEvent;
    }
    return nullptr;
}

uint32_t applyEvent(const LedEvent& xEvent, uint32_t unStatus)
{
    if (xEvent.unCode == kDryRunOn || xEvent.unCode == kDryRunOff)
        os::runShell("/opt/korven/etc/tavik_led_config.sh dryrun_off");
    if (xEvent.unCode == kDryRunOn)
        os::runShell("/opt/korven/etc/tavik_led_notify_event.sh dryrun_off 30 &");
    return (unStatus & ~xEvent.unClear) | xEvent.unSet;
}

LedState chooseState(const LedEvent& xEvent, uint32_t unStatus)
{
    for (const auto& xRule : kPrecedence) {
        if ((unStatus & xRule.unBits) == 0)
            continue;
        if (xRule.unBits == LED_WPS && (xEvent.unCode == kWpsTimeout || xEvent.unCode == kWpsError)) {
            os::runShell("/opt/korven/etc/tavik_led_notify_event.sh wps_end 5 &");
            return LED_WHITE_FAST;
        }
        return xRule.eState;
    }
    if (xEvent.unCode == kNetUp || tavik_sl_InternetStatus() != 0)
        return (unStatus & LED_WIFI_OFF) != 0 ? LED_GREEN : LED_WHITE;
    // Being offline is no fault while the gateway is still starting.
    return (unStatus & LED_NETWORK_CAME_UP) != 0 ? LED_AMBER : LED_WHITE_PATTERN;
}

void adjustBrightness(uint32_t unOld, uint32_t unNew)
{
    const bool bWasActive = (unOld & kActivity) != 0;
    const bool bActive = (unNew & kActivity) != 0;
    if ((unNew & LED_DRY_RUN) != 0)
        tavik_sl_controlLedBrightness(BRIGHTNESS_DRY_RUN);
    else if ((unOld & LED_DRY_RUN) != 0 || bActive != bWasActive)
        tavik_sl_controlLedBrightness(bActive ? BRIGHTNESS_ACTIVE : BRIGHTNESS_IDLE);
}

bool isOnline(Object xInterface, Objects xInterfaces)
{
    const Param xDefaultGateway = xInterface.find(dm::IpInterface::X_KORVEN_COM_DefaultGateway);
    if (!xDefaultGateway || !xInterface[dm::IpInterface::Status].startsWithNoCase("Up"))
        return false;
    const Object xAddress = xInterfaces.all(Oid::Ipv4Address).below(xInterface.name());
    const Param xDescription = xAddress.find(dm::Ipv4Address::X_KORVEN_COM_Description);
    if (!xDescription || xAddress[dm::Ipv4Address::IPAddress].size() < Str("0.0.0.0").size())
        return false;
    return xDefaultGateway.value().startsWithNoCase("true") || hasMultiWanTag(xDescription.value());
}

} // namespace

std::optional<LedState> frozenLedState(uint32_t unStatus)
{
    if ((unStatus & LED_GOING_DOWN) != 0)
        return LED_WHITE_PATTERN;
    if ((unStatus & LED_OVERHEAT) != 0)
        return LED_RED_BLINK;
    return std::nullopt;
}

int tavik_sl_InternetStatus(Str sSkippedObjName)
{
    const DbList xInterfaces = readSubtree("Device.IP.Interface.");
    if (!xInterfaces)
        return -1;
    for (Object xInterface : xInterfaces.all(Oid::IpInterface)) {
        if (!isAtOrBelow(sSkippedObjName, xInterface.name()) && isOnline(xInterface, xInterfaces))
            return 1;
    }
    return 0;
}

int tavik_sl_sendLedNotification(Str sEvent)
{
    if (sEvent.empty())
        return -1;
    Notification xMsg;
    if (!xMsg.add("event", sEvent)) {
        SL_LOG(ERROR, "ZOBA_CREATE_PARAM() Returned Error\n");
        return -1;
    }
    const int nRet = xMsg.send(NOTIFY_TAVIK_LED_SET);
    SL_LOG(DEBUG, "NOTIFY_TAVIK_LED_SET Return Status:%d\n", nRet);
    return nRet;
}

int tavik_sl_handleLED(xSlRequest& xRequest)
{
    const LedEvent* pxEvent = findEvent(xRequest.pxParamList);
    if (pxEvent == nullptr)
        return -1;
    const DbList xStored = readSubtree(kLedStatusPath);
    if (!xStored)
        return -1;
    const auto unOld = static_cast<uint32_t>(xStored.number(dm::LedStatus::LedStatus));
    SL_LOG(DEBUG, "event:0x%X pre_status:0x%X\n", pxEvent->unCode, unOld);

    const auto eFrozen = frozenLedState(unOld);
    const uint32_t unNew = eFrozen ? unOld : applyEvent(*pxEvent, unOld);
    sl_controlInternetLED(eFrozen ? *eFrozen : chooseState(*pxEvent, unNew));
    adjustBrightness(unOld, unNew);
    SL_LOG(DEBUG, "new_status:0x%X\n", unNew);

    if (!ensureReplyList(xRequest))
        return -1;
    Reply xReply(xRequest.pxObjList);
    const ReplyObject xStatus = xReply.modify(kLedStatusPath);
    if (xReply.failed())
        return -1;
    xStatus.setBookkeeping("LedStatus", decimal(static_cast<int>(unNew)));
    return 0;
}
