// The whole connection sequence per product, from discovery to `initialized`, against the virtual devices.
#include "model/discovery/discovery_fixture.h"

using Profile = VirtualTransmitter::Profile;

namespace {

// One row for each profile: the device to plug in and what its run has to produce. The expected
// uuid depends on the serial: an empty serial gives "UUID-" and the product name, while a set one,
// as in the last row, is itself the uuid.
struct ProfileCase {
    const char* label;
    Profile profile;
    QString path;
    QString serial;
    QString uuid;
    Model model;
    std::vector<int> requests;  // request codes in order, after the authentication
    QString versionEvent;
};

// The request lists differ only near the end: vrm40 asks its versions with 0x14 instead of 0x10,
// and the Lumenfall profile adds 0x68 after everything else. The second and third rows expect the
// same uuid under different paths.
std::vector<ProfileCase> profileCases() {
    return {
        {"TK-VRM20", Profile::vrm20, "/dev/hidraw1", "", "UUID-Halvetra TK-VRM20", Model::tkvrm20,
         {0x20, 0x36, 0x36, 0x36, 0x36, 0x48, 0x48, 0x48, 0x10, 0x12},
         "txversion UUID-Halvetra TK-VRM20 214 105 031 Region.common"},
        {"TK-VRM20X", Profile::vrm20xCommon, "/dev/hidraw2", "", "UUID-Halvetra TK-VRM20X", Model::tkvrm20x,
         {0x20, 0x36, 0x36, 0x36, 0x36, 0x48, 0x48, 0x48, 0x10, 0x12},
         "txversion UUID-Halvetra TK-VRM20X 214 105 031 Region.common"},
        {"TK-VRM20X Lumenfall", Profile::vrm20xLumenfall, "/dev/hidraw3", "", "UUID-Halvetra TK-VRM20X", Model::tkvrm20x,
         {0x20, 0x36, 0x36, 0x36, 0x36, 0x48, 0x48, 0x48, 0x10, 0x12, 0x68},
         "txversion UUID-Halvetra TK-VRM20X 214 105 031 Region.lumenfall"},
        {"TK-VRM40", Profile::vrm40, "/dev/hidraw4", "VRM40-0042", "VRM40-0042", Model::tkvrm40,
         {0x20, 0x36, 0x36, 0x36, 0x36, 0x48, 0x48, 0x48, 0x14, 0x12},
         // Byte 44 ('7' = 0x37) masks the address 00:1A:7D:DA:71:13.
         "txversion40 VRM40-0042 305 201 044 00010203 007 00:1A:7D:DA:71:13"},
    };
}

}  // namespace

class ConnectionSequence : public DiscoveryFixture {};

