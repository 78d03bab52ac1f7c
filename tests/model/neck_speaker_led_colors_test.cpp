/*
 * Checks the neck speaker lamp colour looked up from an index, a level, a side, a model and a
 * region. Each row runs through getColor and is compared in packed form, covering edition-specific
 * colours, shared ones and the fallback for positions outside the table.
 */
#include <gtest/gtest.h>

#include "model/neck_speaker_led_colors.h"

TEST(NeckSpeakerLedColorsTest, TableByProfile) {
    struct Case {
        // Signed, so that rows can pass -1 as an index or level.
        int64_t index, level;
        Side side;
        Model model;
        Region region;
        // Packed as alpha, red, green, blue: 0xFF6C0000 is opaque with red 0x6C, or 108.
        uint32_t argb;
    };
    // Index 1, level 2, right is 0xFF1A0000 on a duskmire tkvrm20x but 0xFF0095FF on a tkvrm40
    // given the same region. The fallback still honours the side: left gives 0xFF009C15, right
    // 0xFF00FF35.
    const std::vector<Case> cases = {
        {1, 2, Side::right, Model::tkvrm20x, Region::duskmire, 0xFF1A0000},
        {1, 2, Side::left, Model::tkvrm20x, Region::duskmire, 0xFF6C0000},
        {1, 0, Side::left, Model::tkvrm20x, Region::duskmire, 0xFF420000},
        {1, 4, Side::right, Model::tkvrm20x, Region::duskmire, 0xFF240000},
        {1, 2, Side::right, Model::tkvrm20x, Region::lumenfall, 0xFF0095FF},
        {1, 2, Side::right, Model::tkvrm20x, Region::common, 0xFF0095FF},
        {1, 2, Side::right, Model::tkvrm40, Region::duskmire, 0xFF0095FF},
        {1, 4, Side::left, Model::tkvrm20, Region::common, 0xFF005264},
        {3, 4, Side::left, Model::tkvrm20, Region::common, 0xFFFF0000},
        {3, 4, Side::left, Model::tkvrm20x, Region::duskmire, 0xFFFF0000},
        {3, 4, Side::left, Model::tkvrm40, Region::lumenfall, 0xFFFF0000},
        {3, 0, Side::right, Model::tkvrm40, Region::common, 0xFF2C0000},
        {0, 2, Side::left, Model::tkvrm20x, Region::common, 0xFF009C1C},
        {0, 2, Side::right, Model::tkvrm20x, Region::common, 0xFF00FF59},
        {0, 4, Side::right, Model::tkvrm20x, Region::duskmire, 0xFF00FF7D},
        {2, 3, Side::left, Model::tkvrm20x, Region::lumenfall, 0xFF006408},
        {2, 4, Side::right, Model::tkvrm20x, Region::duskmire, 0xFF00FF1A},
        // Outside the table: index 0, level 0 of the normal table.
        {4, 2, Side::left, Model::tkvrm20x, Region::duskmire, 0xFF009C15},
        {4, 2, Side::right, Model::tkvrm20x, Region::duskmire, 0xFF00FF35},
        {2, 5, Side::left, Model::tkvrm40, Region::common, 0xFF009C15},
        {2, -1, Side::right, Model::tkvrm20, Region::lumenfall, 0xFF00FF35},
        {-1, 0, Side::left, Model::tkvrm20, Region::common, 0xFF009C15},
    };
    for (const auto& c : cases) {
        const CorvaneColor color = NeckSpeakerLedColors::getColor(c.index, c.level, c.side, c.model, c.region);
        EXPECT_EQ(color.toArgb(), c.argb) << c.index << "/" << c.level << " " << enumName(c.side).toStdString() << " "
                                          << enumName(c.model).toStdString() << " " << enumName(c.region).toStdString();
        EXPECT_EQ(color.alpha, 1.0);
    }
    // Channels are fractions from 0 to 1: green byte 0x9C is 156, hence 156 / 255.
    EXPECT_DOUBLE_EQ(NeckSpeakerLedColors::getColor(0, 0, Side::left, Model::tkvrm20, Region::common).green,
                     156 / 255.0);
}
