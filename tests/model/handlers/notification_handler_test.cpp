// Unsolicited frames: every code, every status id, the link change, the battery latch and the bus-reset
// episode with its 15-s check.
#include "model/handlers/session_fixture.h"

#include <typeinfo>

#include "model/device_settings.h"

// Adds nothing to the fixture; it exists because TEST_F uses the class name as the name of the
// test suite.
class Notifications : public SessionFixture {};

// Each frame goes through the session's normal receive path, and the recorder turns every callback
// into a line of text. A row with an empty list states that a code must not reach listeners at
// all.
TEST_F(Notifications, EveryCodeReachesTheListenersWithTheSessionUuid) {
    struct Case {
        int code;
        std::vector<uint8_t> payload;
        QStringList events;
    };
    const QString u = uuid();
    // In the colour row each component is a percentage scaled to 255 and rounded up: 100 gives ff,
    // 50 gives 127.5 and so 80, 1 gives 2.55 and so 03. The out-of-range 255 gives 651, of which
    // the low byte 8b remains; 20 gives 33.
    const std::vector<Case> cases = {
        {0x42, {7}, {"volume " + u + " 7"}},
        {0x43, {11}, {"soundmode " + u + " 11"}},
        {0x45, {250}, {"rear " + u + " 250"}},  // passed on without a range check
        {0x46, {2}, {"chatvolume " + u + " 2"}},
        {0x47, {5}, {"bass " + u + " 5"}},
        {0x59, {10}, {"balance " + u + " 10"}},
        {0x41, {90}, {"battery " + u + " 90"}},
        {0x4C, {0}, {"status " + u + " CorvaneStatusSetting(selector: 0)"}},  // usb
        {0x4C, {1}, {"status " + u + " CorvaneStatusSetting(selector: 1)"}},  // hdmi
        {0x4C, {2}, {"status " + u + " CorvaneStatusSetting(selector: 2)"}},  // tv
        {0x4C, {3}, {"status " + u + " CorvaneStatusSetting(selector: 3)"}},  // bluetooth
        {0x4C, {9}, {"status " + u + " CorvaneStatusSetting(selector: 0)"}},  // above 3: USB
        {0x44, {1}, {}},  // microphone mute: ignored
        {0x40, {0x83}, {"link " + u + " 1 1 0"}},
        {0x40, {0x00}, {"link " + u + " 0 0 1"}},
        {0x40, {0x01}, {"link " + u + " 1 0 1"}},  // bit 0 is the first neck speaker, bit 1 the second
        {0x54, {0x03}, {"chat " + u + " ChatSelector.bluetooth ChatSelector.bluetooth"}},  // unasked reply
        {0x54, {0x00}, {"chat " + u + " ChatSelector.usbChat ChatSelector.usbChat"}},
        {0x54, {0x01}, {"chat " + u + " ChatSelector.bluetooth ChatSelector.usbChat"}},  // bit 0: the setting
        {0x54, {0x02}, {"chat " + u + " ChatSelector.usbChat ChatSelector.bluetooth"}},  // bit 1: the source in use
        {0x69, {100, 50, 1, 0, 255, 20}, {"color " + u + " ffff8003 ff008b33"}},
        {0x7E, {1}, {}},  // unknown code: dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.code);
        rec.events.clear();
        receive(frame(c.code, c.payload));
        // Compares the complete list, so an additional event fails the row just as a missing one
        // does. That relies on the list being emptied before each frame.
        EXPECT_EQ(rec.events, c.events);
    }
}