// One monitor serves every row, so each round first has to get rid of the device of the round
// before. Otherwise session(), which reads the first repository entry, would return the old
// session.
TEST_F(ConnectionSequence, EveryProfileRunsTheWholeSequence) {
    for (const auto& c : profileCases()) {
        SCOPED_TRACE(c.label);
        rec.events.clear();
        backend.removeDevice("/dev/hidraw1"), backend.removeDevice("/dev/hidraw2");
        backend.removeDevice("/dev/hidraw3"), backend.removeDevice("/dev/hidraw4");
        // Longer than the one-second discovery interval, so a pass sees the empty list and closes
        // the old session. That pass reports a disconnection, which is why the events are cleared
        // a second time.
        run(Millis(1100));  // the previous case's device goes away
        rec.events.clear();

        auto dev = addTransmitter(c.profile, c.path, c.serial);
        // Later rounds leave the running monitor alone: its next pass finds the device within a
        // second, which leaves at least 500 of the 1500 ms for the sequence.
        if (!monitor->started()) monitor->start();
        run(Millis(1500));

        ASSERT_FALSE(rec.events.isEmpty());
        EXPECT_EQ(rec.events.first(), "connected transmitter " + c.uuid);
        EXPECT_EQ(rec.count("connected "), 1);
        EXPECT_EQ(rec.count("authenticated " + c.uuid), 1);

        // The authentication request leads the list, so vrm20 must send exactly 11 codes: 0x01 and
        // the ten of its row.
        std::vector<int> expected{0x01};
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(dev->codes(), expected);
        EXPECT_EQ(dev->keyErrors(), 0);
        // Preset names are read in parts: preset 3's name takes two.
        const auto names = dev->requestsWithCode(0x36);
        // Stops the test on a wrong count, since the next lines index up to 3. The payload holds
        // the preset number counted from 1 and the part counted from 0, so {3, 1} asks the second
        // part of the name that ends up in presetNames[2].
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[2].payload, (std::vector<uint8_t>{3, 0}));
        EXPECT_EQ(names[3].payload, (std::vector<uint8_t>{3, 1}));

        EXPECT_EQ(rec.presetNames, QStringList({dev->presetNames[0], dev->presetNames[1], dev->presetNames[2]}));
        EXPECT_EQ(rec.presetGains[1], std::vector<int>(dev->presetGains[1].begin(), dev->presetGains[1].end()));
        // value(0) gives an empty string when no line matches, so a missing event fails the
        // comparison instead of indexing past the end.
        EXPECT_EQ(rec.matching("txversion").value(0), c.versionEvent);
        EXPECT_EQ(rec.matching("rxversion").value(0), "rxversion " + c.uuid + " transmitter 112 104 01020304 0");

        ASSERT_TRUE(rec.lastModel);
        const CorvaneModel& m = *rec.lastModel;
        EXPECT_EQ(m.uuid, c.uuid);
        EXPECT_EQ(m.model, c.model);
        // A plain start leaves `connected` in the record; when the neck speaker links later, the
        // record built after that says `ready`.
        EXPECT_EQ(m.transmitterConnectionState, QorConnectionState::connected);
        EXPECT_EQ(m.volume, 8);
        ASSERT_TRUE(m.soundMode);
        EXPECT_EQ(m.soundMode->value, 3);
        EXPECT_EQ(m.batteryLevel, 80);
        EXPECT_TRUE(m.neckspeakerConnected);
        EXPECT_EQ(m.soundModeOrder.size(), c.model == Model::tkvrm40 ? 12u : 9u);
        EXPECT_EQ(m.hdmiAudioDelay, 40);
        EXPECT_EQ(m.opSoundLevel, 3);
        EXPECT_EQ(m.ledIndex, 1);
        EXPECT_EQ(m.corvaneDevice, session());

        auto s = session();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->initialized());
        EXPECT_TRUE(s->transmitterConnected());
        EXPECT_EQ(s->model(), c.model);
        if (c.profile == Profile::vrm20xLumenfall) {
            // Each colour is written as eight hex digits of ARGB: ffff8000 is alpha ff, red ff,
            // green 80, blue 00.
            EXPECT_EQ(rec.matching("color").value(0), "color " + c.uuid + " ffff8000 ff0080ff");
        } else {
            EXPECT_EQ(rec.count("color"), 0);
        }
    }
}

// Each zero radio version costs one more 0x10 request, up to three, so n zero replies lead to
// min(n, 3) + 1 requests. With 4, the fourth reply is zero too and is reported as "000", and the
// session still becomes initialized.
TEST_F(ConnectionSequence, RadioVersionZeroIsAskedAgainAtMostThreeTimes) {
    struct Case {
        int zeroReplies;
        int versionRequests;
        QString reported;
    };
    const std::vector<Case> cases = {{0, 1, "105"}, {1, 2, "105"}, {3, 4, "105"}, {4, 4, "000"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zeroReplies);
        const QString path = QStringLiteral("/dev/hidraw%1").arg(10 + n++);
        auto dev = addTransmitter(Profile::vrm20, path);
        dev->radioNotReadyReplies = c.zeroReplies;
        rec.events.clear();
        // A pass is run by hand, since this test never starts the monitor. The same call after the
        // removal below drops the old entry, so that session(0) is the new device in the next
        // round.
        monitor->_handleDevices(backend.enumerate());
        run(Millis(2500));
        EXPECT_EQ(dev->count(0x10), c.versionRequests);
        ASSERT_EQ(rec.count("txversion"), 1);
        EXPECT_EQ(rec.lastTransmitterVersions.value(1), c.reported);
        EXPECT_TRUE(session(0)->initialized());
        backend.removeDevice(path);
        monitor->_handleDevices(backend.enumerate());
    }
}

