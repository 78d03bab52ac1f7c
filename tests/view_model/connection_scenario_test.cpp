// Whole runs against virtual transmitters on the fake clock, through discovery, the sessions, the handlers
// and the process-wide view-model (the one the application uses, with the firmware update service after it).
#include <gtest/gtest.h>

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/base_preferences_repository.h"
#include "repositories/device_settings_repository.h"
#include "services/message_bar_host.h"
#include "state/providers.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"
#include "services/device_objects.h"

namespace {
class Host : public QObject, public MessageBarHost {
public:
    QStringList texts;
    void showMessageBar(const MessageBar& bar) override { texts << bar.text; }
    void hideCurrentMessageBar() override {}
    QString languageCode() const override { return QStringLiteral("en"); }
};
}  // namespace

class ConnectionScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setEncryptedStore(&secure());
        BasePreferencesRepository::setSharedStore(&prefs());
    }

    void SetUp() override {
        corvaneManager().busResets().reset();
        UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        vm().setHomeContext(&host);
        monitor = std::make_unique<UsbHidDeviceMonitor>(backend, backend.poller(), receivers, SessionTargets{corvaneManager(), corvaneListManager()});
    }
    void TearDown() override {
        // Close every session while the backend exists: the registry keeps its records for the whole run.
        for (const auto& path : {"/dev/hidraw1", "/dev/hidraw2"}) backend.removeDevice(path);
        run(1500);
        monitor.reset();
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
        vm().setHomeContext(nullptr);
    }

    static InMemoryEncryptedStore& secure() {
        static InMemoryEncryptedStore s;
        return s;
    }
    static InMemoryPreferencesStore& prefs() {
        static InMemoryPreferencesStore p;
        return p;
    }
    static QorControlViewModel& vm() { return qorControlViewModelProvider(); }

    void run(int ms) {
        for (int t = 0; t < ms; t += 10) clock->advance(Millis(10));
    }

    ScopedFakeScheduler clock;
    FakeHidBackend backend;
    UsbHidReceiverRepository receivers;
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
    Host host;
};

TEST_F(ConnectionScenario, FirstDeviceThenASecondThenUnplug) {
    // Both long-lived listeners are registered, the view-model first.
    const auto& listeners = corvaneManager().listeners();
    ASSERT_GE(listeners.size(), 2u);
    EXPECT_EQ(listeners[0], static_cast<CorvaneProtocolListener*>(&vm().events()));
    EXPECT_EQ(listeners[1], static_cast<CorvaneProtocolListener*>(&firmwareUpdateServiceProvider()));

    navigationProvider().set(NavigationSection::settings);
    auto first = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw1", "VRM40-0001");
    backend.addDevice(first);
    monitor->start();
    run(500);

    // The first device ever: registered, selected, saved, and the connecting bar.
    const QString uuid1 = QStringLiteral("VRM40-0001");
    ASSERT_TRUE(corvaneListManager().has(uuid1));
    EXPECT_EQ(vm().state()->uuid, uuid1);
    EXPECT_EQ(DeviceSettingsRepository::instance().getSelectedDeviceUuid(), uuid1);
    EXPECT_TRUE(secure().values.contains(CorvaneListManager::listKey));
    ASSERT_FALSE(host.texts.isEmpty());
    EXPECT_TRUE(host.texts.first().endsWith(" : connecting...") || host.texts.first() == "connecting...");
    EXPECT_EQ(vm().connectionCheck().checks().count(uuid1), 1u);

    // Three seconds after the authentication the check finds the linked neck speaker: ready, connected bar.
    run(3000);
    EXPECT_EQ(vm().connectionCheck().checks().count(uuid1), 0u);
    const auto r1 = vm().state();
    EXPECT_EQ(r1->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_TRUE(r1->neckspeakerConnected);
    EXPECT_EQ(r1->name, QStringLiteral("TK-VRM40(USB)"));
    EXPECT_EQ(r1->volume, 8.0);
    EXPECT_EQ(r1->customEq.size(), 3u);
    EXPECT_EQ(host.texts.last(), QStringLiteral("TK-VRM40(USB) : connected"));

    // A change on the device reaches the published state and is not sent back.
    first->clearRecord();
    first->changeVolume(21);
    run(200);
    EXPECT_EQ(vm().state()->volume, 21.0);
    EXPECT_EQ(first->count(0x22), 0);

    // A user change goes to the device.
    vm().actions().setVolume(12);
    run(100);
    EXPECT_EQ(first->count(0x22), 1);

    // A second transmitter is not selected: no check, its events only in the registry.
    auto second = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm20, "/dev/hidraw2");
    backend.addDevice(second);
    run(1500);
    const QString uuid2 = QStringLiteral("UUID-Halvetra TK-VRM20");
    ASSERT_TRUE(corvaneListManager().has(uuid2));
    EXPECT_EQ(vm().state()->uuid, uuid1);
    EXPECT_EQ(vm().connectionCheck().checks().count(uuid2), 0u);
    EXPECT_EQ(corvaneListManager().get(uuid2)->transmitterConnectionState, QorConnectionState::ready);
    second->changeVolume(3);
    run(200);
    EXPECT_EQ(corvaneListManager().get(uuid2)->volume, 3.0);
    EXPECT_EQ(vm().state()->volume, 12.0);

    // Unplugging the selected transmitter on the settings page: transmitter-lost bar, state disconnected.
    backend.removeDevice("/dev/hidraw1");
    run(1500);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_FALSE(vm().state()->neckspeakerConnected);
    EXPECT_EQ(host.texts.last(), QStringLiteral("TK-VRM40(USB) : The connection with the transmitter has been lost."));
}

TEST_F(ConnectionScenario, KnownDeviceReconnectsOutsideAndInsideBusReset) {
    const QString uuid = QStringLiteral("VRM40-0001");
    auto make = [] { return VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw1", "VRM40-0001"); };
    if (!corvaneListManager().has(uuid)) {  // run on its own: meet the device once first
        backend.addDevice(make());
        monitor->start();
        run(4500);
        backend.removeDevice("/dev/hidraw1");
        run(1500);
    }
    vm().selectCorvane(uuid);
    navigationProvider().set(NavigationSection::settings);
    const size_t known = corvaneListManager().list().size();
    auto dev = make();
    backend.addDevice(dev);
    if (!monitor->started()) monitor->start();
    run(1300);  // the next enumeration finds it and it authenticates
    // Outside a bus reset: connected, a check, and after 3 s ready.
    EXPECT_EQ(vm().connectionCheck().checks().count(uuid), 1u);
    EXPECT_EQ(corvaneListManager().list().size(), known) << "no new entry for a known device";
    run(3000);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_TRUE(vm().state()->neckspeakerConnected);

    // Inside a bus reset: the record is kept while the device is gone; it comes back ready without a check.
    host.texts.clear();
    dev->busReset();
    run(200);
    EXPECT_TRUE(vm().state()->underUsbBusReset);
    dev->unplug();
    run(1300);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready) << "kept during the reset";
    EXPECT_TRUE(host.texts.isEmpty()) << "no transmitter-lost bar during a bus reset";
    dev->returnFromBusReset();
    run(1500);
    EXPECT_EQ(vm().connectionCheck().checks().count(uuid), 0u);
    EXPECT_FALSE(vm().state()->underUsbBusReset);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);
    run(3500);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);
}
