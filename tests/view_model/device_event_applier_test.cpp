// The device events applied to the records through the listener callbacks: stored, published only for the
// selected device, never sent back.
#include "model/corvane_status.h"
#include "model/device_settings.h"
#include "model/neck_speaker_led_colors.h"
#include "view_model/view_model_fixture.h"

namespace {
// Calls the listener callbacks on vm->events() directly, as if a device had reported something,
// and reads the effect from the registry record, the published state, the holders and the message
// bars. Two uuids tell the selected device from another one, whose events must change its own
// record without a publication. A device is attached where the frames it receives matter. The
// final test needs no view-model and checks the nearest-level search against the colour table.
const QString kA = QStringLiteral("UUID-A");
const QString kB = QStringLiteral("UUID-B");
// The anonymous namespace keeps this helper private to its translation unit, so the same name in
// another test file does not clash.
constexpr int code(EnmCommand c) { return static_cast<int>(c); }
}  // namespace

// A preset holds 24 values, 0 to 11 for the front and 12 to 23 for the rear. Equal halves leave
// the combined display on; a single differing pair turns it off.
TEST_F(ViewModelFixture, UpdateCustomEqTurnsCombinedDisplayOffOnlyForDifferingHalves) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    std::vector<int> equal(24, 12);
    std::vector<int> differing(24, 12);
    // Index 13 is the rear partner of index 1, so the pair is 12 against 20 and the other eleven
    // pairs stay equal.
    differing[13] = 20;
    const auto base = record(kA)->getSoundMode(1);

    vm->events().updateCustomEq(0, equal, base, kA);
    EXPECT_TRUE(vm->state()->displayBothFrontRearEq);
    vm->events().updateCustomEq(2, differing, base, kA);
    EXPECT_FALSE(vm->state()->displayBothFrontRearEq);
    EXPECT_EQ(vm->state()->customEq[2]->values[13], 20.0);
    EXPECT_EQ(vm->state()->customEq[2]->baseSoundMode.get(), base.get());
    vm->events().updateCustomEq(7, equal, base, kA);  // no such slot: nothing changes
    // The size shows that an index past the end does not make the list grow.
    EXPECT_EQ(record(kA)->customEq.size(), 3u);
}

TEST_F(ViewModelFixture, NotificationsOfOtherDeviceReachOnlyRegistry) {
    addRecord(kA);
    addRecord(kB);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto devB = attachDevice(kB);
    // Drops whatever the device received while being attached, so a frame found later must come
    // from the notifications.
    devB->clearRecord();

    vm->events().onNotifyVolumeReceived(kB, 17);
    vm->events().onNotifyBassLevelReceived(kB, 4);
    vm->events().onNotifyStatus(kB, CorvaneStatusSetting(device_settings::selector, int(Selector::hdmi)));
    vm->events().onNotifyBatteryLevelReceived(kB, 40);
    EXPECT_EQ(record(kB)->volume, 17.0);
    EXPECT_EQ(record(kB)->bassLevel, 4.0);
    EXPECT_EQ(record(kB)->selector, Selector::hdmi);
    EXPECT_EQ(record(kB)->batteryLevel, 40);
    // Checked as an absolute zero: four changes to the unselected device have gone into its record
    // and none has published.
    EXPECT_EQ(publications, 0);
    EXPECT_TRUE(devB->requests().empty()) << "nothing reported is sent back";

    // The same value for the selected device gives exactly one publication, which shows that the
    // zero above comes from the selection.
    vm->events().onNotifyVolumeReceived(kA, 17);
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(vm->state()->volume, 17.0);
}

TEST_F(ViewModelFixture, SoundModeNotificationWithUnknownIdTakesFirstMode) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->events().onNotifySoundModeReceived(kA, 99);
    // Compared through getSoundMode(0) rather than a literal, so the test does not fix the id of
    // the first mode.
    EXPECT_EQ(vm->state()->soundMode->value, vm->state()->getSoundMode(0)->value);
    // A known id after the unknown one shows that the fallback does not stick.
    vm->events().onNotifySoundModeReceived(kA, 3);
    EXPECT_EQ(vm->state()->soundMode->value, 3);
}

