/*
 * Wires a QorControlViewModel to collaborators that live as fixture members, so a test can set up
 * records, preferences or firmware state before it creates the view-model. Until makeViewModel
 * runs, vm is null and select must not be called. Results are read back from the publications
 * counter, the message bars kept by host and the records in the registry. Member order matters,
 * because later members are built on earlier ones and are destroyed before them.
 */
#pragma once
// A control view-model over fresh, local collaborators (registry, device manager, preferences, holders, theme)
// on the fake clock, with a recording message-bar host. Virtual transmitters provide device objects where
// the requests a record sends are checked as frames.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

#include "model/corvane_device.h"
#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/protocol/enm_command.h"
#include "model/protocol/protocol_constants.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/device_settings_repository.h"
#include "services/message_bar_host.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "support/fake_hid_backend.h"
#include "view_model/qor_control_view_model.h"
#include "services/device_objects.h"

// Keeps what it is asked to show instead of displaying it. The stored onAction lets a test press
// the bar's button by calling it.
class RecordingHost : public QObject, public MessageBarHost {
public:
    struct Shown {
        QString text;
        int durationS = 0;
        QString action;
        std::function<void()> onAction;
    };
    std::vector<Shown> shown;
    int hides = 0;
    QString lang = QStringLiteral("en");

    void showMessageBar(const MessageBar& bar) override {
        shown.push_back({bar.text, bar.durationS, bar.actionLabel, bar.onAction});
    }
    void hideCurrentMessageBar() override { ++hides; }
    QString languageCode() const override { return lang; }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown) out << s.text;
        return out;
    }
    void clear() {
        shown.clear();
        hides = 0;
    }
};

class ViewModelFixture : public ::testing::Test {
protected:
    // The body runs before the members are destroyed. Without the reset, theme and host, declared
    // after vm, would go first and leave the view-model with dead collaborators.
    ~ViewModelFixture() override {
        vm.reset();
        sessions.clear();
    }

    // Firmware state is supplied through a callback that copies the member on each call, so a test
    // can change firmware after this point and the next call sees it.
    void makeViewModel() {
        vm = std::make_unique<QorControlViewModel>(QorControlViewModel::Dependencies{
            holders, registry, manager, deviceSettings, gsm, theme, [this] { return firmware; }, versionFiles});
        vm->holder().watch(nullptr, [this](const CorvaneModelPtr&) { ++publications; });
        vm->setHomeContext(&host);
    }

    // A registered transmitter record; change adjusts it before it is registered.
    CorvaneModelPtr addRecord(const QString& uuid, const std::function<void(CorvaneModel&)>& change = {}) {
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = uuid;
        m->name = uuid + QStringLiteral("-name");
        m->model = Model::tkvrm40;
        m->soundMode = m->getSoundMode(0);
        // The equalizer defaults are computed before change runs, so a change that sets another
        // model must also set customEq if it needs matching defaults.
        m->customEq = CustomEq::defaults(*m);
        if (change) change(*m);
        registry.registerModel(m, true);
        return registry.get(uuid);
    }

    // Attaches a session over a virtual device (acknowledging every request) to the uuid's record.
    std::shared_ptr<VirtualDevice> attachDevice(const QString& uuid) {
        // The session count makes the path unique within a test: the first device is
        // /dev/hidraw-0, the second /dev/hidraw-1.
        const QString path = QStringLiteral("/dev/hidraw-%1").arg(sessions.size());
        auto dev = hid.addDevice({path, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("SN"), {},
                                  QString::fromLatin1(kProductNameVrm20)});
        auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true, SessionTargets{corvaneManager(), corvaneListManager()});
        sessions.push_back(session);
        // The record must already be registered, since the lookup is dereferenced. A copy receives
        // the session and replaces the record, leaving pointers taken earlier without it.
        auto m = std::make_shared<CorvaneModel>(*registry.get(uuid));
        m->corvaneDevice = session;
        registry.registerModel(m, true);
        return dev;
    }

    CorvaneModelPtr record(const QString& uuid) { return registry.get(uuid); }
    void select(const QString& uuid) { vm->selectCorvane(uuid); }
    void advance(int ms) { clock->advance(Millis(ms)); }

    ScopedFakeScheduler clock;
    FakeHidBackend hid;  // outlives every record that holds a session over it
    InMemoryPreferencesStore prefs;
    InMemoryEncryptedStore secure;
    GlobalStateManager gsm{&prefs};
    StateHolders holders{gsm, [] { return QStringLiteral("en_US"); }};
    DeviceSettingsRepository deviceSettings{&prefs};
    CorvaneListManager registry{secure};
    CorvaneManager manager;
    FirmwareUpdateState firmware;
    VersionFiles versionFiles;  // nothing fetched
    std::vector<std::shared_ptr<CorvaneDevice>> sessions;
    std::unique_ptr<QorControlViewModel> vm;
    // The null check covers the time before makeViewModel and after the destructor's reset.
    ThemeDataNotifier theme{[this]() -> CorvaneModelPtr { return vm ? vm->state() : nullptr; }};
    RecordingHost host;
    int publications = 0;
};
