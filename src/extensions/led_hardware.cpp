#include "extensions/led.h"

#include <iterator>

#include "common/commands.h"
#include "common/files.h"
#include "platform/grul.h"

namespace {

constexpr uint32_t kLedDevice = 0;
constexpr uint32_t kInternetLed = 6;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kAmber = 0xFF6600;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

// In the order of LedState.
constexpr struct {
    LedAttr xAttr;
    const char* psTrace;
} kLedStates[] = {
    {{LED_MODE_STEADY, kWhite, 0, 0, 0, 0}, "WHITE LED ON"},
    {{LED_MODE_STEADY, kAmber, 0, 0, 0, 0}, "AMBER LED ON"},
    {{LED_MODE_BLINK, kWhite, 500, 500, 0, 0}, "WHITE LED BLINK"},
    {{LED_MODE_PATTERN, kWhite, 0, 0, 50, 20}, "WHITE LED BLINK"},
    {{LED_MODE_STEADY, kRed, 0, 0, 0, 0}, "RED LED ON"},
    {{LED_MODE_OFF, 0, 0, 0, 0, 0}, "LED OFF"},
    {{LED_MODE_BLINK, kRed, 200, 200, 0, 0}, "RED LED BLINK"},
    {{LED_MODE_PATTERN, kWhite, 0, 0, 25, 8}, "WHITH LED FAST BLINK"},
    {{LED_MODE_STEADY, kGreen, 0, 0, 0, 0}, "GREEN LED ON"},
};

// In the order of LedBrightness. Another component keeps a percentage in each.
constexpr const char* kBrightnessFiles[] = {"/tmp/zqv_led_br_off", "/tmp/zqv_led_br_on",
                                            "/tmp/zqv_led_br_dryrun"};

} // namespace

int sl_controlInternetLED(LedState eState)
{
    const auto& xState = kLedStates[eState < std::size(kLedStates) ? eState : LED_WHITE];
    SL_LOG(INFO, "Turning %s ...\n", xState.psTrace);
    LedAttr xLedAttr = xState.xAttr;
    return GRUL_LEDSetAttribute(kLedDevice, kInternetLed, &xLedAttr);
}

int tavik_sl_controlLedBrightness(LedBrightness eLevel)
{
    Value sLine;
    if (eLevel >= std::size(kBrightnessFiles) || !LineReader::ofFile(kBrightnessFiles[eLevel]).next(sLine) ||
        sLine.empty())
        return -1;
    const int nBrightness = toInt(sLine);
    if (nBrightness < 0 || nBrightness > 100)
        return -1;
    return runCommand(Value::format("echo br %d > /proc/tavik_rgb_led", nBrightness));
}
