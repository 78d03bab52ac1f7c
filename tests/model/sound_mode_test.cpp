/*
 * Checks the mode lists that SoundModeFactory builds for the models and regions in its table, the
 * custom slot number a mode reports, and the name shown for a model's current mode. The expected
 * curves and lists are namespace constants, and the curves must stay above the list that copies
 * them, because initialization within a file follows the order of definition. The list test
 * compares modes position by position, so a changed order fails just as a changed curve does.
 */
#include <gtest/gtest.h>

#include "model/corvane_model.h"

namespace {

std::vector<int> ids(const std::vector<SoundModePtr>& modes) {
    std::vector<int> out;
    for (const auto& m : modes) out.push_back(m->value);
    return out;
}

// Appends the values to a copy of themselves, so 12 numbers become the 24 of a full curve. The
// inserted range comes from front because a vector must not insert a range of its own elements.
std::vector<int> curve(std::vector<int> front) {
    std::vector<int> c = front;
    c.insert(c.end(), front.begin(), front.end());
    return c;
}

struct Expected {
    int id;
    const char* name;
    std::vector<int> eq;  // empty for a custom slot
};

const std::vector<int> rpg = curve({16, 16, 16, 16, 12, 12, 12, 12, 12, 16, 16, 16});
const std::vector<int> fps = curve({16, 16, 16, 16, 12, 20, 16, 20, 16, 16, 16, 16});
const std::vector<int> voice = curve({2, 6, 9, 11, 12, 16, 16, 16, 12, 12, 12, 12});
const std::vector<int> cinema = curve({11, 20, 24, 20, 12, 12, 16, 16, 12, 12, 16, 20});
const std::vector<int> music = curve({16, 24, 24, 20, 12, 12, 12, 12, 12, 16, 20, 20});
const std::vector<int> stereo40 = curve({11, 13, 15, 14, 14, 15, 12, 12, 13, 12, 12, 12});
// Parentheses give 24 elements of value 12; braces would give two elements, 24 and 12.
const std::vector<int> flat(24, 12);
const std::vector<int> horror = curve({12, 23, 22, 20, 12, 12, 12, 14, 14, 12, 18, 19});
const std::vector<int> live = curve({12, 21, 19, 17, 17, 14, 12, 12, 12, 15, 18, 20});
const std::vector<int> sports = curve({12, 12, 16, 16, 16, 16, 16, 16, 12, 11, 20, 24});
const std::vector<int> anime = curve({10, 13, 16, 15, 13, 14, 16, 15, 12, 12, 11, 10});

// In this order each id equals its position, and only the curve of id 5 varies with the argument.
std::vector<Expected> withStereo(const std::vector<int>& stereo) {
    return {{0, "Game1(RPG)", rpg}, {1, "Game2(FPS)", fps}, {2, "Game3(Voice)", voice}, {3, "Cinema", cinema},
            {4, "Music", music},    {5, "Stereo", stereo},  {6, "Custom1", {}},         {7, "Custom2", {}},
            {8, "Custom3", {}},     {9, "Live", live},      {10, "Sports", sports},     {11, "Anime", anime}};
}

// Id 5 has another name and curve here and moves up to second place, so positions 1 to 5 differ
// from their ids: position 2 holds id 1.
const std::vector<Expected> duskmire = {
    {0, "Game1(RPG)", rpg}, {5, "Game2(Horror)", horror}, {1, "Game3(FPS)", fps}, {2, "Game4(Voice)", voice},
    {3, "Cinema", cinema},  {4, "Music", music},          {6, "Custom1", {}},     {7, "Custom2", {}},
    {8, "Custom3", {}},     {9, "Live", live},            {10, "Sports", sports}, {11, "Anime", anime}};

}  // namespace

