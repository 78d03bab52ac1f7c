// The user's actions on the selected device, with requests checked as the frames a virtual transmitter
// received.
#include <cmath>

#include "model/neck_speaker_led_colors.h"
#include "view_model/view_model_fixture.h"

namespace {
// Runs the view-model's user actions and checks two effects side by side: the stored record and
// the frames that reached the attached device. The usual setup order is record, selected uuid,
// view-model, then device, and the action comes last. Record pointers are compared where nothing
// may be replaced, request counts tell whether a frame went out, and payload bytes tell what it
// carried.
const QString kA = QStringLiteral("UUID-A");
constexpr int code(EnmCommand c) { return static_cast<int>(c); }
}  // namespace

// Three sources are tried in turn on one record: a preset mode, another custom slot, and the
// target slot itself. Custom modes 6, 7 and 8 stand for slots 0, 1 and 2, so the current mode
// decides where the values come from.
TEST_F(ViewModelFixture, CopyToCustomEqFromPresetAndCustomModes) {
    addRecord(kA, [](CorvaneModel& m) { m.soundMode = m.getSoundMode(2); });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    // Taken before the copy, so the expected values come from the mode itself and not from the
    // slot being checked.
    const auto mode2 = record(kA)->getSoundMode(2);

    vm->actions().copyToCustomEq(1);
    auto r = record(kA);
    EXPECT_EQ(r->customEq[1]->name, QStringLiteral("Custom2"));
    EXPECT_EQ(r->customEq[1]->baseSoundMode->value, 2);
    EXPECT_EQ(r->customEq[1]->values, std::vector<double>(mode2->eq.begin(), mode2->eq.end()));
    // ASSERT stops the test here on a wrong count, because back() on an empty list in the next
    // line would be undefined.
    ASSERT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 1);
    EXPECT_EQ(dev->requestsWithCode(code(EnmCommand::setPresetParameterRequest)).back().payload.at(0), 2)
        << "slot 1 travels as 2";

    // In custom mode 7 (slot 1), slot 0 gets a copy of slot 1.
    vm->events().onNotifySoundModeReceived(kA, 7);
    vm->actions().copyToCustomEq(0);
    r = record(kA);
    EXPECT_EQ(r->customEq[0]->values, r->customEq[1]->values);
    // The pointers are equal, so slot 0 takes over the base mode of slot 1 (mode 2) rather than
    // getting custom mode 7 as its base.
    EXPECT_EQ(r->customEq[0]->baseSoundMode.get(), r->customEq[1]->baseSoundMode.get());
    EXPECT_EQ(r->customEq[0]->name, QStringLiteral("Custom1"));

    // Into the current slot itself: no value changes, still sent.
    const auto valuesBefore = r->customEq[1]->values;
    vm->actions().copyToCustomEq(1);
    EXPECT_EQ(record(kA)->customEq[1]->values, valuesBefore);
    // The count runs from the start of the test: one frame for each of the three copies. The sound
    // mode notification in between adds none.
    EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 3);
}

