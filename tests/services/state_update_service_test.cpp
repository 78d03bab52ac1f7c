// Device settings and the two status decoders: the frames the device received and the record returned.
#include <gtest/gtest.h>

#include "model/custom_eq.h"
#include "model/device_settings.h"
#include "model/neck_speaker_led_colors.h"
#include "platform/corvane_error.h"
#include "services/session_fixture.h"
#include "platform/logger.h"
#include "services/state_update_service.h"

namespace {

using S = StateUpdateService;

// Every switch runs through all four mixes of session and send flag. The new value must reach the
// record in all four, while a frame goes out only when both are true. Sending and storing are
// separate outcomes.
TEST(StateUpdateService, SwitchesSendWhenAskedWithASession) {
    struct Case {
        const char* name;
        // The caller passes send on each call: true for a change to push to the device, false to
        // change the record alone.
        std::function<CorvaneModelPtr(const CorvaneModelPtr&, bool send)> update;
        std::function<bool(const CorvaneModel&)> stored;
        int code;
        uint8_t byte;
    };
    const Case cases[] = {
        {"selector hdmi", [](auto& r, bool s) { return S::updateSelector(r, Selector::hdmi, s); },
         [](auto& m) { return m.selector == Selector::hdmi; }, 0x4A, 1},
        {"selector bluetooth", [](auto& r, bool s) { return S::updateSelector(r, Selector::bluetooth, s); },
         [](auto& m) { return m.selector == Selector::bluetooth; }, 0x4A, 3},
        {"cec off", [](auto& r, bool s) { return S::updateCecOnOff(r, false, s); },
         [](auto& m) { return !m.cecOnOff; }, 0x51, 0},
        {"chat bluetooth", [](auto& r, bool s) { return S::updateChatInputSelector(r, ChatSelector::bluetooth, s); },
         [](auto& m) { return m.chatSelectorSetting == ChatSelector::bluetooth; }, 0x53, 1},
        {"chat usb", [](auto& r, bool s) { return S::updateChatInputSelector(r, ChatSelector::usbChat, s); },
         [](auto& m) { return m.chatSelectorSetting == ChatSelector::usbChat; }, 0x53, 0},
        {"bt auto connect off", [](auto& r, bool s) { return S::updateBtAutoConnect(r, false, s); },
         [](auto& m) { return !m.btAutoConnect; }, 0x5C, 0},
        {"power-on sound", [](auto& r, bool s) { return S::updatePowerOnSound(r, true, s); },
         [](auto& m) { return m.powerOnSound; }, 0x55, 1},
        {"lighting off", [](auto& r, bool s) { return S::updateLighting(r, false, s); },
         [](auto& m) { return !m.lighting; }, 0x30, 0},
    };
    for (const auto& c : cases) {
        for (bool attached : {true, false}) {
            for (bool send : {true, false}) {
                SCOPED_TRACE(testing::Message() << c.name << " attached " << attached << " send " << send);
                // A fresh fixture for each combination keeps the recorded requests of one pass out
                // of the next, so the exact comparison below sees just the two calls made here.
                SessionFixture f;
                const auto record = f.record({}, attached);
                auto next = c.update(record, send);
                EXPECT_TRUE(c.stored(*next));
                next = c.update(next, send);  // the same value again: sent again, nothing compared
                EXPECT_TRUE(c.stored(*next));
                if (attached && send) EXPECT_EQ(f.received(), (Received{{c.code, {c.byte}}, {c.code, {c.byte}}}));
                else EXPECT_TRUE(f.received().empty());
            }
        }
    }
}

// This update takes no send flag, so an attached session is enough to make it send. The frame
// carries only 0 or 1. The stored 12 minutes stay in the record and are not part of the payload.
TEST(StateUpdateService, AutoOffSwitchAlwaysSendsAndKeepsTheDuration) {
    SessionFixture f;
    auto r = S::updateAutoOff(f.record([](CorvaneModel& m) { m.autoOffDuration = 12; }), false);
    r = S::updateAutoOff(r, true);
    EXPECT_TRUE(r->autoOff);
    EXPECT_EQ(r->autoOffDuration, 12);
    EXPECT_EQ(f.received(), (Received{{0x2E, {0}}, {0x2E, {1}}}));
    // The same device still holds the two frames from above. Without clearing them the empty check
    // for the detached record would fail.
    f.forget();
    EXPECT_FALSE(S::updateAutoOff(f.record({}, false), false)->autoOff);
    EXPECT_TRUE(f.received().empty());
}

// Three values come from one input. The record keeps the minutes as given, the auto-off flag
// follows whether they are zero, and the byte is rounded and capped at 20. Whether to send is
// decided on the rounded minutes before the cap: 25 -> 30 sends although both are capped to 20,
// while 5 -> 4.6 does not.
TEST(StateUpdateService, AutoOffDuration) {
    struct Case {
        double old;
        double minutes;
        bool send;
        bool attached;
        std::optional<uint8_t> sent;
        bool autoOff;
    };
    const Case cases[] = {
        {5, 25, true, true, 20, true},             // clamped at 20 minutes
        {5, 20.4, true, true, 20, true},
        {25, 30, true, true, 20, true},            // rounded value changed: 20 again
        {5, 0, true, true, 0, false},
        {5, 4.6, true, true, std::nullopt, true},  // both round to 5
        {5, 5.5, true, true, 6, true},
        {5, 0, false, true, std::nullopt, false},  // a report of 0 switches auto-off off, sends nothing
        {0, 12, false, true, std::nullopt, true},
        {5, 12, true, false, std::nullopt, true},
        {5, -3, true, true, 0xFD, true},           // no lower limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.old << " -> " << c.minutes << " send " << c.send);
        SessionFixture f;
        // The record starts with auto-off opposite to the expected result, so the flag check below
        // passes only if the update wrote it.
        const auto r = S::updateAutoOffDuration(
            f.record([&](CorvaneModel& m) { m.autoOffDuration = c.old; m.autoOff = !c.autoOff; }, c.attached),
            c.minutes, c.send);
        // Rounding and clamping apply to the frame alone: 25 minutes are sent as 20 but stay 25 in
        // the record.
        EXPECT_EQ(r->autoOffDuration, c.minutes);
        EXPECT_EQ(r->autoOff, c.autoOff);
        if (c.sent) EXPECT_EQ(f.received(), (Received{{0x2E, {*c.sent}}}));
        else EXPECT_TRUE(f.received().empty());
    }
}

// One request carries all three delays in the order USB, HDMI, TV, each as round(ms / 10) * 10. It
// goes out only when the changed delay moves to another step: 30 -> 44 goes from step 3 to step 4
// and sends 40, while 30 -> 34.9 stays on step 3 and sends nothing.
TEST(StateUpdateService, AudioDelaysSendAllThreeOnTheirTenMillisecondStep) {
    // The members of Case reuse these names, but they hide the enumerators only inside the struct.
    // In the loop a bare usb is the enumerator and c.usb is the stored delay.
    enum Which { usb, hdmi, tv };
    struct Case {
        Which which;
        double usb, hdmi, tv;  // stored
        double ms;
        bool send;
        std::optional<std::array<uint8_t, 3>> sent;
    };
    const Case cases[] = {
        // The untouched delays go on their ten-millisecond step too: 37.5 is sent as 40, never truncated to 37.
        {usb, 30, 37.5, 100, 44, true, std::array<uint8_t, 3>{40, 40, 100}},
        {usb, 30, 37.5, 100, 34.9, true, std::nullopt},  // both step 3
        {usb, 30, 37.5, 100, 35, true, std::array<uint8_t, 3>{40, 40, 100}},  // 3.5 rounds to 4
        {usb, 30, 37.5, 100, 44, false, std::nullopt},
        {hdmi, 30, 37.5, 100, 55, true, std::array<uint8_t, 3>{30, 60, 100}},
        {hdmi, 30, 37.5, 100, 44.9, true, std::nullopt},  // step 4 both
        {tv, 44.9, 37.5, 100, 124, true, std::array<uint8_t, 3>{40, 40, 120}},
        {tv, 0, 0, 0, 5, true, std::array<uint8_t, 3>{0, 0, 10}},  // 0.5 rounds away from zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.which << " -> " << c.ms << " send " << c.send);
        SessionFixture f;
        const auto record = f.record([&](CorvaneModel& m) {
            m.usbAudioDelay = c.usb;
            m.hdmiAudioDelay = c.hdmi;
            m.tvAudioDelay = c.tv;
        });
        const auto r = c.which == usb    ? S::updateUsbAudioDelay(record, c.ms, c.send)
                       : c.which == hdmi ? S::updateHdmiAudioDelay(record, c.ms, c.send)
                                         : S::updateTvAudioDelay(record, c.ms, c.send);
        // The record takes the exact milliseconds, not the step that was sent, and the other two
        // delays keep their stored values even though they were rounded for the frame.
        EXPECT_EQ(r->usbAudioDelay, c.which == usb ? c.ms : c.usb);
        EXPECT_EQ(r->hdmiAudioDelay, c.which == hdmi ? c.ms : c.hdmi);
        EXPECT_EQ(r->tvAudioDelay, c.which == tv ? c.ms : c.tv);
        if (c.sent) EXPECT_EQ(f.received(), (Received{{0x4F, Bytes(c.sent->begin(), c.sent->end())}}));
        else EXPECT_TRUE(f.received().empty());
    }
    // With no session, a send request still has to return normally and leave the device without
    // frames.
    SessionFixture f;
    S::updateUsbAudioDelay(f.record({}, false), 50, true);
    EXPECT_TRUE(f.received().empty());
}

TEST(StateUpdateService, OperationSoundLevel) {
    const std::tuple<double, double, bool, std::optional<uint8_t>> cases[] = {
        {2, 2.5, true, 3}, {2, 2.4, true, std::nullopt}, {2, 4, false, std::nullopt}, {3.6, 3.5, true, std::nullopt}};
    for (const auto& [old, level, attached, sent] : cases) {
        SCOPED_TRACE(testing::Message() << old << " -> " << level);
        SessionFixture f;
        const auto r = S::updateOPSoundLevel(f.record([&](CorvaneModel& m) { m.opSoundLevel = old; }, attached), level);
        EXPECT_EQ(r->opSoundLevel, level);
        if (sent) EXPECT_EQ(f.received(), (Received{{0xB0, {*sent}}}));
        else EXPECT_TRUE(f.received().empty());
    }
}

// A setting the device only reports takes a new value from here too, and nothing goes out for it.
TEST(StateUpdateService, ReportedOnlySettingsAreNeverSent) {
    // The cases come from the settings table itself, so a value added there as never sent is
    // covered without touching this test.
    for (const DeviceValue* v : device_settings::values) {
        if (v->send != DeviceSend::never) continue;
        SCOPED_TRACE(v->key);
        SessionFixture f;
        // The session is attached and send is true, so the entry's own send rule is the only thing
        // left to hold the frame back.
        const auto r = S::updateValue(f.record(), *v, 1, true);
        EXPECT_EQ(v->get(*r), 1);
        EXPECT_TRUE(f.received().empty());
    }
}

// The payload is six colour bytes, red, green and blue for the left side and then the right,
// followed by 2 and 1. The colours are looked up from the index, the rounded level of each side,
// the model and the region, so model and region must be set on the record first.
TEST(StateUpdateService, LedIndexSendsTheLampColoursOfItsLevels) {
    SessionFixture f;
    const auto record = f.record([](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::lumenfall;
        // Index 2 selects the third pair. It is the only one that rounds to levels 4 and 1, so
        // reading another entry would look up different levels.
        m.primaryColorSettings = {{2, 2}, {0, 4}, {3.7, 1.2}, {1, 1}};
    });
    const auto r = S::updateLedIndex(record, 2, true);
    EXPECT_EQ(r->ledIndex, 2);
    // The percentage is truncated, not rounded: 0.29 * 100 is slightly below 29 in a double and
    // becomes 28. The sending code has to convert the same way for the bytes to match.
    auto pct = [](double c) { return static_cast<uint8_t>(static_cast<int>(c * 100)); };
    // Levels rounded as the brightness sliders round them: 3.7 -> 4, 1.2 -> 1.
    const auto left = NeckSpeakerLedColors::getColor(2, 4, Side::left, Model::tkvrm20x, Region::lumenfall);
    const auto right = NeckSpeakerLedColors::getColor(2, 1, Side::right, Model::tkvrm20x, Region::lumenfall);
    const Bytes expected{pct(left.red),  pct(left.green),  pct(left.blue), pct(right.red),
                         pct(right.green), pct(right.blue), 2,              1};
    EXPECT_EQ(f.received(), (Received{{0x66, expected}}));
}

TEST(StateUpdateService, LedIndexOutsideItsRangeIsRefusedBeforeSending) {
    SessionFixture f;
    const auto record = f.record();
    // The full 64-bit index has to be checked before any narrowing: cast to uint8_t, 300 would
    // become 44 and -1 would become 255.
    for (int64_t index : {-1, 4, 300}) EXPECT_THROW(S::updateLedIndex(record, index, true), CorvaneRangeError) << index;
    EXPECT_TRUE(f.received().empty());
    EXPECT_EQ(S::updateLedIndex(record, 5, false)->ledIndex, 5);  // a report is stored as given
    EXPECT_TRUE(f.received().empty());
    // A record without a session accepts index 3 with send true, next to the first refused value,
    // 4.
    EXPECT_EQ(S::updateLedIndex(f.record({}, false), 3, true)->ledIndex, 3);
}

// A closed session differs from a missing one: the record still points to it, so the updates take
// the sending path. They must neither throw nor lose the new value when nothing can be delivered.
TEST(StateUpdateService, AClosedSessionStillUpdatesTheRecord) {
    SessionFixture f;
    // The fixture's destructor closes this session again, so a second close has to be harmless.
    f.session->close();
    // The flags are filled in because the enable update refuses a position outside the list. Each
    // later call works on the record returned by the one before, so the checks at the end also
    // show that no update drops an earlier change.
    auto r = f.record([](CorvaneModel& m) { m.soundModeEnable = std::vector<bool>(9, true); });
    r = S::updateSelector(r, Selector::tv, true);
    r = S::updateAutoOffDuration(r, 15, true);
    r = S::updateHdmiAudioDelay(r, 80, true);
    r = S::updateLedIndex(r, 1, true);
    r = S::updateSoundModeEnable(r, 0, false);
    EXPECT_EQ(r->selector, Selector::tv);
    EXPECT_EQ(r->autoOffDuration, 15);
    EXPECT_EQ(r->hdmiAudioDelay, 80);
    EXPECT_EQ(r->ledIndex, 1);
    EXPECT_FALSE(r->soundModeEnable[0]);
    EXPECT_TRUE(f.received().empty());
}

const std::vector<bool> nineOn(9, true);
// A permutation of 0 to 8 that is not in ascending order, so a payload built from positions
// instead of the stored ids would not match.
const std::vector<int64_t> nineOrder{3, 1, 0, 2, 4, 5, 8, 7, 6};

// Changing one flag sends the full state: two bytes of flags, then the nine ids. Flags 0 to 5 are
// bits 0 to 5 of the first byte and flags 6 to 8 are bits 0 to 2 of the second. With flag 4 off,
// 0x3F loses 0x10 and becomes 0x2F, and the second byte stays 0x07.
TEST(StateUpdateService, SoundModeEnableSendsTheNewFlagsWithTheStoredOrder) {
    SessionFixture f;
    const auto record = f.record([](CorvaneModel& m) {
        m.soundModeEnable = nineOn;
        m.soundModeOrder = nineOrder;
    });
    const auto r = S::updateSoundModeEnable(record, 4, false);
    std::vector<bool> flags = nineOn;
    flags[4] = false;
    EXPECT_EQ(r->soundModeEnable, flags);
    // The update returns a changed copy. The record passed in keeps its flags, so other holders of
    // it see no change.
    EXPECT_EQ(record->soundModeEnable, nineOn);
    const auto again = S::updateSoundModeEnable(r, 4, false);  // same value: sent again
    EXPECT_EQ(f.received(), (Received{{0x32, {0x2F, 0x07, 3, 1, 0, 2, 4, 5, 8, 7, 6}},
                                      {0x32, {0x2F, 0x07, 3, 1, 0, 2, 4, 5, 8, 7, 6}}}));
    f.forget();
    // The valid positions are 0 to 8. Both neighbours are refused before a frame is built or sent.
    for (int position : {-1, 9}) EXPECT_THROW(S::updateSoundModeEnable(record, position, true), CorvaneRangeError);
    EXPECT_TRUE(f.received().empty());
}

// The counterpart of the enable update: same request, with the order new and the flags taken from
// the record. Flag 7 is bit 1 of the second byte, so switching it off turns 0x07 into 0x05.
TEST(StateUpdateService, SoundModeOrderSendsTheStoredFlagsWithTheNewOrder) {
    SessionFixture f;
    auto flags = nineOn;
    flags[7] = false;
    const auto record = f.record([&](CorvaneModel& m) {
        m.soundModeEnable = flags;
        m.soundModeOrder = nineOrder;
    });
    const std::vector<int64_t> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(S::updateSoundModeOrder(record, order)->soundModeOrder, order);
    EXPECT_EQ(f.received(), (Received{{0x32, {0x3F, 0x05, 0, 1, 2, 3, 4, 5, 6, 7, 8}}}));
    f.forget();
    S::updateSoundModeOrder(f.record({}, false), order);
    S::updateSoundModeEnable(f.record([](CorvaneModel& m) { m.soundModeEnable = nineOn; }, false), 0, false);
    EXPECT_TRUE(f.received().empty());
}

// Builds a sound mode report: flag bytes at 0 and 1, ids from 2 on. Twelve ids fill bytes 2 to 13,
// and the rest is zero.
Bytes soundModeDetail(uint8_t a, uint8_t b, std::vector<uint8_t> order) {
    Bytes p{a, b};
    p.insert(p.end(), order.begin(), order.end());
    p.resize(59, 0);  // the whole value area of a frame
    return p;
}

// A twelve-mode report keeps the nine-mode bits for flags 0 to 8 and puts the other three in the
// bits left free. 0x40 with 0x08 sets flags 9 and 11. In 0x81 with 0xF2, bit 0 and bit 7 of the
// first byte give flags 0 and 10, and bit 1 of the second gives flag 7.
TEST(StateUpdateService, SoundModeDetailBitLayout) {
    SessionFixture f;
    const auto record = f.record([](CorvaneModel& m) { m.model = Model::tkvrm40; });
    // Descending ids differ from their positions, so a decoder that stored positions would fail
    // the order check.
    const std::vector<uint8_t> ids{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    const std::vector<int64_t> order(ids.begin(), ids.end());

    auto r = S::updateSoundModeOrderEnable(record, soundModeDetail(0x3F, 0x07, ids));
    EXPECT_EQ(r->soundModeEnable, (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(r->soundModeOrder, order);
    r = S::updateSoundModeOrderEnable(record, soundModeDetail(0x40, 0x08, ids));
    EXPECT_EQ(r->soundModeEnable, (std::vector<bool>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
    r = S::updateSoundModeOrderEnable(record, soundModeDetail(0x81, 0xF2, ids));  // bits 4..7 of byte 1 unread
    EXPECT_EQ(r->soundModeEnable, (std::vector<bool>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_TRUE(f.received().empty());  // decoders never send

    // Two flag bytes and eleven ids, one byte short of a full list of twelve.
    const Bytes shortPayload(13, 0);
    EXPECT_THROW(S::updateSoundModeOrderEnable(record, shortPayload), CorvaneRangeError);
}

// A report for these models may carry ids and flag bits for modes they lack. Only ids below 9 and
// the first nine flags may reach the record, and the ids must form a complete set of nine,
// otherwise the whole report is dropped.
TEST(StateUpdateService, NineModeDevicesKeepNineFlagsAndTheirOwnIds) {
    for (Model model : {Model::tkvrm20, Model::tkvrm20x}) {
        SCOPED_TRACE(enumName(model).toStdString());
        SessionFixture f;
        const auto record = f.record([&](CorvaneModel& m) {
            m.model = model;
            m.soundModeEnable = nineOn;
            m.soundModeOrder = nineOrder;
        });
        // Twelve ids with 9..11 mixed in: the ids below 9 stay, in their order.
        const auto r = S::updateSoundModeOrderEnable(
            record, soundModeDetail(0xFE, 0x0D, {9, 2, 0, 10, 1, 3, 11, 4, 5, 6, 8, 7}));
        EXPECT_EQ(r->soundModeEnable, (std::vector<bool>{0, 1, 1, 1, 1, 1, 1, 0, 1}));
        EXPECT_EQ(r->soundModeOrder, (std::vector<int64_t>{2, 0, 1, 3, 4, 5, 6, 8, 7}));

        // The nine ids followed by zeros, the layout of the nine-mode request itself: applied.
        const auto padded = S::updateSoundModeOrderEnable(
            record, soundModeDetail(0x3F, 0x05, {8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0}));
        // The ninth id is mode 0 itself and the three zeros after it are padding. Filtering by
        // "below 9" alone would keep all twelve entries, so the padded layout has to be told apart
        // from a list with repeated ids.
        EXPECT_EQ(padded->soundModeEnable, (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 0, 1}));
        EXPECT_EQ(padded->soundModeOrder, (std::vector<int64_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));

        // Ids that are not the nine modes once each: the stored lists stay, and the log says so.
        for (const std::vector<uint8_t>& ids : std::vector<std::vector<uint8_t>>{
                 {0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11},  // a duplicate
                 {0, 1, 2, 3, 4, 5, 6, 7, 9, 0, 0, 0},    // mode 8 missing before the zeros
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 5}}) {  // padding that is not zeros
            const Logger::Level saved = logger().threshold();
            // The threshold is set to warning so that an inherited stricter level cannot hide the
            // message. The saved level is put back after the call for the tests that follow.
            logger().setThreshold(Logger::Level::warning);
            testing::internal::CaptureStderr();
            const auto kept = S::updateSoundModeOrderEnable(record, soundModeDetail(0x00, 0x00, ids));
            const std::string log = testing::internal::GetCapturedStderr();
            logger().setThreshold(saved);
            // This compares pointers: a rejected report returns the very same record. The zero
            // flag bytes are ignored too, although they would have switched all modes off.
            EXPECT_EQ(kept, record);
            EXPECT_NE(log.find("sound mode detail"), std::string::npos) << log;
        }
    }
}

// Presets hold 24 gains, front bands at 0 to 11 and rear bands at 12 to 23. The report numbers
// presets from 1, so preset 2 is slot 1, named "Mine1" here.
class CustomPresetTest : public ::testing::Test {
protected:
    CorvaneModelPtr withPresets(bool combined = true) {
        return f.record([&](CorvaneModel& m) {
            m.displayBothFrontRearEq = combined;
            const auto modes = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
            for (int slot = 0; slot < 3; ++slot) {
                // Each slot gets its own object, so a write to one preset cannot show up in
                // another.
                auto eq = std::make_shared<CustomEq>();
                eq->name = QStringLiteral("Mine%1").arg(slot);
                eq->baseSoundMode = modes[0];
                // All gains start equal, so front and rear match. 12 also differs from the gains
                // the tests send, which makes an unwritten band visible.
                eq->values.assign(24, 12.0);
                m.customEq.push_back(eq);
            }
        });
    }
    // Preset number, 12 front gains, 12 rear gains, base mode id.
    static Bytes preset(uint8_t number, uint8_t front, uint8_t rear, uint8_t base) {
        Bytes p{number};
        // The repeating offsets 0, 1, 2 make neighbouring bands differ, so a shifted read is
        // noticed. With a front value of 5 the bands are 5, 6, 7, 5 and so on, and band 11 is 7
        // because 11 % 3 is 2.
        for (int i = 0; i < 12; ++i) p.push_back(static_cast<uint8_t>(front + (i % 3)));
        for (int i = 0; i < 12; ++i) p.push_back(static_cast<uint8_t>(rear + (i % 3)));
        // The base mode id lands at byte 25, after the number and 24 gains, so a usable payload
        // has at least 26 bytes.
        p.push_back(base);
        p.resize(59, 0);
        return p;
    }
    SessionFixture f;
};

TEST_F(CustomPresetTest, NumberOutsideOneToThreeChangesNothing) {
    const auto r = withPresets();
    // A bad preset number yields a null record, not an exception, so callers must test the result
    // before using it.
    for (uint8_t number : {0, 4, 255}) EXPECT_EQ(S::updateCustomEqValueFrontRearAll(r, preset(number, 5, 5, 2)), nullptr);
}

TEST_F(CustomPresetTest, OnlyTheNamedPresetTakesTheGainsAndBaseMode) {
    const auto r = withPresets();
    const auto next = S::updateCustomEqValueFrontRearAll(r, preset(2, 5, 5, 3));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->customEq.size(), 3u);
    const auto& p = *next->customEq[1];
    EXPECT_EQ(p.name, QStringLiteral("Mine1"));
    EXPECT_EQ(p.values[0], 5);
    EXPECT_EQ(p.values[2], 7);
    EXPECT_EQ(p.values[23], 7);
    EXPECT_EQ(p.baseSoundMode->value, 3);
    for (size_t slot : {0u, 2u}) {
        EXPECT_EQ(next->customEq[slot]->values, r->customEq[slot]->values);
        // The untouched presets are copied as well, with equal gains in new objects. Old and new
        // record share no preset, so a later edit to one cannot leak into the other.
        EXPECT_NE(next->customEq[slot].get(), r->customEq[slot].get());
    }
    EXPECT_EQ(r->customEq[1]->values, std::vector<double>(24, 12.0));  // input untouched
    EXPECT_TRUE(next->displayBothFrontRearEq);  // rear equals front
    // An unknown base id gives the model's first mode.
    EXPECT_EQ(S::updateCustomEqValueFrontRearAll(r, preset(1, 5, 5, 200))->customEq[0]->baseSoundMode->value,
              r->getSoundMode(200)->value);
    EXPECT_TRUE(f.received().empty());
}

TEST_F(CustomPresetTest, ADifferentRearBandSwitchesTheCombinedDisplayOff) {
    auto payload = preset(3, 9, 9, 0);
    // Byte 24 is 1 + 12 + 11, the last rear gain. The helper wrote 11 there, as in the last front
    // band, so 10 makes a single band differ.
    payload[24] = 10;  // rear band 23 differs from front band 11
    EXPECT_FALSE(S::updateCustomEqValueFrontRearAll(withPresets(true), payload)->displayBothFrontRearEq);
    // Equal halves do not switch the combined display back on: a record that had it off keeps it
    // off.
    EXPECT_FALSE(S::updateCustomEqValueFrontRearAll(withPresets(false), preset(3, 9, 9, 0))->displayBothFrontRearEq);
}

TEST_F(CustomPresetTest, ShortPayloadOrMissingPresetIsARangeError) {
    const auto r = withPresets();
    // 25 bytes hold the number and all gains but not the base mode id. The number is 1, a valid
    // preset, so the length is what gets refused and not the number.
    EXPECT_THROW(S::updateCustomEqValueFrontRearAll(r, Bytes(25, 1)), CorvaneRangeError);
    // Preset 1 is a valid number, but this record has no slot for it. That case throws, unlike a
    // number outside 1 to 3, which returns null.
    const auto noPresets = f.record();
    EXPECT_THROW(S::updateCustomEqValueFrontRearAll(noPresets, preset(1, 5, 5, 0)), CorvaneRangeError);
}

TEST_F(CustomPresetTest, CheckReturnsTheRecordItselfWhenNothingChanges) {
    const auto r = withPresets(true);
    // Comparing raw pointers shows that no copy is made when the flag already fits, both for
    // matching halves with the display on and for a display that is already off.
    EXPECT_EQ(S::_checkAndUpdateDisplayBothFrontRearEq(r, r->customEq, 0).get(), r.get());
    const auto off = withPresets(false);
    EXPECT_EQ(S::_checkAndUpdateDisplayBothFrontRearEq(off, off->customEq, 0).get(), off.get());
    // Twelve gains leave no rear half to compare. The check must return the record unchanged
    // instead of reading past the end.
    auto shortPreset = std::make_shared<CustomEq>();
    shortPreset->values.assign(12, 1.0);
    EXPECT_EQ(S::_checkAndUpdateDisplayBothFrontRearEq(r, {shortPreset}, 0).get(), r.get());
}

}  // namespace
