// Which fields two records differ in: as the record compares them (doubles by value or identical bits, the
// sound mode, presets and session by identity), each member on its own bit.
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "view_model/record_changes.h"

namespace {

using M = CorvaneModel;

// A set drops duplicates, so a size equal to fieldCount means no two members share an index. With
// the largest index also below fieldCount, the indices fill 0 to fieldCount - 1 without gaps.
TEST(RecordChanges, EachMemberHasItsOwnEntry) {
    std::set<size_t> seen;
    // The comma fold runs the insert once for each descriptor in the fields tuple, so a member
    // added there is checked without editing this test.
    std::apply([&](const auto&... f) { (seen.insert(RecordChanges::indexOf(f.member)), ...); }, CorvaneModel::fields);
    EXPECT_EQ(seen.size(), RecordChanges::fieldCount);
    EXPECT_LT(*seen.rbegin(), RecordChanges::fieldCount);
}

TEST(RecordChanges, TheFieldsThatDiffer) {
    const CorvaneModel base;
    struct Case {
        const char* what;
        std::function<void(CorvaneModel&)> change;
        // Several predicates also name a field that must stay clear, which catches a change
        // reported on the wrong bit.
        std::function<bool(const RecordChanges&)> expected;
    };
    const Case cases[] = {
        {"volume", [](M& m) { m.volume = 3; }, [](const RecordChanges& c) { return c.has(&M::volume) && !c.has(&M::bassLevel); }},
        {"name and state", [](M& m) { m.name = "x"; m.transmitterConnectionState = QorConnectionState::ready; },
         [](const RecordChanges& c) { return c.has(&M::name) && c.has(&M::transmitterConnectionState) && !c.has(&M::uuid); }},
        {"-0.0 equals 0.0", [](M& m) { m.volume = -0.0; }, [](const RecordChanges& c) { return c.none(); }},
        {"a sound mode where there was none", [](M& m) { m.soundMode = m.getSoundMode(0); },
         [](const RecordChanges& c) { return c.has(&M::soundMode) && !c.has(&M::customEq); }},
        {"lamp levels", [](M& m) { m.primaryColorSettings[2][1] = 4; },
         [](const RecordChanges& c) { return c.has(&M::primaryColorSettings) && !c.has(&M::ledIndex); }},
        {"mode order", [](M& m) { m.soundModeOrder = {2, 1}; }, [](const RecordChanges& c) { return c.has(&M::soundModeOrder); }},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh copy of base, so changes never add up from row to row. The
        // -0.0 row relies on the default volume being zero.
        CorvaneModel next = base;
        k.change(next);
        EXPECT_TRUE(k.expected(RecordChanges::between(&base, next))) << k.what;
    }
}

TEST(RecordChanges, NoEarlierRecordIsEveryFieldAndTheSameRecordNone) {
    CorvaneModel m;
    // NaN is unequal to itself under ==, so only the identical-bits rule lets the copy below count
    // as unchanged.
    m.volume = std::nan("");
    EXPECT_TRUE(RecordChanges::between(nullptr, m).has(&M::uuid, &M::primaryColorSettings));
    EXPECT_TRUE(RecordChanges::between(&m, m).none());
    const CorvaneModel copy = m;
    EXPECT_TRUE(RecordChanges::between(&m, copy).none()) << "a NaN equals its own bits";
    RecordChanges c;
    c.set(&M::chatVolume, true);
    // The right side is empty here, so merging must keep the chatVolume bit already set and add no
    // volume bit.
    c |= RecordChanges::between(&m, copy);
    EXPECT_TRUE(c.has(&M::chatVolume));
    EXPECT_FALSE(c.has(&M::volume));

    // A knob turned changes only levels; a new sound mode is more.
    CorvaneModel knob = m;
    knob.volume = 3;
    knob.batteryLevel = 20;
    EXPECT_TRUE(RecordChanges::between(&m, knob).onlyLevels());
    // knob still carries the earlier edits, so the difference from m is now volume, batteryLevel
    // and soundMode, the three fields onlyIn is given below.
    knob.soundMode = knob.getSoundMode(2);
    EXPECT_FALSE(RecordChanges::between(&m, knob).onlyLevels());
    EXPECT_TRUE(RecordChanges::between(&m, knob).onlyIn(&M::volume, &M::batteryLevel, &M::soundMode));
}

}  // namespace
