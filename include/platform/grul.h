// The hardware-access library libsysgrul.
#pragma once

#include <stdint.h>

// Defines the mode numbers and the attribute record that GRUL_LEDSetAttribute takes by pointer;
// unColour packs its channels, so 0xFF0000 is pure red.
inline constexpr uint16_t LED_MODE_OFF = 0;
inline constexpr uint16_t LED_MODE_STEADY = 1;
inline constexpr uint16_t LED_MODE_BLINK = 2;
inline constexpr uint16_t LED_MODE_PATTERN = 3;

extern "C" {

struct LedAttr {
    uint16_t unMode;
    uint32_t unColour; // 0xRRGGBB
    uint32_t unOnMs;
    uint32_t unOffMs;
    uint32_t unPatternA;
    uint32_t unPatternB;
};

int GRUL_LEDSetAttribute(uint32_t unDevice, uint32_t unLed, LedAttr* pxAttr);

} // extern "C"
