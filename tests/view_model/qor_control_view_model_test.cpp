// The control view-model: the published state and the update rule, selection, the operations and the device
// events, with requests checked as the frames a virtual transmitter received.
#include <cmath>

#include "model/corvane_status.h"
#include "model/neck_speaker_led_colors.h"
#include "view_model/view_model_fixture.h"

namespace {
const QString kA = QStringLiteral("UUID-A");
const QString kB = QStringLiteral("UUID-B");
const QString kC = QStringLiteral("UUID-C");
constexpr int code(EnmCommand c) { return static_cast<int>(c); }
}  // namespace

// ---------------------------------------------------------------- state, selection, update rule

TEST_F(ViewModelFixture, EmptyRegistryGivesDefaultState) {
    makeViewModel();
    EXPECT_EQ(vm->state()->uuid, QString());
    EXPECT_EQ(vm->state()->name, QString());
    EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_FALSE(vm->state()->neckspeakerConnected);
    EXPECT_EQ(registry.selectedIndex, 0);
    EXPECT_EQ(manager.listeners().size(), 1u);
}

TEST_F(ViewModelFixture, StoredSelectionIsTheRegistryEntryItself) {
    addRecord(kA);
    addRecord(kB);
    const auto c = addRecord(kC);
    deviceSettings.setSelectedDeviceUuid(kC);
    makeViewModel();
    EXPECT_EQ(vm->state().get(), c.get());
    EXPECT_EQ(registry.selectedIndex, 2);
}

TEST_F(ViewModelFixture, MissingStoredSelectionAddressesEntryZero) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(QStringLiteral("gone"));
    makeViewModel();
    // The screens show entry 0 itself, so the header names it and "" reaches the record shown.
    EXPECT_EQ(vm->state().get(), record(kA).get());
    EXPECT_EQ(vm->state()->name, QStringLiteral("UUID-A-name"));
    EXPECT_EQ(registry.list().size(), 1u) << "nothing is registered for the stored uuid";
    EXPECT_EQ(deviceSettings.getSelectedDeviceUuid(), QStringLiteral("gone")) << "nothing is stored yet";
    EXPECT_EQ(registry.selectedIndex, 0);
    vm->updateVolume(7);
    EXPECT_EQ(vm->state()->uuid, kA);
    EXPECT_EQ(vm->state()->volume, 7.0);
}

// After a restart whose stored selection names a device the list does not hold, the first transmitter that
// connects becomes the selection: a setting changed on the page right away goes to that device and its record,
// never to the absent device shown before.
TEST_F(ViewModelFixture, AfterAStaleStoredSelectionTheConnectedDeviceTakesTheSettings) {
    struct Case {
        const char* what;
        QString connecting;
    } cases[] = {
        {"the device the stored selection names", kB},
        {"another new device", kC},
        {"the known device shown meanwhile", kA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vm.reset();
        secure.values.clear();
        registry.load();  // an empty store: a fresh registry
        prefs.clear();
        addRecord(kA);
        deviceSettings.setSelectedDeviceUuid(kB);
        makeViewModel();
        ASSERT_EQ(vm->state()->uuid, kA) << "the header names a known device";

        const bool shownBefore = record(kA)->cecOnOff;
        vm->onConnected(QorDeviceType::transmitter, c.connecting);
        auto dev = attachDevice(c.connecting);
        const bool to = !record(c.connecting)->cecOnOff;
        vm->updateCecOnOff(to, true);

        EXPECT_EQ(dev->count(code(EnmCommand::setHdmiControlRequest)), 1) << "the request reaches the device";
        EXPECT_EQ(record(c.connecting)->cecOnOff, to) << "and its record";
        EXPECT_EQ(vm->state()->uuid, c.connecting) << "the page shows it";
        EXPECT_EQ(registry.get(QString())->uuid, c.connecting) << "the selected index follows";
        EXPECT_EQ(deviceSettings.getSelectedDeviceUuid(), c.connecting) << "and the selection is stored";
        if (c.connecting != kA) {
            EXPECT_EQ(record(kA)->cecOnOff, shownBefore) << "the absent device's record is untouched";
        }
    }
}

// Every device that becomes known, a change of its stored values and a selection reach the stored list,
// coalesced, without waiting for a connection check of the selected device.
TEST_F(ViewModelFixture, DevicesThatAreNotSelectedAreSavedToo) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    registry.save();
    auto stored = [this] {
        CorvaneListManager next(&secure);
        next.load();
        return next.list();
    };
    vm->onConnected(QorDeviceType::transmitter, kB);  // not selected: no connection check, no save of its own
    vm->onNotifyVolumeReceived(kB, 17);
    advance(int(CorvaneListManager::saveDelay.count()));
    ASSERT_EQ(stored().size(), 2u) << "the new device is stored";
    EXPECT_EQ(stored()[1]->volume, 17.0);

    const int writes = secure.writeCount;
    select(kB);
    vm->updateVolume(5, true);
    advance(int(CorvaneListManager::saveDelay.count()));
    EXPECT_EQ(secure.writeCount, writes + 1) << "one write for the burst";
    EXPECT_EQ(stored()[1]->volume, 5.0);
}

