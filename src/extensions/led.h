// The Internet LED. Events change a status word in the database, and the word decides what the LED shows.
#pragma once

#include <optional>

#include "common/text.h"

inline constexpr const char* kLedStatusPath = "Device.X_TAVIK_LedStatus.";

// The bits of the status word.
enum LedStatus : uint32_t {
    LED_NETWORK_CAME_UP = 0x1,
    LED_WPS = 0x4,
    LED_OPERATION = 0x8,
    LED_GOING_DOWN = 0x10, // upgrade, factory reset or reboot
    LED_OVERHEAT = 0x20,
    LED_TILT = 0x40,
    LED_SWITCHED_OFF = 0x80,
    LED_KEY_FACTORY = 0x100,
    LED_KEY_POWEROFF = 0x200,
    LED_TEMPERATURE = 0x400,
    LED_WIFI_OFF = 0x800,
    LED_KEY_WIFI_OFF = 0x1000,
    LED_DRY_RUN = 0x2000,
    LED_WIFI_CHANGING = 0x4000,
};

enum LedState : uint32_t {
    LED_WHITE,
    LED_AMBER,
    LED_WHITE_BLINK,
    LED_WHITE_PATTERN,
    LED_RED,
    LED_DARK,
    LED_RED_BLINK,
    LED_WHITE_FAST,
    LED_GREEN,
};

enum LedBrightness : uint32_t { BRIGHTNESS_IDLE, BRIGHTNESS_ACTIVE, BRIGHTNESS_DRY_RUN };

// Reports an event. The host delivers it back later, as a request for tavik_sl_handleLED.
int tavik_sl_sendLedNotification(Str sEvent);
int tavik_sl_handleLED(xSlRequest& xRequest);

// Registers or cancels the timer, and serves one of its ticks.
int tavik_sl_handleTimer(bool bStart);
int tavik_sl_handleNetworkTimeraction();

int sl_controlInternetLED(LedState eState);
int tavik_sl_controlLedBrightness(LedBrightness eLevel);

// 1 when the default WAN or a multi-WAN member is up, 0 when none is, -1 when no list could be made.
int tavik_sl_InternetStatus(Str sSkippedObjName = {});

// Once the gateway is going down or has overheated, the LED says so whatever else happens.
std::optional<LedState> frozenLedState(uint32_t unStatus);
