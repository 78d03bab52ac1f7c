// The process the page benchmarks run in: a fake clock, in-memory stores, a fake HID backend with readiness and
// the connection callbacks fanned out to the run's device manager; undone when it goes.
#pragma once

#include <ctime>

#include <QCoreApplication>
#include <QString>

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/base_preferences_repository.h"
#include "services/device_objects.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "support/fake_hid_backend.h"
#include "view/home/start_discovery_once.h"
#include "view/navigation/navigator.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

struct HomeBenchEnvironment {
    FakeScheduler clock;
    InMemoryPreferencesStore prefs;
    InMemoryEncryptedStore secure;
    FakeHidBackend hid;

    HomeBenchEnvironment() {
        setScheduler(&clock);
        setPreferencesStore(&prefs);
        BasePreferencesRepository::setSharedStore(&prefs);
        setEncryptedStore(&secure);
        Navigator::setTransitionsEnabled(false);
        discoveryStarter() = [](CorvaneManager&) {};
        resetDiscoveryOnceForTesting();
        globalState().pairingGuidanceOpen = false;
        globalState().speakerSettingDialogShown = false;
        speakerSettingNoticeProvider().update(false);
        localeProvider().set(QStringLiteral("en"));
        hid.offerReadiness = true;
        qorControlViewModelProvider();
        firmwareUpdateServiceProvider();
        corvaneManager().busResets().reset();
        UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
    }
    ~HomeBenchEnvironment() {
        qorControlViewModelProvider().setHomeContext(nullptr);
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
        setScheduler(nullptr);
    }
    HomeBenchEnvironment(const HomeBenchEnvironment&) = delete;
    HomeBenchEnvironment& operator=(const HomeBenchEnvironment&) = delete;
};

// The process's CPU time so far, in milliseconds.
inline double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Delivers what is posted and pending, three rounds, so the work a change set off is done.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