TEST_F(ViewModelFixture, UpdatesPublishOnlyForTheSelectedDevice) {
    addRecord(kA);
    addRecord(kB);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    const auto before = vm->state();

    vm->updateVolume(17, false, kB);  // another device: registry only
    EXPECT_EQ(record(kB)->volume, 17.0);
    EXPECT_EQ(vm->state().get(), before.get());
    EXPECT_EQ(publications, 0);

    vm->updateVolume(5, false, kA);  // by its own uuid
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(vm->state()->volume, 5.0);
    vm->updateVolume(6);  // by ""
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(vm->state()->volume, 6.0);

    // Other letter case: the registry entry is matched, the state is not published.
    vm->updateVolume(9, false, QStringLiteral("uuid-a"));
    EXPECT_EQ(record(kA)->volume, 9.0);
    EXPECT_EQ(publications, 2);
}

TEST_F(ViewModelFixture, ForceRefreshAlwaysPublishesAndTakesRegistryName) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto renamed = std::make_shared<CorvaneModel>(*record(kA));
    renamed->name = QStringLiteral("Living room");
    registry.registerModel(renamed, true);
    vm->forceRefreshScreen();
    vm->forceRefreshScreen();
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(vm->state()->name, QStringLiteral("Living room"));
    EXPECT_EQ(registry.list().size(), 1u);
}

TEST_F(ViewModelFixture, ForceRefreshWithoutEntryKeepsName) {
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    registry.selectedIndex = 5;
    vm->forceRefreshScreen();
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(vm->state()->uuid, kA);
}

TEST_F(ViewModelFixture, SelectCorvaneStoresAndRebuildsTheme) {
    addRecord(kA);
    const auto b = addRecord(kB, [](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::duskmire;
    });
    makeViewModel();
    vm->selectCorvane(kB);
    EXPECT_EQ(vm->state().get(), b.get());
    EXPECT_EQ(registry.selectedIndex, 1);
    EXPECT_EQ(deviceSettings.getSelectedDeviceUuid(), kB);
    EXPECT_EQ(theme.value().theme, AppTheme::dk);

    const int n = publications;
    vm->selectCorvane(kB);  // the same object again: nothing to publish
    EXPECT_EQ(publications, n);
    vm->forceRefreshScreen();
    vm->selectCorvane(kB);  // the state was a copy: the entry is published
    EXPECT_EQ(publications, n + 2);

    deviceSettings.setSelectedDeviceUuid(kB);
    vm->selectCorvane(QStringLiteral("unknown"));
    EXPECT_EQ(registry.selectedIndex, 1);
    EXPECT_EQ(deviceSettings.getSelectedDeviceUuid(), kB);
    vm->selectCorvane(QStringLiteral("uuid-b"));  // exact comparison
    EXPECT_EQ(publications, n + 2);
}

TEST_F(ViewModelFixture, UnknownUuidOrEmptyRegistryChangesNothing) {
    makeViewModel();
    vm->updateVolume(10, true);  // "" on an empty registry
    vm->updateVolume(10, true, kA);
    vm->onNotifyVolumeReceived(kA, 3);
    vm->copyToCustomEq(0);
    EXPECT_TRUE(registry.list().empty());
    EXPECT_EQ(publications, 0);
}

// ---------------------------------------------------------------- operations

