// Feeds arbitrary device state and notifications to the application's own listeners: a virtual transmitter
// (or the neck speaker by USB) is discovered and connected as in a run, answering with an initial information
// of fuzzed bytes and length, and then sends fuzzed statuses and notifications, each framed as a device frames
// it. The run's view-model and firmware-update service (the listeners the application registers) apply them
// to the registry, the published record and the connection checks; nothing crashes and the registry keeps
// one record for the device.
//
// Input: [profile][38 state bytes][initial-information length], then chunks of [code][length][payload].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/logger.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/base_preferences_repository.h"
#include "services/device_objects.h"
#include "services/message_bar_host.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {
class Host : public QObject, public MessageBarHost {
public:
    void showMessageBar(const MessageBar& bar) override { (void)bar.text.size(); }
    void hideCurrentMessageBar() override {}
    QString languageCode() const override { return QStringLiteral("en"); }
};

struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
        logger().setThreshold(Logger::Level::off);
        setEncryptedStore(&secure);
        BasePreferencesRepository::setSharedStore(&prefs);
        // As the manager's start installs them, without starting the endless enumeration.
        UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        // The run's listeners, registered with the run's manager in the application's order.
        qorControlViewModelProvider().setHomeContext(&host);
        (void)firmwareUpdateServiceProvider();
        monitor = std::make_unique<UsbHidDeviceMonitor>(backend, backend.poller(), receivers,
                                                        SessionTargets{corvaneManager(), corvaneListManager()});
    }
    void run(int ms) {
        for (int t = 0; t < ms; t += 10) clock.advance(Millis(10));
    }
    void discover() { monitor->_handleDevices(monitor->getHidDevices()); }

    QCoreApplication* app;
    FakeScheduler clock;
    InMemoryEncryptedStore secure;
    InMemoryPreferencesStore prefs;
    FakeHidBackend backend;
    UsbHidReceiverRepository receivers;
    Host host;
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
};

constexpr VirtualTransmitter::Profile kProfiles[] = {
    VirtualTransmitter::Profile::vrm20, VirtualTransmitter::Profile::vrm20xCommon,
    VirtualTransmitter::Profile::vrm20xLumenfall, VirtualTransmitter::Profile::vrm40};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 40) return 0;
    const QString path = QStringLiteral("/dev/hidraw-fuzz");
    const int pick = data[0] % 5;
    std::shared_ptr<VirtualDevice> device;
    if (pick < 4) {
        auto tx = VirtualTransmitter::create(kProfiles[pick], path, QStringLiteral("FUZZ-0001"));
        std::copy(data + 1, data + 39, tx->state.begin());
        tx->initialInformationLength = data[39];
        device = tx;
    } else {
        device = VirtualUsbNeckspeaker::create(path);
    }
    env.backend.addDevice(device);
    env.discover();
    env.run(400);

    size_t i = 40;
    for (int frames = 0; frames < 64 && i + 2 <= size; ++frames) {
        const int code = data[i];
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        const std::vector<uint8_t> payload(data + i + 2, data + i + 2 + length);
        i += 2 + length;
        device->sendFrame(code, payload);
        // Mostly the next frame at once; now and then past the connection check and the reply timers.
        env.run(code & 1 ? 20 : (code & 6) ? 100 : 3100);
    }

    env.backend.removeDevice(path);
    env.discover();
    env.run(1500);
    int records = 0;
    for (const auto& m : corvaneListManager().list()) records += m->uuid == QStringLiteral("FUZZ-0001");
    if (records > 1) std::abort();
    return 0;
}
