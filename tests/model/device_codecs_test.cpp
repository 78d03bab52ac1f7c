// The shared byte layouts: sound-mode flags (both sizes), the sound-mode detail fitted to nine modes, a preset.
#include <gtest/gtest.h>

#include "model/device_codecs.h"

using namespace device_codecs;

// Tries all 512 masks for nine modes and all 4096 for twelve, so two modes sharing a bit would be
// caught by some mask.
TEST(SoundModeFlags, EveryFlagSetRoundTripsAndOnlyItsOwnBitsAreRead) {
    for (size_t count : {SoundModeFlags::nineModes, SoundModeFlags::twelveModes}) {
        for (unsigned mask = 0; mask < (1u << count); ++mask) {
            std::vector<bool> flags;
            // Bit n of the mask becomes the flag of mode n, so the failing mask printed below can
            // be read directly as a set of modes.
            for (size_t id = 0; id < count; ++id) flags.push_back(mask & (1u << id));
            const auto bytes = SoundModeFlags::encode(flags);
            ASSERT_EQ(SoundModeFlags::decode(bytes[0], bytes[1], count), flags) << count << " flags " << mask;
        }
    }
    // Nine flags never touch the twelve-mode bits; bits 4..7 of the second byte belong to no mode.
    EXPECT_EQ(SoundModeFlags::encode(std::vector<bool>(9, true)), (std::array<uint8_t, 2>{0x3F, 0x07}));
    // The count limits what is read: with all 16 bits set, a nine-mode decode still returns nine
    // flags.
    EXPECT_EQ(SoundModeFlags::decode(0xFF, 0xFF, 9), std::vector<bool>(9, true));
    std::vector<bool> only11(12, false);
    only11[11] = true;
    EXPECT_EQ(SoundModeFlags::encode(only11), (std::array<uint8_t, 2>{0x00, 0x08}));
    EXPECT_EQ(SoundModeFlags::decode(0x00, 0xF0, 12), std::vector<bool>(12, false));
}

TEST(SoundModeDetail, NineModeFittingTakesTheNineIdsWithOrWithoutPadding) {
    using Ids = std::vector<int64_t>;
    struct Case {
        const char* what;
        std::vector<uint8_t> ids;
        // Empty when the twelve ids cannot be reduced to modes 0 to 8, each present once.
        std::optional<Ids> fitted;
    };
    // Fitting keeps the order of the ids it retains: 9, 2, 0, 10, 1, 3, 11 and so on becomes 2, 0,
    // 1, 3 and so on. Zeros count as padding just after nine complete ids. With 0, 0, 1 to 7 and 9
    // to 11, mode 0 occurs twice and mode 8 is missing, so nothing is fitted.
    const Case cases[] = {
        {"padding 9, 10, 11 at the end", {3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11}, Ids{3, 1, 2, 0, 4, 5, 6, 7, 8}},
        {"padding mixed in", {9, 2, 0, 10, 1, 3, 11, 4, 5, 6, 8, 7}, Ids{2, 0, 1, 3, 4, 5, 6, 8, 7}},
        {"zero padding", {8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0}, Ids{8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"ids above 11 between", {0, 200, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13}, Ids{0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"a duplicate", {0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, std::nullopt},
        {"zero padding, a mode missing", {0, 1, 2, 3, 4, 5, 6, 7, 9, 0, 0, 0}, std::nullopt},
        {"padding neither ids nor zeros", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 5}, std::nullopt},
        {"all zero", std::vector<uint8_t>(12, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two flag bytes with all twelve modes on, then twelve ids: 14 bytes, which is why 13
        // zeros fail to decode at the end.
        std::vector<uint8_t> payload{0xFF, 0x0F};
        payload.insert(payload.end(), c.ids.begin(), c.ids.end());
        const auto detail = SoundModeDetail::decode(payload);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->enable.size(), 12u);
        // Decoding keeps the ids as sent, even 200 or a repeated 0; judging them is left to the
        // fitting.
        EXPECT_EQ(detail->order, Ids(c.ids.begin(), c.ids.end()));
        const auto fitted = detail->fittedToNineModes();
        ASSERT_EQ(fitted.has_value(), c.fitted.has_value());
        if (!fitted) continue;
        EXPECT_EQ(fitted->order, *c.fitted);
        EXPECT_EQ(fitted->enable, std::vector<bool>(9, true));
    }
    EXPECT_FALSE(SoundModeDetail::decode(std::vector<uint8_t>(13, 0)));
}

TEST(PresetLayout, DecodesTwentySixBytesAndEncodesRoundedGains) {
    // The number sits at index 0, the gains at 1 to 24 and the base mode id at 25, so 25 bytes are
    // one too few.
    std::vector<uint8_t> bytes{2};
    for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<uint8_t>(i));
    bytes.push_back(7);
    bytes.push_back(99);  // beyond the layout: not read
    const auto p = PresetLayout::decode(bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 2);
    ASSERT_EQ(p->gains.size(), 24u);
    EXPECT_EQ(p->gains[23], 23);
    EXPECT_EQ(p->baseModeId, 7);
    EXPECT_FALSE(PresetLayout::decode(std::span(bytes).first(25)));

    std::vector<double> gains(24, 12.0);
    gains[0] = 11.5;
    gains[1] = 12.49;
    // Halves round away from zero: -0.5 becomes -1 and 11.5 becomes 12, while 12.49 drops to 12.
    gains[2] = -0.5;
    const Payload payload = PresetLayout::encode(3, gains, 8);
    ASSERT_EQ(payload.size(), PresetLayout::size);
    EXPECT_EQ(payload[0], 3);
    EXPECT_EQ(payload[1], 12);
    EXPECT_EQ(payload[2], 12);
    EXPECT_EQ(payload[3], -1);  // sent as its low 8 bits
    EXPECT_EQ(payload[25], 8);
}