TEST_F(ViewModelFixture, CopyToCustomEqFromPresetAndCustomModes) {
    addRecord(kA, [](CorvaneModel& m) { m.soundMode = m.getSoundMode(2); });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const auto mode2 = record(kA)->getSoundMode(2);

    vm->copyToCustomEq(1);
    auto r = record(kA);
    EXPECT_EQ(r->customEq[1]->name, QStringLiteral("Custom2"));
    EXPECT_EQ(r->customEq[1]->baseSoundMode->value, 2);
    EXPECT_EQ(r->customEq[1]->values, std::vector<double>(mode2->eq.begin(), mode2->eq.end()));
    ASSERT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 1);
    EXPECT_EQ(dev->requestsWithCode(code(EnmCommand::setPresetParameterRequest)).back().payload.at(0), 2)
        << "slot 1 travels as 2";

    // In custom mode 7 (slot 1), slot 0 gets a copy of slot 1.
    vm->updateSoundMode(r->getSoundMode(7));
    vm->copyToCustomEq(0);
    r = record(kA);
    EXPECT_EQ(r->customEq[0]->values, r->customEq[1]->values);
    EXPECT_EQ(r->customEq[0]->baseSoundMode.get(), r->customEq[1]->baseSoundMode.get());
    EXPECT_EQ(r->customEq[0]->name, QStringLiteral("Custom1"));

    // Into the current slot itself: no value changes, still sent.
    const auto valuesBefore = r->customEq[1]->values;
    vm->copyToCustomEq(1);
    EXPECT_EQ(record(kA)->customEq[1]->values, valuesBefore);
    EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 3);
}

TEST_F(ViewModelFixture, CopyToCustomEqWithoutModeOrPresetsSendsNothing) {
    addRecord(kA, [](CorvaneModel& m) { m.soundMode = nullptr; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const auto before = record(kA);
    vm->copyToCustomEq(0);
    vm->copyToCustomEq(5);
    vm->updateCustomEqValueRearFollowFront();
    EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), 0);
    EXPECT_EQ(record(kA).get(), before.get());
}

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
        const QString uuid = QString::fromLatin1(c.what);
        addRecord(uuid, [&](CorvaneModel& m) {
            m.soundMode = m.getSoundMode(c.mode);
            for (int s : c.asymmetricSlots) {
                auto p = std::make_shared<CustomEq>(*m.customEq[s]);
                p->values[3] = 20;
                m.customEq[s] = p;
            }
        });
        if (!vm) makeViewModel();
        vm->selectCorvane(uuid);
        auto dev = attachDevice(uuid);
        const auto old = record(uuid);
        vm->updateCustomEqValueRearFollowFront();
        EXPECT_EQ(dev->count(code(EnmCommand::setPresetParameterRequest)), c.expectedRequests);
        for (int s = 0; s < 3; ++s) {
            const auto& v = record(uuid)->customEq[s]->values;
            for (int j = 0; j < 12; ++j) EXPECT_EQ(v[j], v[j + 12]);
        }
        for (int s : c.asymmetricSlots) EXPECT_NE(old->customEq[s]->values[15], 20) << "old record untouched";
    }
}

