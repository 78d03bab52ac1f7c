/*
 * Finds a lamp colour in constant tables: model and region pick a profile, the LED index one of
 * its four lists, the level a pair, and the side one half of it.
 */
#include "model/neck_speaker_led_colors.h"

#include <array>

#include "model/product_identity.h"

namespace {

// Both halves are 0xAARRGGBB with alpha 0xFF.
struct LampPair {
    uint32_t left;
    uint32_t right;
};
using LevelList = std::array<LampPair, 5>;

constexpr LevelList greenA = {{{0xFF009C15, 0xFF00FF35},
                               {0xFF009C17, 0xFF00FF47},
                               {0xFF009C1C, 0xFF00FF59},
                               {0xFF009C1F, 0xFF00FF6B},
                               {0xFF009C22, 0xFF00FF7D}}};
constexpr LevelList blue = {{{0xFF002264, 0xFF0077FF},
                             {0xFF002E64, 0xFF0086FF},
                             {0xFF003A64, 0xFF0095FF},
                             {0xFF004664, 0xFF00A4FF},
                             {0xFF005264, 0xFF00B3FF}}};
// In both red lists the left lamp is the brighter one, the reverse of the greens and blue.
constexpr LevelList deepRed = {{{0xFF420000, 0xFF100000},
                                {0xFF570000, 0xFF150000},
                                {0xFF6C0000, 0xFF1A0000},
                                {0xFF810000, 0xFF1F0000},
                                {0xFF960000, 0xFF240000}}};
constexpr LevelList greenB = {{{0xFF006401, 0xFF00FF09},
                               {0xFF006404, 0xFF00FF0D},
                               {0xFF006407, 0xFF00FF11},
                               {0xFF006408, 0xFF00FF15},
                               {0xFF00640B, 0xFF00FF1A}}};
constexpr LevelList red = {{{0xFFAB0000, 0xFF2C0000},
                            {0xFFC00000, 0xFF310000},
                            {0xFFD50000, 0xFF360000},
                            {0xFFEA0000, 0xFF3B0000},
                            {0xFFFF0000, 0xFF400000}}};

using Profile = std::array<const LevelList*, 4>;
// Position is the LED index, so the order matters. The profiles differ only at index 1: level 2,
// left gives 0xFF003A64 here and 0xFF6C0000 in duskmireProfile.
constexpr Profile normalProfile = {&greenA, &blue, &greenB, &red};
constexpr Profile duskmireProfile = {&greenA, &deepRed, &greenB, &red};

const Profile& profileTable(NeckSpeakerLedColorProfile p) {
    // The Lumenfall edition uses the normal colours.
    return p == NeckSpeakerLedColorProfile::vrm20xDuskmire ? duskmireProfile : normalProfile;
}

}  // namespace

uint32_t NeckSpeakerLedColors::getArgb(int64_t ledIndex, int64_t level, Side side, Model model, Region region) {
    const Profile& profile = profileTable(ledColorProfileFor(model, region));
    // Fallback for out-of-range input, the same in either profile since both begin with greenA:
    // index 4, level 2, right gives 0xFF00FF35.
    LampPair pair = greenA[0];
    // Checked while still signed, as -1 cast to size_t would become a huge index. The limit 4 has
    // to match the length of LevelList.
    if (ledIndex >= 0 && ledIndex < static_cast<int64_t>(profile.size()) && level >= 0 && level <= 4)
        pair = (*profile[static_cast<size_t>(ledIndex)])[static_cast<size_t>(level)];
    return side == Side::left ? pair.left : pair.right;
}

CorvaneColor NeckSpeakerLedColors::getColor(int64_t ledIndex, int64_t level, Side side, Model model, Region region) {
    return CorvaneColor::fromArgb(getArgb(ledIndex, level, side, model, region));
}