// With soundMode null there is no source to copy from, and the mirroring action must stop as well.
// Slot 5 also lies past the three custom slots.
TEST_F(ViewModelFixture, CopyToCustomEqWithoutModeOrPresetsSendsNothing) {
    addRecord(kA, [](CorvaneModel& m) { m.soundMode = nullptr; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const auto before = record(kA);
    vm->actions().copyToCustomEq(0);
    vm->actions().copyToCustomEq(5);
    vm->actions().updateCustomEqValueRearFollowFront();
    EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 0);
    // Comparing pointers is stricter than comparing values: even an equal copy stored in place of
    // the record would fail.
    EXPECT_EQ(record(kA).get(), before.get());
}

// The expected count is one frame for the current custom slot, or slot 0 in a preset mode, plus
// one for each asymmetric slot. Custom 8 with slot 2 asymmetric gives 1 + 1 = 2, both for slot 2;
// custom 6 with slots 1 and 2 gives 1 + 2 = 3.
TEST_F(ViewModelFixture, MirroringRequestCounts) {
    struct Case {
        const char* what;
        int mode;
        std::vector<int> asymmetricSlots;
        int expectedRequests;
    } cases[] = {
        {"all symmetric, preset mode: slot 0 only", 2, {}, 1},
        {"custom 8, only slot 2 asymmetric: slot 2 twice", 8, {2}, 2},
        {"custom 6, slots 1 and 2 asymmetric", 6, {1, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case text doubles as the uuid, which gives each row its own record and device, so
        // frame counts do not add up across rows.
        const QString uuid = QString::fromLatin1(c.what);
        addRecord(uuid, [&](CorvaneModel& m) {
            m.soundMode = m.getSoundMode(c.mode);
            for (int s : c.asymmetricSlots) {
                // Presets are held by shared pointer, so the edit goes into a copy and only this
                // record's slot points to it.
                auto p = std::make_shared<CustomEq>(*m.customEq[s]);
                // Index 3 is in the front half and its rear partner is 3 + 12 = 15, so changing
                // one of the two makes the slot asymmetric.
                p->values[3] = 20;
                m.customEq[s] = p;
            }
        });
        if (!vm) makeViewModel();
        vm->selectCorvane(uuid);
        auto dev = attachDevice(uuid);
        // Holding the pointer keeps the earlier record alive, so it can be inspected after the
        // action has stored a new one.
        const auto old = record(uuid);
        vm->actions().updateCustomEqValueRearFollowFront();
        EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), c.expectedRequests);
        for (int s = 0; s < 3; ++s) {
            const auto& v = record(uuid)->customEq[s]->values;
            for (int j = 0; j < 12; ++j) EXPECT_EQ(v[j], v[j + 12]);
        }
        // Mirroring puts 20 at index 15 of the new record. If presets were edited in place, the 20
        // would show up here too.
        for (int s : c.asymmetricSlots) EXPECT_NE(old->customEq[s]->values[15], 20) << "old record untouched";
    }
}

// Mirroring pairs index j with j + 12, and a preset of three values has no such partners. It must
// come through with the same length and values.
TEST_F(ViewModelFixture, MirroringLeavesShortPresetAlone) {
    addRecord(kA, [](CorvaneModel& m) {
        auto p = std::make_shared<CustomEq>(*m.customEq[1]);
        p->values = {1, 2, 3};
        m.customEq[1] = p;
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->actions().updateCustomEqValueRearFollowFront();
    EXPECT_EQ(record(kA)->customEq[1]->values, (std::vector<double>{1, 2, 3}));
}

TEST_F(ViewModelFixture, PrimaryColorSettingSendsOnlyOnChange) {
    // Index 0 of the pair is the left level and index 1 the right, so this starts at left 3, right
    // 1.
    addRecord(kA, [](CorvaneModel& m) { m.primaryColorSettings[1] = {3, 1}; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const int setColour = code(EnmCommand::setPrimaryColorRequest);

    vm->actions().setPrimaryColorSetting(1, Side::left, 3.0);
    EXPECT_EQ(dev->count(setColour), 0);
    EXPECT_EQ(record(kA)->primaryColorSettings[1][0], 3.0);

    vm->actions().setPrimaryColorSetting(1, Side::left, 4.0);
    ASSERT_EQ(dev->count(setColour), 1);
    const auto payload = dev->requestsWithCode(setColour).back().payload;
    // Turns a colour channel from 0..1 into the percentage sent, by way of the 0..255 scale. For
    // 0.99, 252.45 rounds to 252, 252 / 255 * 100 is 98.8, and truncation gives 98; multiplying by
    // 100 directly would give 99.
    auto pct = [](double c) { return int(std::trunc(std::lround(c * 255) / 255.0 * 100)); };
    const auto l4 = NeckSpeakerLedColors::getColor(1, 4, Side::left, Model::tkvrm40, Region::common);
    const auto r1 = NeckSpeakerLedColors::getColor(1, 1, Side::right, Model::tkvrm40, Region::common);
    // Both sides travel although only the left level changed: three left percentages, three right
    // ones from the stored level 1, then a byte equal to the index passed in.
    EXPECT_EQ(std::vector<int>(payload.begin(), payload.begin() + 7),
              (std::vector<int>{pct(l4.red), pct(l4.green), pct(l4.blue), pct(r1.red), pct(r1.green), pct(r1.blue), 1}));
    EXPECT_EQ(record(kA)->primaryColorSettings[1][0], 4.0);

    // Rounding decides that the level changed and picks the colours sent (both sides' levels rounded alike);
    // the level is stored unrounded.
    auto sentColours = [&] {
        const auto p = dev->requestsWithCode(setColour).back().payload;
        return std::vector<int>(p.begin(), p.begin() + 7);
    };
    auto expected = [&](int leftLevel, int rightLevel) {
        const auto l = NeckSpeakerLedColors::getColor(1, leftLevel, Side::left, Model::tkvrm40, Region::common);
        const auto r = NeckSpeakerLedColors::getColor(1, rightLevel, Side::right, Model::tkvrm40, Region::common);
        return std::vector<int>{pct(l.red), pct(l.green), pct(l.blue), pct(r.red), pct(r.green), pct(r.blue), 1};
    };
    vm->actions().setPrimaryColorSetting(1, Side::right, 2.6);  // rounds to 3, differs from 1
    ASSERT_EQ(dev->count(setColour), 2);
    EXPECT_EQ(sentColours(), expected(4, 3));
    EXPECT_EQ(record(kA)->primaryColorSettings[1][1], 2.6);
    vm->actions().setPrimaryColorSetting(1, Side::left, 2.5);  // rounds away from zero to 3, differs from 4
    ASSERT_EQ(dev->count(setColour), 3);
    EXPECT_EQ(sentColours(), expected(3, 3));  // the stored right level 2.6 is sent as 3, not 2
    // The rounded new level is compared with the stored unrounded one: 3 against 2.5 counts as a
    // change, although both levels round to 3.
    vm->actions().setPrimaryColorSetting(1, Side::left, 2.6);  // rounds to 3, differs from the stored 2.5
    EXPECT_EQ(dev->count(setColour), 4);

    vm->actions().setPrimaryColorSetting(9, Side::left, 2.0);  // no such index
    EXPECT_EQ(dev->count(setColour), 4);
}

// Unlike the level setting, a direct colour is not compared with what was sent before, so two
// equal calls give two frames.
TEST_F(ViewModelFixture, PrimaryColorIsSentEveryTime) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const auto red = CorvaneColor::fromArgb(0xFFFF0000u);
    vm->actions().setPrimaryColor(red, red, 0);
    vm->actions().setPrimaryColor(red, red, 0);
    EXPECT_EQ(dev->count(code(EnmCommand::setPrimaryColorRequest)), 2);
    // The red channel is full, 255 / 255 * 100 = 100, and it is the first byte of the payload.
    EXPECT_EQ(dev->requests().back().payload.at(0), 100);
}

TEST_F(ViewModelFixture, PowerOffSendsRebootAndPublishesNothing) {
    addRecord(kA, [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::ready; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    vm->forceRefreshScreen();
    // Read after the refresh, so that a publication caused by the refresh is not counted against
    // powerOff().
    const int n = publications;
    vm->actions().powerOff();
    ASSERT_EQ(dev->count(code(EnmCommand::rebootRequest)), 1);
    EXPECT_EQ(dev->requestsWithCode(code(EnmCommand::rebootRequest)).back().payload.at(0), 1);
    EXPECT_EQ(publications, n);
    // Sending the request must not mark the transmitter as gone; the record keeps its state.
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::ready);
}
