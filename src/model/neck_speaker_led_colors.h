#pragma once
// The lamp colour to send for an LED colour theme, a brightness level and a side, per product profile.
#include <cstdint>

#include "model/corvane_color.h"
#include "model/model_enums.h"

class NeckSpeakerLedColors {
public:
    // Opaque colour of the side's lamp. An LED index outside 0..3 or a level outside 0..4 gives the colour of
    // index 0, level 0 of the normal table. Never fails.
    static CorvaneColor getColor(int64_t ledIndex, int64_t level, Side side, Model model, Region region);
    // The same as 32-bit ARGB.
    static uint32_t getArgb(int64_t ledIndex, int64_t level, Side side, Model model, Region region);
};