// Checks which status class each id produces and what it carries. A local listener takes the
// status object apart, because the text kept by the recorder doesn't show the class.
TEST_F(Notifications, StatusIdsAreDecodedIntoTheirClasses) {
    struct Seen : CorvaneProtocolListener {
        std::string type;
        std::string key;
        int value = -1;
        int no = -1;
        size_t listSize = 0;
        int enumValue = -1;
        void onNotifyStatus(const QString&, const CorvaneStatus& s) override {
            // The argument is a reference to a polymorphic base, so typeid gives the class of the
            // actual object. The casts below yield null for the classes that don't match and leave
            // their fields alone.
            type = typeid(s).name();
            // Back to the defaults for each status, otherwise a number from the previous frame
            // could satisfy a check for the current one.
            value = no = enumValue = -1;
            key.clear();
            listSize = 0;
#define VALUE_KIND(T) if (auto* p = dynamic_cast<const T*>(&s)) value = p->value;
            VALUE_KIND(UpdateFlashedProgress)
#undef VALUE_KIND
            if (auto* p = dynamic_cast<const CorvaneStatusSwitch*>(&s)) value = p->on, key = p->setting.key;
            if (auto* p = dynamic_cast<const CorvaneStatusSoundCustom*>(&s)) no = p->no, listSize = p->list.size();
            if (auto* p = dynamic_cast<const CorvaneStatusSoundCustomName*>(&s)) no = p->no;
            if (auto* p = dynamic_cast<const CorvaneStatusSoundModeDetail*>(&s)) listSize = p->list.size();
            if (auto* p = dynamic_cast<const CorvaneStatusSetting*>(&s)) enumValue = p->value, key = p->setting.key;
        }
    } seen;
    ScopedListener reg(manager, &seen);
    // The type is held by reference because std::type_info can't be copied; the objects typeid
    // refers to live until the program ends.
    struct Case {
        int id;
        int v;
        const std::type_info& type;
        int value, no, enumValue;
        size_t listSize;
        std::string key = {};
    };
    // Equals the reset value in the listener, so x in a row means that the field must not be set
    // by that status.
    const int x = -1;
    // The list size 59 is what remains of a 64-byte frame after four leading bytes and the status
    // id. For 0x54 to 0x56 the value byte is 0, so the preset numbers 1 to 3 come from the id.
    // Operation sound levels 0 and 200 become 4, but the auto-off duration 45 passes unchanged,
    // unlike in the initial information, where it is cut to 20.
    const std::vector<Case> cases = {
        {0x10, 1, typeid(CorvaneStatusSetting), x, x, int(AudioChannel::two), 0, "currentAudioChannel"},
        {0x10, 3, typeid(CorvaneStatusSetting), x, x, int(AudioChannel::unknown), 0, "currentAudioChannel"},
        {0x50, 1, typeid(CorvaneStatusSoundCustom), x, 1, x, 59},
        {0x51, 2, typeid(CorvaneStatusSoundCustom), x, 2, x, 59},
        {0x52, 3, typeid(CorvaneStatusSoundCustom), x, 3, x, 59},
        {0x53, 0, typeid(CorvaneStatusSoundModeDetail), x, x, x, 59},
        {0x54, 0, typeid(CorvaneStatusSoundCustomName), x, 1, x, 0},
        {0x55, 0, typeid(CorvaneStatusSoundCustomName), x, 2, x, 0},
        {0x56, 0, typeid(CorvaneStatusSoundCustomName), x, 3, x, 0},
        {0x57, 42, typeid(UpdateFlashedProgress), 42, x, x, 0},
        {0x80, 1, typeid(CorvaneStatusSwitch), 1, x, x, 0, "virtualSurround"},
        {0x81, 45, typeid(CorvaneStatusSetting), x, x, 45, 0, "autoOffDuration"},
        {0x82, 0, typeid(CorvaneStatusSwitch), 0, x, x, 0, "lighting"},
        {0x83, 1, typeid(CorvaneStatusSwitch), 1, x, x, 0, "powerOnSound"},
        {0x84, 10, typeid(CorvaneStatusSetting), x, x, 10, 0, "usbAudioDelay"},
        {0x85, 20, typeid(CorvaneStatusSetting), x, x, 20, 0, "hdmiAudioDelay"},
        {0x86, 30, typeid(CorvaneStatusSetting), x, x, 30, 0, "tvAudioDelay"},
        {0x87, 5, typeid(CorvaneStatusSetting), x, x, int(BluetoothMode::audioQuality), 0, "bluetoothMode"},
        {0x87, 0, typeid(CorvaneStatusSetting), x, x, int(BluetoothMode::communicationQuality), 0, "bluetoothMode"},
        {0x88, 2, typeid(CorvaneStatusSetting), x, x, int(ChatSelector::none), 0, "chatSelectorSetting"},
        {0x88, 1, typeid(CorvaneStatusSetting), x, x, int(ChatSelector::bluetooth), 0, "chatSelectorSetting"},
        {0x89, 1, typeid(CorvaneStatusSwitch), 1, x, x, 0, "cecOnOff"},
        {0x8A, 0, typeid(CorvaneStatusSwitch), 0, x, x, 0, "btAutoConnect"},
        {0x8B, 0, typeid(CorvaneStatusSetting), x, x, 4, 0, "opSoundLevel"},
        {0x8B, 3, typeid(CorvaneStatusSetting), x, x, 3, 0, "opSoundLevel"},
        {0x8B, 200, typeid(CorvaneStatusSetting), x, x, 4, 0, "opSoundLevel"},
        {0x8C, 2, typeid(CorvaneStatusSetting), x, x, 2, 0, "ledIndex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << c.id << " v " << std::dec << c.v);
        // Clearing the type is enough to catch a frame that never reaches the listener: the other
        // fields would be stale, but an empty name matches no class.
        seen.type.clear();
        receive(frame(0x06, {static_cast<uint8_t>(c.id), static_cast<uint8_t>(c.v)}));
        EXPECT_EQ(seen.type, c.type.name());
        EXPECT_EQ(seen.value, c.value);
        EXPECT_EQ(seen.no, c.no);
        EXPECT_EQ(seen.enumValue, c.enumValue);
        EXPECT_EQ(seen.listSize, c.listSize);
        EXPECT_EQ(seen.key, c.key);
    }
    // The fixture's own recorder must have heard each of the frames too, so the second listener
    // didn't take its place.
    EXPECT_EQ(rec.count("status " + uuid()), static_cast<int>(cases.size()));
}

TEST_F(Notifications, UnknownStatusIdFailsTheFrameBeforeAnyListener) {
    rec.events.clear();
    try {
        // The handler is called directly so that the exception arrives here. 0x20 is the 32 in the
        // message.
        session->notificationHandler().handleNotifyStatus(frame(0x06, {0x20, 1}));
        FAIL() << "no error";
    } catch (const CorvaneError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Invalid ID: 32"));
    }
    EXPECT_TRUE(rec.events.isEmpty());
}

TEST_F(Notifications, LinkWithoutNeckSpeakerAsksForInitialInformationAndResetsTheLatch) {
    ASSERT_TRUE(session->seedRequestCounter(frame(0x02, {0, 0, 0, 1})));  // authenticated: the request has a key
    session->batteryManager.setBatteryLevel(3);  // latched at once: nothing was known
    ASSERT_TRUE(session->batteryManager.fixed());
    // Forgets what was sent before, so the code found below can only stem from the link frame.
    dev->clearRecord();
    receive(frame(0x40, {0x00}));
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x20}));
    EXPECT_FALSE(session->neckspeakerConnected());
    EXPECT_FALSE(session->batteryManager.fixed());
    // -1 stands for a level not known yet. The latch must go together with the link, or the low
    // level of the lost speaker would still count when one connects again.
    EXPECT_EQ(session->batteryManager.batteryLevel(), -1);
}