TEST_F(ConnectionSequence, RetryBudgetIsPerSessionLifetime) {
    auto dev = addTransmitter(Profile::vrm20, "/dev/hidraw1");
    // Uses up the whole budget: the first three requests are answered with zero, the fourth with
    // 105. The single zero further down then shows that a good reply does not refill it, because
    // "000" is reported with no sixth request.
    dev->radioNotReadyReplies = 3;
    monitor->start();
    run(Millis(2500));
    EXPECT_EQ(dev->count(0x10), 4);
    // Later version replies of the same session are reported at once, "000" or not.
    dev->radioNotReadyReplies = 1;
    rec.events.clear();
    session()->getTransmitterVersionRequest();
    run(Millis(100));
    EXPECT_EQ(dev->count(0x10), 5);
    EXPECT_EQ(rec.matching("txversion").value(0), "txversion UUID-Halvetra TK-VRM20 214 000 031 Region.common");
}

TEST_F(ConnectionSequence, NeckSpeakerLinkedLaterRerunsTheSequence) {
    auto dev = addTransmitter(Profile::vrm20xCommon, "/dev/hidraw1");
    dev->state[8] = 0x00;  // no neck speaker yet
    monitor->start();
    run(Millis(1500));
    auto s = session();
    ASSERT_TRUE(s);
    // Without a linked neck speaker its version request, 0x12, is not sent, and the session does
    // not count as initialized.
    EXPECT_FALSE(s->initialized());
    EXPECT_EQ(dev->count(0x12), 0);
    EXPECT_EQ(dev->codes().back(), 0x10);  // the sequence stops after the versions

    // Drops the codes of the first run, so the comparison below covers only what the link change
    // sets off.
    dev->clearRecord();
    rec.events.clear();
    dev->changeLink(0x01);
    run(Millis(500));
    EXPECT_EQ(rec.events.value(0), "link UUID-Halvetra TK-VRM20X 1 0 1");
    // Initial information again, then the names, parameters and versions, then the neck speaker.
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x20, 0x36, 0x36, 0x36, 0x36, 0x48, 0x48, 0x48, 0x10, 0x12}));
    EXPECT_TRUE(s->initialized());
    ASSERT_TRUE(rec.lastModel);
    EXPECT_EQ(rec.lastModel->transmitterConnectionState, QorConnectionState::ready);

    // Once initialized, losing the link asks nothing; linking again asks the versions at once and again
    // after the initial information, skipping names, parameters and transmitter versions.
    dev->clearRecord();
    dev->changeLink(0x00);
    run(Millis(200));
    EXPECT_TRUE(dev->codes().empty());
    dev->changeLink(0x03);
    run(Millis(500));
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x20, 0x12, 0x12}));
}

TEST_F(ConnectionSequence, OlderFirmwareInitialInformation) {
    auto dev = addTransmitter(Profile::vrm40, "/dev/hidraw1", "SN-OLD");
    dev->initialInformationLength = 24;  // L = 29
    monitor->start();
    run(Millis(1500));
    ASSERT_TRUE(rec.lastModel);
    const CorvaneModel& m = *rec.lastModel;
    EXPECT_EQ(m.selector, Selector::usb);
    EXPECT_EQ(m.bluetoothMode, BluetoothMode::communicationQuality);
    // The same profile with a full-length reply gives 40 and 3 for these two fields; the shorter
    // reply leaves them at the fallbacks 0 and 4. The volume is still decoded, as 8.
    EXPECT_EQ(m.hdmiAudioDelay, 0);
    EXPECT_EQ(m.opSoundLevel, 4);
    EXPECT_EQ(m.soundModeOrder, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(m.volume, 8);
    EXPECT_TRUE(session()->initialized());
}

TEST_F(ConnectionSequence, ReauthenticationOfARunningSessionRenewsTheKeyAndAsksAgain) {
    auto dev = addTransmitter(Profile::vrm20, "/dev/hidraw1");
    monitor->start();
    run(Millis(1500));
    dev->clearRecord();
    rec.events.clear();
    // 0x23 answers the 0x22 request, so the session is left waiting and has to recover without
    // help from the test.
    dev->dropFrames(0x23);  // the volume reply goes missing
    session()->setVolumeRequest(5);
    // Long enough for the wait on the lost reply, the new authentication and the repeated request
    // together.
    run(Millis(3500));
    // Nothing of the sequence again: only the unanswered volume, asked once the key is renewed.
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x22, 0x01, 0x22}));
    // Listeners are not told when a running session renews its key; they hear of the
    // authentication only when the session starts.
    EXPECT_EQ(rec.count("authenticated"), 0);
    EXPECT_EQ(dev->state[0], 5);
    // The renewed key is accepted.
    session()->setVolumeRequest(6);
    run(Millis(50));
    EXPECT_EQ(dev->keyErrors(), 0);
    EXPECT_EQ(dev->state[0], 6);
}

