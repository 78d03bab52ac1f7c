#pragma once
// The desktop home page in the application's root window, over virtual transmitters found by the real
// discovery monitor and handled by the process-wide view-model, on the fake clock. Records for states no
// virtual device reaches come from a small builder. The playback-device notice is off unless a test turns
// it on. Clicks and keys go through the window (QWindow), as a user's do.
#include <functional>
#include <memory>

#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view/home/home_tablet.h"
#include "view/shared/known_devices.h"
#include "view/shell/my_app.h"
#include "view/shell/shell_fixture.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"
#include "services/device_objects.h"

class HomeFixture : public ShellTest {
protected:
    static InMemoryEncryptedStore& secure() {
        static InMemoryEncryptedStore s;
        return s;
    }
    // Lives for the whole program: the registry keeps its records (and their sessions) for the whole run.
    static FakeHidBackend& backend() {
        static auto* b = new FakeHidBackend;
        return *b;
    }
    static QorControlViewModel& vm() { return qorControlViewModelProvider(); }

    void SetUp() override {
        ShellTest::SetUp();
        setEncryptedStore(&secure());
        // The long-lived listeners exist before any device event, as in the application.
        vm();
        firmwareUpdateServiceProvider();
        corvaneManager().busResets().reset();
        UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        UsbHidCallbacks::setOnOpenFailureCallback([](QorDeviceType t, const QString& uuid, HidOpenFailure f) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onOpenFailure(t, uuid, f); });
        });
        stateHolders().unopenableTransmitters.set({});
        monitor = std::make_unique<UsbHidDeviceMonitor>(backend(), backend().poller(), receivers, SessionTargets{corvaneManager(), corvaneListManager()});
        globalState().speakerSettingDialogShown = false;
        speakerSettingNoticeProvider().update(false);
        navigationProvider().set(NavigationSection::control);
        loadingProvider().update(false);
        forceDisplayCheckingForReadyProvider().update(false);
        localeProvider().set(QStringLiteral("en"));
    }

    void TearDown() override {
        app.reset();
        for (const auto& path : paths) backend().removeDevice(path);
        paths.clear();
        run(1500);
        monitor.reset();
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
        UsbHidCallbacks::onOpenFailure = nullptr;
        vm().setHomeContext(nullptr);
        setKnownDevicesSourceForTesting(nullptr);
        ShellTest::TearDown();
    }

    // Advances the fake clock in 10-ms steps (the poller and the sessions run on it).
    void run(int ms) {
        for (int t = 0; t < ms; t += 10) clock->advance(Millis(10));
    }

    // A virtual transmitter on the bus, found, authenticated and ready (about 4.5 s of fake time).
    // The device becomes the selected one.
    std::shared_ptr<VirtualTransmitter> connect(VirtualTransmitter::Profile profile, const QString& serial = {}) {
        const QString path = QStringLiteral("/dev/hidraw-home-%1").arg(nextPath++);
        auto dev = VirtualTransmitter::create(profile, path, serial);
        backend().addDevice(dev);
        paths << path;
        if (!monitor->started()) monitor->start();
        run(4500);
        QString uuid = serial;
        if (uuid.isEmpty()) {
            using P = VirtualTransmitter::Profile;
            uuid = profile == P::vrm20 ? QStringLiteral("UUID-Halvetra TK-VRM20") : QStringLiteral("UUID-Halvetra TK-VRM20X");
        }
        vm().selectCorvane(uuid);
        EXPECT_EQ(vm().state()->uuid, uuid);
        EXPECT_TRUE(vm().state()->corvaneDevice != nullptr);
        return dev;
    }

    // A record put straight into the registry and selected (no device object unless given).
    CorvaneModelPtr putRecord(const QString& uuid, const std::function<void(CorvaneModel&)>& change) {
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = uuid;
        m->name = uuid;
        m->soundMode = m->getSoundMode(0);
        m->transmitterConnectionState = QorConnectionState::ready;
        m->neckspeakerConnected = true;
        if (change) change(*m);
        corvaneListManager().registerModel(m, true);
        vm().selectCorvane(uuid);
        return vm().state();
    }

    // What the root window hands its pages: the run's set unless a fixture gives its own.
    virtual PageServices appServices() { return services(); }

    // The root window showing "/home" at 1024 x 768.
    HomeTablet* openHome(QSize size = QSize(1024, 768)) {
        app = std::make_unique<MyApp>(QString(), appServices());
        app->resize(size);
        SizeExtension::setWindowSize(QSizeF(size));
        app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        app->navigator()->pushNamed(QStringLiteral("/home"));
        clock->runPending();
        auto* home = qobject_cast<HomeTablet*>(app->navigator()->currentRoute()->page());
        EXPECT_NE(home, nullptr);
        return home;
    }

    QWindow* window() const { return app->windowHandle(); }
    // A click at the centre of w, sent through the window.
    void click(QWidget* w) {
        // Scrolled into view first when it lies in a scrolling page.
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(w);
        const QPoint at = w->mapTo(app.get(), w->rect().center());
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    }

    UsbHidReceiverRepository receivers;
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
    std::unique_ptr<MyApp> app;
    QStringList paths;
    int nextPath = 0;
};