// Listeners and the manager may hold different levels for a while: a low reading is passed on as
// received, while the manager settles on 5. With no earlier level it does so at once and silently;
// with one, it keeps the old level for 30 s and then announces 5.
TEST_F(Notifications, BatteryLatch) {
    // Unknown, then 3: listeners hear 3; the manager latches 5 at once and no latch event follows.
    receive(frame(0x41, {3}));
    run(Millis(31000), Millis(1000));
    EXPECT_EQ(rec.matching("battery"), QStringList({"battery " + uuid() + " 3"}));
    EXPECT_EQ(session->batteryManager.batteryLevel(), 5);

    // Known 80, then 4: listeners hear 4 at once and 5 after 30 s.
    session->batteryManager.init();
    rec.events.clear();
    receive(frame(0x41, {80}));
    receive(frame(0x41, {4}));
    EXPECT_EQ(session->batteryManager.batteryLevel(), 80);
    // Stops one second before the 30-s limit, with just the two received levels heard. The next
    // two seconds cross the limit and bring the third event, so the delay is checked from both
    // sides.
    run(Millis(29000), Millis(1000));
    EXPECT_EQ(rec.count("battery"), 2);
    run(Millis(2000), Millis(1000));
    EXPECT_EQ(rec.matching("battery"), QStringList({"battery " + uuid() + " 80", "battery " + uuid() + " 4", "battery " + uuid() + " 5"}));
}

class BusReset : public SessionFixture {
protected:
    // The device's initial-information reply, as if it had been asked for.
    void initialInformationReply() {
        // Goes straight to the handler, so no request has to be waiting for this reply. The
        // payload is the simulated device's current state.
        session->responseHandler().handleGetInitialInformationResponse(frame(0x21, std::vector<uint8_t>(dev->state.begin(), dev->state.end())));
    }
};

// The reply comes 5 s into the episode and ends it. The clock then runs to 20 s, past the check
// due at 15 s, which must find nothing left to do: a second end event or a disconnect would show
// up in the recorder.
TEST_F(BusReset, EndedByTheDevicesReturn) {
    receive(frame(0x03));
    EXPECT_EQ(rec.matching("busreset"), QStringList({"busreset " + uuid() + " 1"}));
    EXPECT_TRUE(manager.busReset(uuid()).active());
    run(Millis(5000), Millis(1000));
    initialInformationReply();
    EXPECT_FALSE(manager.busReset(uuid()).active());
    EXPECT_TRUE(session->transmitterConnected());
    ASSERT_TRUE(rec.lastModel);
    EXPECT_EQ(rec.lastModel->transmitterConnectionState, QorConnectionState::ready);
    run(Millis(15000), Millis(1000));
    EXPECT_EQ(rec.matching("busreset"), QStringList({"busreset " + uuid() + " 1", "busreset " + uuid() + " 0"}));
    EXPECT_EQ(rec.count("disconnected"), 0);
}