TEST_F(ViewModelFixture, MirroringLeavesShortPresetAlone) {
    addRecord(kA, [](CorvaneModel& m) {
        auto p = std::make_shared<CustomEq>(*m.customEq[1]);
        p->values = {1, 2, 3};
        m.customEq[1] = p;
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->updateCustomEqValueRearFollowFront();
    EXPECT_EQ(record(kA)->customEq[1]->values, (std::vector<double>{1, 2, 3}));
}

TEST_F(ViewModelFixture, UpdateCustomEqTurnsCombinedDisplayOffOnlyForDifferingHalves) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    std::vector<int> equal(24, 12);
    std::vector<int> differing(24, 12);
    differing[13] = 20;
    const auto base = record(kA)->getSoundMode(1);

    vm->updateCustomEq(0, equal, base, kA);
    EXPECT_TRUE(vm->state()->displayBothFrontRearEq);
    vm->updateCustomEq(2, differing, base, kA);
    EXPECT_FALSE(vm->state()->displayBothFrontRearEq);
    EXPECT_EQ(vm->state()->customEq[2]->values[13], 20.0);
    EXPECT_EQ(vm->state()->customEq[2]->baseSoundMode.get(), base.get());
    vm->updateCustomEq(7, equal, base, kA);  // no such slot: nothing changes
    EXPECT_EQ(record(kA)->customEq.size(), 3u);
}

TEST_F(ViewModelFixture, PrimaryColorSettingSendsOnlyOnChange) {
    addRecord(kA, [](CorvaneModel& m) { m.primaryColorSettings[1] = {3, 1}; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const int setColour = code(EnmCommand::setPrimaryColorRequest);

    vm->updatePrimaryColorSetting(1, Side::left, 3.0, true);
    EXPECT_EQ(dev->count(setColour), 0);
    EXPECT_EQ(record(kA)->primaryColorSettings[1][0], 3.0);

    vm->updatePrimaryColorSetting(1, Side::left, 4.0, true);
    ASSERT_EQ(dev->count(setColour), 1);
    const auto payload = dev->requestsWithCode(setColour).back().payload;
    auto pct = [](double c) { return int(std::trunc(std::lround(c * 255) / 255.0 * 100)); };
    const auto l4 = NeckSpeakerLedColors::getColor(1, 4, Side::left, Model::tkvrm40, Region::common);
    const auto r1 = NeckSpeakerLedColors::getColor(1, 1, Side::right, Model::tkvrm40, Region::common);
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
    vm->updatePrimaryColorSetting(1, Side::right, 2.6, true);  // rounds to 3, differs from 1
    ASSERT_EQ(dev->count(setColour), 2);
    EXPECT_EQ(sentColours(), expected(4, 3));
    EXPECT_EQ(record(kA)->primaryColorSettings[1][1], 2.6);
    vm->updatePrimaryColorSetting(1, Side::left, 2.5, true);  // rounds away from zero to 3, differs from 4
    ASSERT_EQ(dev->count(setColour), 3);
    EXPECT_EQ(sentColours(), expected(3, 3));  // the stored right level 2.6 is sent as 3, not 2
    vm->updatePrimaryColorSetting(1, Side::left, 2.6, true);  // rounds to 3, differs from the stored 2.5
    EXPECT_EQ(dev->count(setColour), 4);

    vm->updatePrimaryColorSetting(9, Side::left, 2.0, true);  // no such index
    EXPECT_EQ(dev->count(setColour), 4);
}

TEST_F(ViewModelFixture, PrimaryColorIsSentEveryTime) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    const auto red = CorvaneColor::fromArgb(0xFFFF0000u);
    vm->updatePrimaryColor(red, red, 0, true);
    vm->updatePrimaryColor(red, red, 0, true);
    EXPECT_EQ(dev->count(code(EnmCommand::setPrimaryColorRequest)), 2);
    EXPECT_EQ(dev->requests().back().payload.at(0), 100);
}

TEST_F(ViewModelFixture, PowerOffSendsRebootAndPublishesNothing) {
    addRecord(kA, [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::ready; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
    vm->forceRefreshScreen();
    const int n = publications;
    vm->updateTransmitterConnectionState(QorConnectionState::disconnected, true);
    ASSERT_EQ(dev->count(code(EnmCommand::rebootRequest)), 1);
    EXPECT_EQ(dev->requestsWithCode(code(EnmCommand::rebootRequest)).back().payload.at(0), 1);
    EXPECT_EQ(publications, n);
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::ready);
}

TEST_F(ViewModelFixture, ConnectionStateWithNeckSpeakerByPage) {
    addRecord(kA, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();

    vm->isNeckspeakerNotFoundBarShown = true;
    vm->updateTransmitterConnectionState(QorConnectionState::ready, false, kA);  // control page
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.hides, 1);
    EXPECT_FALSE(vm->isNeckspeakerNotFoundBarShown);

    holders.navigation.set(NavigationSection::settings);
    vm->updateTransmitterConnectionState(QorConnectionState::ready, false, kA);
    EXPECT_EQ(host.texts(), QStringList{"UUID-A-name : connected"});
}

TEST_F(ViewModelFixture, SoundModeNames) {
    addRecord(kA, [](CorvaneModel& m) {
        auto stereo = std::make_shared<CustomEq>(*m.customEq[0]);
        stereo->name = QStringLiteral("Night");
        auto base = std::make_shared<SoundMode>(*m.getSoundMode(0));
        base->name = QStringLiteral("Stereo");
        stereo->baseSoundMode = base;
        m.customEq[0] = stereo;
        auto other = std::make_shared<CustomEq>(*m.customEq[1]);
        other->name = QStringLiteral("Games");
        m.customEq[1] = other;
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    EXPECT_EQ(vm->getSoundModeName(6), QStringLiteral("[Stereo] Night"));
    EXPECT_EQ(vm->getSoundModeName(7), QStringLiteral("Games"));
    EXPECT_EQ(vm->getSoundModeName(1), vm->state()->getSoundMode(1)->name);
}

// ---------------------------------------------------------------- device events

TEST_F(ViewModelFixture, NotificationsOfOtherDeviceReachOnlyRegistry) {
    addRecord(kA);
    addRecord(kB);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto devB = attachDevice(kB);
    devB->clearRecord();

    vm->onNotifyVolumeReceived(kB, 17);
    vm->onNotifyBassLevelReceived(kB, 4);
    vm->onNotifySelectorReceived(kB, Selector::hdmi);
    vm->onNotifyBatteryLevelReceived(kB, 40);
    EXPECT_EQ(record(kB)->volume, 17.0);
    EXPECT_EQ(record(kB)->bassLevel, 4.0);
    EXPECT_EQ(record(kB)->selector, Selector::hdmi);
    EXPECT_EQ(record(kB)->batteryLevel, 40);
    EXPECT_EQ(publications, 0);
    EXPECT_TRUE(devB->requests().empty()) << "nothing reported is sent back";

    vm->onNotifyVolumeReceived(kA, 17);
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(vm->state()->volume, 17.0);
}

TEST_F(ViewModelFixture, SoundModeNotificationWithUnknownIdTakesFirstMode) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->onNotifySoundModeReceived(kA, 99);
    EXPECT_EQ(vm->state()->soundMode->value, vm->state()->getSoundMode(0)->value);
    vm->onNotifySoundModeReceived(kA, 3);
    EXPECT_EQ(vm->state()->soundMode->value, 3);
}

TEST_F(ViewModelFixture, NeckspeakerVersionOnlyThroughTransmitter) {
    addRecord(kA);
    makeViewModel();
    const auto before = record(kA);
    vm->onGetNeckspeakerVersionResponseReceived(kA, QorDeviceType::neckspeaker, "118", "106", "02030405", 0);
    EXPECT_EQ(record(kA).get(), before.get());
    vm->onGetNeckspeakerVersionResponseReceived(kA, QorDeviceType::transmitter, "118", "106", "02030405", 1);
    EXPECT_EQ(record(kA)->rx2ndMcuVersion, QStringLiteral("118"));
    EXPECT_EQ(record(kA)->rxMcuVersion, QString());
}

TEST_F(ViewModelFixture, LogDownloadProgress) {
    makeViewModel();
    holders.loading.update(true);
    vm->onNotifyLogDownloading(99);
    EXPECT_EQ(holders.loadingProgress.value(), 99.0);
    EXPECT_TRUE(holders.loading.value());
    EXPECT_TRUE(host.shown.empty());
    vm->onNotifyLogDownloading(100);
    EXPECT_FALSE(holders.loading.value());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, QStringLiteral("Log download completed."));
    EXPECT_EQ(host.shown[0].durationS, 10);
}

TEST_F(ViewModelFixture, LinkNotificationOutsideCheck) {
    addRecord(kA, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    addRecord(kB, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    vm->onNotifyReceiverConnectReceived(kA, false, false, true);
    EXPECT_FALSE(vm->state()->neckspeakerConnected);
    EXPECT_TRUE(host.shown.empty());

    vm->onNotifyReceiverConnectReceived(kB, false, false, true);
    EXPECT_EQ(host.texts(), QStringList{"UUID-B-name : The connection to the wireless neck speaker has been lost."});

    vm->onNotifyReceiverConnectReceived(kB, true, true, false);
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
    vm->onSetChatSelectorResponseReceived(kB, ChatSelector::bluetooth, ChatSelector::bluetooth);
    EXPECT_EQ(record(kB)->chatSelectorSetting, ChatSelector::bluetooth);
    EXPECT_EQ(record(kB)->currentChatSelector, ChatSelector::bluetooth);
    EXPECT_EQ(record(kA)->chatSelectorSetting, ChatSelector::usbChat);
    EXPECT_EQ(publications, 0);
}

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
        InMemoryPreferencesStore p;
        GlobalStateManager g(&p);
        StateHolders h(g, [] { return QStringLiteral("en"); });
        QorControlViewModel::Dependencies deps;
        deps.stateHolders = &h;
        deps.registry = &registry;
        deps.manager = &manager;
        deps.deviceSettings = &deviceSettings;
        deps.globalState = &g;
        deps.theme = &theme;
        deps.firmwareState = [] { return FirmwareUpdateState{}; };
        QorControlViewModel local(deps);
        addRecord(kA, [&](CorvaneModel& m) {
            m.model = c.model;
            m.name = "keep";
        });
        local.onGetTransmitterVersionResponseReceived(kA, "214", "105", "031", c.reported);
        EXPECT_EQ(record(kA)->name, QString(c.name));
        EXPECT_EQ(h.lumenfallModelConnected.value(), c.lumenfall);
        EXPECT_EQ(h.duskmireModelConnected.value(), c.duskmire);
        EXPECT_EQ(g.duskmireModelConnected(), c.duskmire) << "and stays stored";
    }
}

TEST_F(ViewModelFixture, StatusDispatchTable) {
    addRecord(kA);
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    auto dev = attachDevice(kA);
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
        vm->onNotifyStatus(kA, *CorvaneStatus::build(c.id, c.bytes));
        EXPECT_TRUE(c.check(*vm->state()));
    }
    EXPECT_TRUE(dev->requests().empty()) << "nothing reported is sent back";

    // A preset name change asks for the name of that preset.
    vm->onNotifyStatus(kA, *CorvaneStatus::build(0x55, {}));
    ASSERT_EQ(dev->count(code(EnmCommand::getPresetNameRequest)), 1);
    EXPECT_EQ(dev->requests().back().payload.at(0), 2) << "preset 2 - 1 travels as 2";
}

TEST_F(ViewModelFixture, IgnoredStatusKindsDoNotLookUpTheUuid) {
    makeViewModel();
    vm->onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x57, std::vector<uint8_t>{10}));
    vm->onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x8B, std::vector<uint8_t>{2}));
    vm->onNotifyStatus(QStringLiteral("unknown"), *CorvaneStatus::build(0x80, std::vector<uint8_t>{1}));
    EXPECT_TRUE(registry.list().empty());
}

