// Sound settings: what reaches the device (as received frames) and what the returned record keeps.
#include <gtest/gtest.h>

#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "services/audio_control_service.h"
#include "services/session_fixture.h"

namespace {

using Update = CorvaneModelPtr (*)(const CorvaneModelPtr&, double, bool);

// Ties an update function to the record field it changes and the frame code it sends, so one table
// of cases can run against all five settings.
struct NumericOp {
    const char* name;
    Update update;
    // A pointer to member lets the test set the old value and read the new one without knowing
    // which setting it is working on.
    double CorvaneModel::*field;
    int code;
};

const NumericOp numericOps[] = {
    {"volume", &AudioControlService::updateVolume, &CorvaneModel::volume, 0x22},
    {"speakerBalance", &AudioControlService::updateSpeakerBalance, &CorvaneModel::speakerBalance, 0x28},
    {"bassLevel", &AudioControlService::updateBassLevel, &CorvaneModel::bassLevel, 0x2C},
    {"chatVolume", &AudioControlService::updateChatVolume, &CorvaneModel::chatVolume, 0x2A},
    {"volumeBalance", &AudioControlService::updateVolumeBalance, &CorvaneModel::volumeBalance, 0x57},
};

// One step from an old to a next value. The send flag says whether the change may go to the
// device, and attached says whether the record has a session. Both must be true before a frame can
// go out.
struct NumericCase {
    double old;
    double next;
    bool send;
    bool attached;
    std::optional<uint8_t> sent;  // payload byte, or nothing sent
};

const NumericCase numericCases[] = {
    {0, 0.4, true, true, std::nullopt},   // both round to 0
    {0.4, 0.5, true, true, 1},            // half rounds up
    {0.5, 1.4, true, true, std::nullopt}, // both 1
    {1.4, 1.5, true, true, 2},
    {2.4, 2.5, true, true, 3},
    {5.0, 5.49, true, true, std::nullopt},
    {5.49, 5.5, true, true, 6},
    {5.5, 6.0, true, true, std::nullopt},  // the drag's final value sends nothing more
    {-2.4, -2.5, true, true, 0xFD},       // -3: halves away from zero, low 8 bits
    {3, 7, false, true, std::nullopt},    // a device report is never sent back
    {3, 7, true, false, std::nullopt},    // no session
};

TEST(AudioControlService, NumericSettingsSendOnlyWhenTheRoundedValueChanges) {
    for (const auto& op : numericOps) {
        for (const auto& c : numericCases) {
            SCOPED_TRACE(testing::Message() << op.name << " " << c.old << " -> " << c.next << " send " << c.send
                                            << " attached " << c.attached);
            // A new fixture for each case means that received() holds only the frames of that
            // case.
            SessionFixture f;
            const auto record = f.record([&](CorvaneModel& m) { m.*(op.field) = c.old; }, c.attached);
            const auto next = op.update(record, c.next, c.send);
            EXPECT_EQ((*next).*(op.field), c.next);  // unrounded
            EXPECT_EQ((*record).*(op.field), c.old);  // input untouched
            // A new record is returned even when nothing is sent, because the unrounded value
            // still has to be kept.
            EXPECT_NE(next.get(), record.get());
            if (c.sent) EXPECT_EQ(f.received(), (Received{{op.code, Bytes{*c.sent}}}));
            else EXPECT_TRUE(f.received().empty());
        }
    }
}

TEST(AudioControlService, ADragBuildsOnTheLastValueGiven) {
    SessionFixture f;
    auto r = f.record();
    // Each step starts from the record the previous one returned. The rounded values run 0, 1, 1,
    // 2, 2, 2, so only 0.5 and 1.5 send, and the record ends at the exact 2.49.
    for (double v : {0.4, 0.5, 1.4, 1.5, 1.6, 2.49}) r = AudioControlService::updateVolume(r, v, true);
    EXPECT_EQ(f.received(0x22), (std::vector<Bytes>{{1}, {2}}));
    EXPECT_EQ(r->volume, 2.49);
}

TEST(AudioControlService, ADeviceReportBecomesTheComparisonBase) {
    SessionFixture f;
    // The reported 10 is stored without being sent. The following 10.3 also rounds to 10, so it
    // stays silent; compared with the value before the report, it would have gone out.
    auto r = AudioControlService::updateVolume(f.record(), 10, false);
    r = AudioControlService::updateVolume(r, 10.3, true);
    EXPECT_TRUE(f.received().empty());
}

TEST(AudioControlService, SwitchesAndModesSendEveryTimeTheyAreAsked) {
    SessionFixture f;
    const auto modes = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
    // The test indexes up to modes[7], so a shorter list has to stop it here.
    ASSERT_GE(modes.size(), 8u);
    auto r = f.record([&](CorvaneModel& m) {
        m.virtualSurround = true;
        m.soundMode = modes[2];
    });
    // Unlike the numeric settings, a repeated value is sent again: surround is already on, yet
    // both calls produce a frame. The third call has send off, so it changes the record only.
    r = AudioControlService::updateVirtualSurround(r, true, true);
    r = AudioControlService::updateVirtualSurround(r, true, true);
    r = AudioControlService::updateVirtualSurround(r, false, false);
    EXPECT_FALSE(r->virtualSurround);
    // This mode is already the current one and is still sent, as with the switch above.
    r = AudioControlService::updateSoundMode(r, modes[2], true);
    r = AudioControlService::updateSoundMode(r, modes[7], true);  // custom: its id only
    EXPECT_EQ(r->soundMode.get(), modes[7].get());
    r = AudioControlService::updateSoundMode(r, modes[1], false);
    EXPECT_EQ(r->soundMode.get(), modes[1].get());
    EXPECT_EQ(f.received(), (Received{{0x3A, {1}},
                                      {0x3A, {1}},
                                      {0x26, {static_cast<uint8_t>(modes[2]->value)}},
                                      {0x26, {static_cast<uint8_t>(modes[7]->value)}}}));
}

TEST(AudioControlService, AClosedSessionStillUpdatesTheRecord) {
    SessionFixture f;
    // The record is built on a session that is already closed. The update must keep the value and
    // send nothing.
    f.session->close();
    const auto r = AudioControlService::updateVolume(f.record([](CorvaneModel& m) { m.volume = 1; }), 9, true);
    EXPECT_EQ(r->volume, 9);
    EXPECT_TRUE(f.received().empty());
    EXPECT_EQ(AudioControlService::updateVirtualSurround(r, false, true)->virtualSurround, false);
}

// ---- equaliser

class EqualiserTest : public ::testing::Test {
protected:
    CorvaneModelPtr withMode(int modeIndex, bool attached = true) {
        return f.record(
            [&](CorvaneModel& m) {
                const auto modes = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
                m.soundMode = modes.at(static_cast<size_t>(modeIndex));
                // Gives each band a value that shows where it came from: 10 + slot + band * 0.1,
                // so slot 1, band 4 is 11.4. In this mode list, indexes 6, 7 and 8 are the custom
                // modes for slots 0, 1 and 2.
                for (int slot = 0; slot < 3; ++slot) {
                    auto eq = std::make_shared<CustomEq>();
                    eq->name = QStringLiteral("Preset%1").arg(slot + 1);
                    eq->baseSoundMode = modes[0];
                    for (int b = 0; b < 24; ++b) eq->values.push_back(10 + slot + b * 0.1);
                    m.customEq.push_back(eq);
                }
            },
            attached);
    }
    // Builds the payload expected for a whole preset: the slot number counted from 1, the 24
    // rounded band values and the id of the base sound mode, 26 bytes in all.
    static Bytes presetFrame(int slot, const CustomEq& eq) {
        Bytes b{static_cast<uint8_t>(slot + 1)};
        for (double v : eq.values) b.push_back(static_cast<uint8_t>(AudioControlService::round(v)));
        b.push_back(static_cast<uint8_t>(eq.baseSoundMode->value));
        return b;
    }
    SessionFixture f;
};

TEST_F(EqualiserTest, PresetModeGivesItsCurveAndIsNotEdited) {
    const auto r = withMode(1);
    ASSERT_FALSE(r->soundMode->isCustom);
    for (int band : {0, 5, 23}) EXPECT_EQ(AudioControlService::getEqValue(*r, band), r->soundMode->eq[band]);
    // Getting the same pointer back means no new record was made, which is how these functions
    // report that there was nothing to edit.
    EXPECT_EQ(AudioControlService::updateCustomEqValue(r, 3, 20).get(), r.get());
    EXPECT_EQ(AudioControlService::updateCustomEqValueFrontRear(r, 3, 20).get(), r.get());
    EXPECT_TRUE(f.received().empty());
}

TEST_F(EqualiserTest, CustomModeEditsOnlyItsSlotAndSendsItsPreset) {
    const auto r = withMode(7);  // custom slot 1
    ASSERT_EQ(r->soundMode->value, 7);
    EXPECT_DOUBLE_EQ(AudioControlService::getEqValue(*r, 4), 11.4);  // the stored, unrounded value

    // The band goes from 11.4 to 15.6, or 11 to 16 once rounded, so the edit is sent.
    const auto next = AudioControlService::updateCustomEqValue(r, 4, 15.6);
    EXPECT_DOUBLE_EQ(next->customEq[1]->values[4], 15.6);
    // Band 16 is the rear partner of band 4, since the pairs lie 12 apart. Editing a single band
    // must leave it alone.
    EXPECT_DOUBLE_EQ(next->customEq[1]->values[16], r->customEq[1]->values[16]);
    EXPECT_EQ(next->customEq[1]->name, QStringLiteral("Preset2"));
    for (int slot : {0, 2}) {
        EXPECT_EQ(next->customEq[slot]->values, r->customEq[slot]->values);
        EXPECT_NE(next->customEq[slot].get(), r->customEq[slot].get());  // fresh objects
    }
    EXPECT_DOUBLE_EQ(r->customEq[1]->values[4], 11.4);  // input preset untouched
    EXPECT_EQ(f.received(), (Received{{0x34, presetFrame(1, *next->customEq[1])}}));
    EXPECT_EQ(f.received(0x34)[0][0], 2);  // slot number 2

    // The frame from the first edit is dropped, so the empty list below speaks for the second edit
    // alone.
    f.forget();
    const auto same = AudioControlService::updateCustomEqValue(next, 4, 15.9);  // both round to 16
    EXPECT_DOUBLE_EQ(same->customEq[1]->values[4], 15.9);
    EXPECT_TRUE(f.received().empty());
}

TEST_F(EqualiserTest, FrontRearSetsBothBandsAndIsJudgedOnTheFront) {
    const auto r = withMode(6);  // slot 0: band 3 is 10.3, band 15 is 11.5
    const auto moved = AudioControlService::updateCustomEqValueFrontRear(r, 3, 10.4);
    EXPECT_DOUBLE_EQ(moved->customEq[0]->values[3], 10.4);
    EXPECT_DOUBLE_EQ(moved->customEq[0]->values[15], 10.4);
    EXPECT_TRUE(f.received().empty());  // front 10.3 -> 10.4 both 10, though the rear changed

    // The front band now goes from 10 to 18 after rounding. The frame carries the whole preset, so
    // the rear value that was held back by the previous edit is brought up to date as well.
    const auto sent = AudioControlService::updateCustomEqValueFrontRear(moved, 3, 18);
    EXPECT_EQ(f.received(), (Received{{0x34, presetFrame(0, *sent->customEq[0])}}));
    EXPECT_DOUBLE_EQ(r->customEq[0]->values[15], 11.5);
}

TEST_F(EqualiserTest, MissingModePresetOrBandChangesNothing) {
    // No current mode.
    const auto none = f.record();
    // 12.0 is the value given whenever there is no curve or band to read, here because the record
    // has no sound mode.
    EXPECT_EQ(AudioControlService::getEqValue(*none, 3), 12.0);
    EXPECT_EQ(AudioControlService::updateCustomEqValue(none, 3, 20).get(), none.get());
    // Custom mode but no presets yet.
    const auto noPresets = f.record([](CorvaneModel& m) {
        m.soundMode = SoundModeFactory::createFor(Model::tkvrm40, Region::common).at(8);
    });
    EXPECT_EQ(AudioControlService::getEqValue(*noPresets, 3), 12.0);
    EXPECT_EQ(AudioControlService::updateCustomEqValueFrontRear(noPresets, 3, 20).get(), noPresets.get());
    // Bands outside the curve.
    const auto r = withMode(6);
    for (int band : {-1, 24}) EXPECT_EQ(AudioControlService::updateCustomEqValue(r, band, 20).get(), r.get());
    // The valid range is narrower for a pair. Band 12 exists on its own, but its partner would be
    // 12 + 12 = 24, one past the last band.
    for (int band : {-1, 12}) EXPECT_EQ(AudioControlService::updateCustomEqValueFrontRear(r, band, 20).get(), r.get());
    EXPECT_EQ(AudioControlService::getEqValue(*r, 24), 12.0);
    EXPECT_TRUE(f.received().empty());
}

TEST_F(EqualiserTest, WithoutASessionTheEditIsKeptAndNothingIsSent) {
    const auto r = withMode(8, false);
    const auto next = AudioControlService::updateCustomEqValue(r, 0, 2);
    // The last slot starts at 12.0 in band 0, so the 2 can only come from the edit.
    EXPECT_DOUBLE_EQ(next->customEq[2]->values[0], 2);
    EXPECT_TRUE(f.received().empty());
}

}  // namespace