// When the check ends an episode, a listener gets both the end and the disconnect before the next
// listener hears anything. Two tagged listeners writing into one log make that order visible;
// separate logs could not show it.
TEST_F(BusReset, EndedByTimeOutListenerByListener) {
    QStringList log;
    struct Tagged : CorvaneProtocolListener {
        QStringList* log;
        QString tag;
        void onNotifyUsbBusResetReceived(const QString&, bool active) override { *log << tag + (active ? " open" : " end"); }
        void onDisconnected(QorDeviceType, const QString& uuid) override { *log << tag + " gone " + uuid; }
    } a, b;
    a.log = b.log = &log;
    a.tag = "A";
    b.tag = "B";
    ScopedListener ra(manager, &a), rb(manager, &b);
    receive(frame(0x03));
    run(Millis(14000), Millis(1000));
    EXPECT_EQ(log, QStringList({"A open", "B open"}));
    run(Millis(1000), Millis(1000));
    EXPECT_EQ(log, QStringList({"A open", "B open", "A end", "A gone " + uuid(), "B end", "B gone " + uuid()}));
    EXPECT_FALSE(manager.busReset(uuid()).active());
    // Ending the episode puts the generation back to 0, so the next one starts counting afresh.
    EXPECT_EQ(manager.busReset(uuid()).generation(), 0);
    EXPECT_FALSE(session->isClosed());  // the session itself is left alone
}

// Every notification schedules a check 15 s later. The four rows agree with this rule: a check
// ends the episode unless two or more notifications came after its own. With 0, 5 and 10 the check
// at 15 s has two later ones and passes; the check at 20 s has one and ends it.
TEST_F(BusReset, GenerationRule) {
    struct Case {
        std::vector<int> notificationsAt;  // seconds
        int endsAt;                        // second at which the episode is ended by a check
    };
    const std::vector<Case> cases = {{{0}, 15}, {{0, 10}, 15}, {{0, 5}, 15}, {{0, 5, 10}, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notificationsAt.size());
        // The cases share one session and one clock. The loop runs 41 s, longer than the latest
        // check (10 + 15 s), so no check of one case is still pending in the next.
        manager.busResets().reset();
        rec.events.clear();
        int endedAt = -1;  // the second (on the fake clock) at which a check ended the episode
        for (int second = 0; second <= 40; ++second) {
            // Looks before it delivers and before the clock moves, so a check that ran while the
            // clock went from 14 to 15 is recorded as second 15.
            if (endedAt < 0 && rec.count("disconnected") > 0) endedAt = second;
            for (int at : c.notificationsAt)
                if (at == second) receive(frame(0x03));
            clock->advance(Millis(1000));
        }
        EXPECT_EQ(endedAt, c.endsAt);
        // Exactly one, although a row with several notifications also has later checks. Those run
        // after the end and must not report it again.
        EXPECT_EQ(rec.count("disconnected"), 1);
        EXPECT_EQ(rec.count("busreset " + uuid() + " 0"), 1);
    }
}

// Episodes are kept per uuid. The reply belongs to this session's transmitter, so the episode
// opened by hand for the other uuid stays active and no listener hears of an end.
TEST_F(BusReset, InitialInformationOfAnotherTransmitterDoesNotEndIt) {
    manager.busReset(QStringLiteral("SN-OTHER")).setReset(QStringLiteral("SN-OTHER"));
    initialInformationReply();
    EXPECT_TRUE(manager.busReset(QStringLiteral("SN-OTHER")).active());
    EXPECT_EQ(manager.busReset(QStringLiteral("SN-OTHER")).uuid(), QStringLiteral("SN-OTHER"));
    EXPECT_EQ(rec.count("busreset"), 0);
}

TEST_F(BusReset, ACheckOfAnEpisodeAlreadyEndedNeverCutsANewOneShort) {
    // Notifications at 0, 5 and 10 s: the check of the second ends that episode at 20 s. A new episode opens
    // at 22 s; the pending check of the 10-s notification (at 25 s) belongs to the old one and leaves it open.
    for (int second = 0; second <= 40; ++second) {
        // The checks fall due at 15, 20, 25 and 37 s. The one at 15 s passes because two
        // notifications followed its own, the one at 20 s ends the first episode, and the one at
        // 25 s comes while the second is open.
        if (second == 0 || second == 5 || second == 10 || second == 22) receive(frame(0x03));
        if (second == 21) {
            EXPECT_EQ(rec.count("disconnected"), 1);
        }
        // Second 36 lies after the stale check and one second before the new episode's own, so a
        // count of 2 here would mean that the stale one had acted.
        if (second == 36) {
            EXPECT_EQ(rec.count("disconnected"), 1) << "new episode ended before its own 15 s";
        }
        clock->advance(Millis(1000));
    }
    EXPECT_EQ(rec.count("disconnected"), 2);  // the new episode ends by its own check at 37 s
    EXPECT_FALSE(manager.busReset(uuid()).active());
}