// The reply counts only when the device type is transmitter. The same versions reported with type
// neckspeaker must leave the record object in place, which the pointer comparison shows.
TEST_F(ViewModelFixture, NeckspeakerVersionOnlyThroughTransmitter) {
    addRecord(kA);
    makeViewModel();
    const auto before = record(kA);
    vm->events().onGetNeckspeakerVersionResponseReceived(kA, QorDeviceType::neckspeaker, "118", "106", "02030405", 0);
    EXPECT_EQ(record(kA).get(), before.get());
    // The last argument picks the neck speaker: with 1 the version goes into the rx2nd field and
    // rxMcuVersion stays empty.
    vm->events().onGetNeckspeakerVersionResponseReceived(kA, QorDeviceType::transmitter, "118", "106", "02030405", 1);
    EXPECT_EQ(record(kA)->rx2ndMcuVersion, QStringLiteral("118"));
    EXPECT_EQ(record(kA)->rxMcuVersion, QString());
}

TEST_F(ViewModelFixture, LogDownloadProgress) {
    makeViewModel();
    // Loading has to be on beforehand, otherwise finding it off at 100 would prove nothing.
    holders.loading.update(true);
    // 99 is the last value before the end: progress moves, loading stays on and no bar appears.
    // Only 100 ends the loading and shows the bar.
    vm->events().onNotifyLogDownloading(99);
    EXPECT_EQ(holders.loadingProgress.value(), 99.0);
    EXPECT_TRUE(holders.loading.value());
    EXPECT_TRUE(host.shown.empty());
    vm->events().onNotifyLogDownloading(100);
    EXPECT_FALSE(holders.loading.value());
    // ASSERT guards the indexing below, since shown[0] needs an element.
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, QStringLiteral("Log download completed."));
    EXPECT_EQ(host.shown[0].durationS, 10);
}

