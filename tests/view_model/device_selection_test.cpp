// The selection and the update rule: the published state is the selected registry entry, every change goes
// into the registry first and is published only for the selected device; the device list is written when a
// restart must see it.
#include "services/audio_control_service.h"
#include "view_model/view_model_fixture.h"

namespace {
const QString kA = QStringLiteral("UUID-A");
const QString kB = QStringLiteral("UUID-B");
const QString kC = QStringLiteral("UUID-C");
constexpr int code(EnmCommand c) { return static_cast<int>(c); }
}  // namespace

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
    vm->actions().setVolume(7);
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
        vm->events().onConnected(QorDeviceType::transmitter, c.connecting);
        auto dev = attachDevice(c.connecting);
        const bool to = !record(c.connecting)->cecOnOff;
        vm->actions().setCecOnOff(to);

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
        CorvaneListManager next(secure);
        next.load();
        return next.list();
    };
    vm->events().onConnected(QorDeviceType::transmitter, kB);  // not selected: no connection check, no save of its own
    vm->events().onNotifyVolumeReceived(kB, 17);
    advance(int(CorvaneListManager::saveDelay.count()));
    ASSERT_EQ(stored().size(), 2u) << "the new device is stored";
    EXPECT_EQ(stored()[1]->volume, 17.0);

    const int writes = secure.writeCount;
    select(kB);
    vm->actions().setVolume(5);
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

    vm->events().onNotifyVolumeReceived(kB, 17);  // another device: registry only
    EXPECT_EQ(record(kB)->volume, 17.0);
    EXPECT_EQ(vm->state().get(), before.get());
    EXPECT_EQ(publications, 0);

    vm->events().onNotifyVolumeReceived(kA, 5);  // by its own uuid
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(vm->state()->volume, 5.0);
    vm->actions().setVolume(6);  // by ""
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(vm->state()->volume, 6.0);

    // Other letter case: the registry entry is matched, the state is not published.
    vm->events().onNotifyVolumeReceived(QStringLiteral("uuid-a"), 9);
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
    vm->actions().setVolume(10);  // "" on an empty registry
    // A sending change addressed to a device the registry does not hold fails in the lookup.
    vm->selection().update("setVolume", kA,
                           [](const CorvaneModelPtr& r) { return AudioControlService::updateVolume(r, 10, true); });
    vm->events().onNotifyVolumeReceived(kA, 3);
    vm->actions().copyToCustomEq(0);
    EXPECT_TRUE(registry.list().empty());
    EXPECT_EQ(publications, 0);
}