TEST_F(ViewModelFixture, PrimaryColourReplyToNearestLevels) {
    addRecord(kA, [](CorvaneModel& m) {
        m.ledIndex = 1;
        m.primaryColorSettings[1] = {2, 3};
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    const auto left3 = NeckSpeakerLedColors::getColor(1, 3, Side::left, Model::tkvrm40, Region::common);
    const auto right3 = NeckSpeakerLedColors::getColor(1, 3, Side::right, Model::tkvrm40, Region::common);
    vm->onGetPrimaryColorResponseReceived(kA, left3, right3);
    const auto r = record(kA);
    EXPECT_EQ(r->primaryColorSettings[1], (std::vector<double>{3, 3}));
    EXPECT_EQ(r->leftPrimaryColor, left3);
    EXPECT_EQ(r->rightPrimaryColor, right3);

    const int n = publications;
    vm->onGetPrimaryColorResponseReceived(kA, left3, right3);  // levels already stored: only the colours
    EXPECT_EQ(publications, n + 1);
}

TEST(FindNearestLevel, EveryTableColourFindsItsLevel) {
    for (Region region : {Region::common, Region::lumenfall, Region::duskmire})
        for (int led = 0; led < 4; ++led)
            for (Side side : {Side::left, Side::right})
                for (int level = 0; level <= 4; ++level) {
                    const auto c = NeckSpeakerLedColors::getColor(led, level, side, Model::tkvrm20x, region);
                    const int found = QorControlViewModel::_findNearestLevel(c, led, side, Model::tkvrm20x, region);
                    // Equal table colours resolve to the lower level.
                    const auto back = NeckSpeakerLedColors::getColor(led, found, side, Model::tkvrm20x, region);
                    EXPECT_LE(found, level);
                    EXPECT_EQ(back.toArgb(), c.toArgb());
                }
}