TEST_F(ViewModelFixture, LinkNotificationOutsideCheck) {
    // Both records start as connected, so the false flags that follow are a real loss of the link.
    addRecord(kA, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    addRecord(kB, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->events().onNotifyReceiverConnectReceived(kA, false, false, true);
    EXPECT_FALSE(vm->state()->neckspeakerConnected);
    // Losing the link of the selected device changes its state but shows no bar here; the
    // unselected device below does get one.
    EXPECT_TRUE(host.shown.empty());

    vm->events().onNotifyReceiverConnectReceived(kB, false, false, true);
    // The whole list is compared, so this also proves that the earlier loss on the selected device
    // added no bar. The text starts with the record's name, not the uuid.
    EXPECT_EQ(host.texts(), QStringList{"UUID-B-name : The connection to the wireless neck speaker has been lost."});

    // The flags mean first linked, second linked and first is main. No flag exists for
    // neckspeakerConnected or the number of speakers; they follow from the first two, here true
    // and a count of 2.
    vm->events().onNotifyReceiverConnectReceived(kB, true, true, false);
    const auto b = record(kB);
    EXPECT_TRUE(b->neckspeakerConnected && b->firstNeckspeakerConnected && b->secondNeckspeakerConnected);
    EXPECT_FALSE(b->isFirstNeckspeakerMain);
    EXPECT_EQ(b->numConnectedNeckSpeakers, 2);
}

TEST_F(ViewModelFixture, ChatSelectorReplyAppliesToItsDevice) {
    addRecord(kA);
    addRecord(kB);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->events().onSetChatSelectorResponseReceived(kB, ChatSelector::bluetooth, ChatSelector::bluetooth);
    EXPECT_EQ(record(kB)->chatSelectorSetting, ChatSelector::bluetooth);
    EXPECT_EQ(record(kB)->currentChatSelector, ChatSelector::bluetooth);
    // The selected device keeps its own setting, so the reply is applied by uuid and not to the
    // current selection.
    EXPECT_EQ(record(kA)->chatSelectorSetting, ChatSelector::usbChat);
    EXPECT_EQ(publications, 0);
}

// The edition counts only together with the record's model. The third row reports duskmire for a
// tkvrm40, and both the name and the two edition flags stay as they were.
TEST_F(ViewModelFixture, TransmitterVersionNamesEditions) {
    struct Case {
        Model model;
        Region reported;
        const char* name;
        bool lumenfall, duskmire;
    } cases[] = {
        {Model::tkvrm20x, Region::duskmire, "TK-VRM20X-DK(USB)", false, true},
        {Model::tkvrm20x, Region::lumenfall, "TK-VRM20X-LM(USB)", true, false},
        {Model::tkvrm40, Region::duskmire, "keep", false, false},
    };
    makeViewModel();
    for (const auto& c : cases) {
        // Each row gets its own store and state objects. The edition flag is persistent, so with a
        // shared store the duskmire flag of the first row would still be set in the second, which
        // expects false. The later objects refer to the earlier ones, so the order of declaration
        // also ensures they are destroyed first.
        InMemoryPreferencesStore p;
        GlobalStateManager g(&p);
        StateHolders h(g, [] { return QStringLiteral("en"); });
        QorControlViewModel local(QorControlViewModel::Dependencies{
            h, registry, manager, deviceSettings, g, theme, [] { return FirmwareUpdateState{}; }, versionFiles});
        // Stores the record anew in each row with the name reset, so that "keep" in the third row
        // cannot be confused with a name set earlier.
        addRecord(kA, [&](CorvaneModel& m) {
            m.model = c.model;
            m.name = "keep";
        });
        local.events().onGetTransmitterVersionResponseReceived(kA, "214", "105", "031", c.reported);
        EXPECT_EQ(record(kA)->name, QString(c.name));
        EXPECT_EQ(h.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->value(), c.lumenfall);
        EXPECT_EQ(h.editionsConnected.find(Model::tkvrm20x, Region::duskmire)->value(), c.duskmire);
        EXPECT_EQ(g.editionConnected(QStringLiteral("duskmireModelConnected")), c.duskmire) << "and stays stored";
    }
}

TEST_F(ViewModelFixture, StatusDispatchTable) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    // Rows run in order on one record and build on each other: 0x81 with 15 sets the duration and
    // turns auto-off on, then 0x81 with 0 clears both. For the ignored 0x8B the check is that
    // opSoundLevel still reads 4 after a reported 1.
    struct Case {
        int id;
        std::vector<uint8_t> bytes;
        std::function<bool(const CorvaneModel&)> check;
    } cases[] = {
        {0x10, {2}, [](const CorvaneModel& m) { return m.currentAudioChannel == AudioChannel::multi; }},
        {0x80, {0}, [](const CorvaneModel& m) { return !m.virtualSurround; }},
        {0x81, {15}, [](const CorvaneModel& m) { return m.autoOffDuration == 15 && m.autoOff; }},
        {0x81, {0}, [](const CorvaneModel& m) { return m.autoOffDuration == 0 && !m.autoOff; }},
        {0x82, {0}, [](const CorvaneModel& m) { return !m.lighting; }},
        {0x83, {1}, [](const CorvaneModel& m) { return m.powerOnSound; }},
        {0x84, {40}, [](const CorvaneModel& m) { return m.usbAudioDelay == 40; }},
        {0x85, {50}, [](const CorvaneModel& m) { return m.hdmiAudioDelay == 50; }},
        {0x86, {60}, [](const CorvaneModel& m) { return m.tvAudioDelay == 60; }},
        {0x87, {0}, [](const CorvaneModel& m) { return m.bluetoothMode == BluetoothMode::communicationQuality; }},
        {0x88, {1}, [](const CorvaneModel& m) { return m.chatSelectorSetting == ChatSelector::bluetooth; }},
        {0x89, {0}, [](const CorvaneModel& m) { return !m.cecOnOff; }},
        {0x8A, {0}, [](const CorvaneModel& m) { return !m.btAutoConnect; }},
        {0x8C, {2}, [](const CorvaneModel& m) { return m.ledIndex == 2; }},
        {0x8B, {1}, [](const CorvaneModel& m) { return m.opSoundLevel == 4; }},  // ignored
        {0x57, {50}, [](const CorvaneModel&) { return true; }},                  // ignored
    };
    dev->clearRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.id, 16).toStdString());
        // Every id in the table has to be one that build() accepts, because its result is
        // dereferenced at once.
        vm->events().onNotifyStatus(kA, *CorvaneStatus::build(c.id, c.bytes));
        EXPECT_TRUE(c.check(*vm->state()));
    }
    EXPECT_TRUE(dev->requests().empty()) << "nothing reported is sent back";

    // A preset name change asks for the name of that preset.
    vm->events().onNotifyStatus(kA, *CorvaneStatus::build(0x55, {}));
    // This step has to follow the check for no requests, since it is the one status here that
    // makes the view-model send a frame. The status has no payload, so the preset is known from
    // the id alone.
    ASSERT_EQ(dev->count(code(EnmCommand::getPresetNameRequest)), 1);
    EXPECT_EQ(dev->requests().back().payload.at(0), 2) << "preset 2 - 1 travels as 2";
}