TEST_F(ConnectionSequence, VirtualTransmitterAcknowledgesAndKeepsEverySetting) {
    auto dev = addTransmitter(Profile::vrm40, "/dev/hidraw1", "SN-SET");
    monitor->start();
    run(Millis(1500));
    auto s = session();
    dev->clearRecord();
    // The requests are made back to back without moving the clock, and the single run after them
    // gives time for all the replies.
    s->setVolumeRequest(12);
    s->setSoundModeRequest(9);
    s->setRearSpeakerVolumeRequest(5);
    s->setChatVolumeRequest(1);
    s->setBassLevelRequest(4);
    s->setAutoPowerOffDurationRequest(15);
    s->setLightingRequest(false);
    s->setVirtualSurroundRequest(false);
    s->setSelectorRequest(Selector::bluetooth);
    s->setAudioDelayRequest(10, 20, 30);
    s->setHdmiControlRequest(false);
    s->setChatSelector(ChatSelector::bluetooth);
    s->setPowerOnSpeakSelName(false);
    s->setVolumeBalanceRequest(9);
    s->setBtAutoConnectRequest(false);
    s->setOPSoundLevelRequest(2);
    s->setPrimaryColorRequest(10, 20, 30, 40, 50, 60, 2);
    s->setBlinkLedRequest(1);
    s->skyworksPairingRequest(1);
    s->setPresetNameRequest(0, QStringLiteral("Renamed"));
    run(Millis(4000));
    // Every request was answered: no re-authentication followed.
    EXPECT_EQ(dev->count(0x01), 0);
    EXPECT_EQ(dev->keyErrors(), 0);
    EXPECT_EQ(dev->count(0x38), 3);
    EXPECT_EQ(dev->presetNames[0], QStringLiteral("Renamed"));
    // The acknowledgement carries two selectors that can differ: the first is the one just set,
    // the second still says usbChat.
    EXPECT_EQ(rec.matching("chat"), QStringList({"chat SN-SET ChatSelector.bluetooth ChatSelector.usbChat"}));

    // The next initial information reports the new values.
    rec.lastModel.reset();
    s->getInitialInformationRequest();
    run(Millis(1000));
    ASSERT_TRUE(rec.lastModel);
    const CorvaneModel& m = *rec.lastModel;
    EXPECT_EQ(m.volume, 12);
    EXPECT_EQ(m.soundMode->value, 9);
    EXPECT_EQ(m.speakerBalance, 5);
    EXPECT_EQ(m.chatVolume, 1);
    EXPECT_EQ(m.bassLevel, 4);
    EXPECT_EQ(m.autoOffDuration, 15);
    EXPECT_FALSE(m.lighting);
    EXPECT_FALSE(m.virtualSurround);
    EXPECT_EQ(m.selector, Selector::bluetooth);
    // 10 and 30 are the first and third arguments of setAudioDelayRequest.
    EXPECT_EQ(m.usbAudioDelay, 10);
    EXPECT_EQ(m.tvAudioDelay, 30);
    EXPECT_FALSE(m.cecOnOff);
    EXPECT_EQ(m.chatSelectorSetting, ChatSelector::bluetooth);
    EXPECT_FALSE(m.powerOnSound);
    EXPECT_EQ(m.volumeBalance, 9);
    EXPECT_FALSE(m.btAutoConnect);
    EXPECT_EQ(m.opSoundLevel, 2);
    // The 2 is the last argument of setPrimaryColorRequest, and the 40 below is its fourth, at
    // index 3 counted from 0.
    EXPECT_EQ(m.ledIndex, 2);
    EXPECT_EQ(dev->primaryColor[3], 40);
}