TEST(SoundModeTest, ListsPerModelAndEdition) {
    struct Case {
        Model model;
        Region region;
        std::vector<Expected> modes;
    };
    // An edition a model does not have takes the model's own list.
    const std::vector<Case> cases = {
        {Model::tkvrm40, Region::common, withStereo(stereo40)},  {Model::tkvrm40, Region::duskmire, withStereo(stereo40)},
        {Model::tkvrm20x, Region::common, withStereo(stereo40)}, {Model::tkvrm20x, Region::duskmire, duskmire},
        {Model::tkvrm20x, Region::lumenfall, withStereo(stereo40)}, {Model::tkvrm20, Region::common, withStereo(flat)},
        {Model::tkvrm20, Region::duskmire, withStereo(flat)},    {Model::tkvrm20, Region::lumenfall, withStereo(flat)},
    };
    for (const auto& c : cases) {
        const auto modes = SoundModeFactory::createFor(c.model, c.region);
        const std::string name = enumName(c.model).toStdString() + " " + enumName(c.region).toStdString();
        // Must stop the test on a mismatch, since the loop uses positions in modes to index
        // c.modes.
        ASSERT_EQ(modes.size(), c.modes.size()) << name;
        for (size_t i = 0; i < modes.size(); ++i) {
            const auto& e = c.modes[i];
            SCOPED_TRACE(name + " #" + std::to_string(i));
            EXPECT_EQ(modes[i]->value, e.id);
            EXPECT_EQ(modes[i]->name, e.name);
            EXPECT_EQ(modes[i]->isCustom, e.eq.empty());
            // A custom slot is expected to start with the flat curve, not with an empty one.
            EXPECT_EQ(modes[i]->eq, e.eq.empty() ? flat : e.eq);
        }
    }
    EXPECT_EQ(ids(SoundModeFactory::createFor(Model::tkvrm20x, Region::duskmire)),
              (std::vector<int>{0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
}

TEST(SoundModeTest, EveryCallBuildsNewObjects) {
    const auto a = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
    const auto b = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compares the pointers, so a shared mode would fail here even though its contents match.
        EXPECT_NE(a[i], b[i]);
        EXPECT_EQ(a[i]->name, b[i]->name);
        EXPECT_EQ(a[i]->eq, b[i]->eq);
    }
}

TEST(SoundModeTest, CustomNumber) {
    // Ids 6 to 8 give the id less 6; the other ids tried give 0, so 0 alone does not identify the
    // first custom slot.
    for (auto [id, no] : std::vector<std::pair<int, int>>{{6, 0}, {7, 1}, {8, 2}, {3, 0}, {0, 0}, {9, 0}, {11, 0}})
        EXPECT_EQ(SoundMode::custom(id, "x")->customNo(), no) << id;
    EXPECT_EQ(SoundMode::preset(flat, 8, "x")->customNo(), 2);
}

TEST(SoundModeTest, CurrentSoundModeName) {
    CorvaneModel m;
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "");

    m.soundMode = m.getSoundMode(5);
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "Stereo");

    // A custom mode shows the name of its preset, whatever the mode's own name.
    auto presets = CustomEq::defaults(m);
    auto renamed = std::make_shared<CustomEq>(*presets[1]);
    renamed->name = "My Raid";
    presets[1] = renamed;
    m.customEq = presets;
    // Id 7 has custom number 1 and so picks the renamed preset.
    m.soundMode = m.getSoundMode(7);
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "My Raid");
    m.soundMode = m.getSoundMode(8);
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "Custom3");

    // Presets not arrived yet (or only some): the mode's own name, never a read past the list.
    m.customEq.resize(1);
    // Mode 8 needs index 2, but one preset remains.
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "Custom3");
    m.customEq.clear();
    m.soundMode = m.getSoundMode(6);
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "Custom1");
    // Index 0 now exists but holds null, so checking the list's size is not enough.
    m.customEq = {nullptr};
    EXPECT_EQ(SoundModeUtils::getCurrentSoundModeName(m), "Custom1");
}