TEST_F(ViewModelFixture, IgnoredStatusKindsDoNotLookUpTheUuid) {
    makeViewModel();
    vm->events().onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x57, std::vector<uint8_t>{10}));
    vm->events().onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x8B, std::vector<uint8_t>{2}));
    // Unlike the two ignored kinds before it, 0x80 is applied to a record, so this call really
    // meets the unknown uuid. It must pass without creating an entry.
    vm->events().onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x80, std::vector<uint8_t>{1}));
    EXPECT_TRUE(registry.list().empty());
}

TEST_F(ViewModelFixture, PrimaryColourReplyToNearestLevels) {
    addRecord(kA, [](CorvaneModel& m) {
        // The reply carries two colours but no LED index, so the record's ledIndex decides which
        // pair of levels is updated.
        m.ledIndex = 1;
        m.primaryColorSettings[1] = {2, 3};
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    const auto left3 = NeckSpeakerLedColors::getColor(1, 3, Side::left, Model::tkvrm40, Region::common);
    const auto right3 = NeckSpeakerLedColors::getColor(1, 3, Side::right, Model::tkvrm40, Region::common);
    vm->events().onGetPrimaryColorResponseReceived(kA, left3, right3);
    const auto r = record(kA);
    // The left level moves from 2 to 3 because the reported colour is the table entry for level 3;
    // the right level was already 3.
    EXPECT_EQ(r->primaryColorSettings[1], (std::vector<double>{3, 3}));
    EXPECT_EQ(r->leftPrimaryColor, left3);
    EXPECT_EQ(r->rightPrimaryColor, right3);

    const int n = publications;
    vm->events().onGetPrimaryColorResponseReceived(kA, left3, right3);  // levels already stored: only the colours
    // An identical reply still publishes once for the colours; a second publication would mean the
    // unchanged levels were written again.
    EXPECT_EQ(publications, n + 1);
}

// Covers 3 regions, 4 LEDs, 2 sides and 5 levels, 120 table entries, each of which must lead back
// to its own colour.
TEST(FindNearestLevel, EveryTableColourFindsItsLevel) {
    for (Region region : {Region::common, Region::lumenfall, Region::duskmire})
        for (int led = 0; led < 4; ++led)
            for (Side side : {Side::left, Side::right})
                for (int level = 0; level <= 4; ++level) {
                    const auto c = NeckSpeakerLedColors::getColor(led, level, side, Model::tkvrm20x, region);
                    const int found = DeviceEventApplier::_findNearestLevel(c, led, side, Model::tkvrm20x, region);
                    // Equal table colours resolve to the lower level.
                    const auto back = NeckSpeakerLedColors::getColor(led, found, side, Model::tkvrm20x, region);
                    // Less or equal, because duplicate colours give the lower level. A search that
                    // always returned 0 would pass this line, so the next one also requires the
                    // found level to have the same colour.
                    EXPECT_LE(found, level);
                    EXPECT_EQ(back.toArgb(), c.toArgb());
                }
}
