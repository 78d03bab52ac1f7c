// Long runs keep their memory. (1) 10,000 connect-disconnect cycles of a virtual TK-VRM40 transmitter through
// discovery, with the control view-model listening as in the application; (2) 1,000,000 volume notifications
// through one session into the view-model. Both on the fake clock (the timers of a cycle run as they would),
// reading on readiness. Prints the resident-memory growth after warm-up (goal under 2 MB) and the rates.
#include <cstdio>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "model/corvane_device.h"
#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/device_settings_repository.h"
#include "services/device_objects.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view_model/qor_control_view_model.h"

namespace {
// Counts what every cycle must go through, so the figures stand for whole connections.
struct Counting : CorvaneProtocolListener {
    // These totals cover the whole run, warm-up included, so they are compared with kCycles and
    // kFrames and not with the measured part alone.
    long connected = 0, initial = 0, disconnected = 0, volumes = 0;
    void onConnected(QorDeviceType, const QString&) override { ++connected; }
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr&) override { ++initial; }
    void onDisconnected(QorDeviceType, const QString&) override { ++disconnected; }
    void onNotifyVolumeReceived(const QString&, int) override { ++volumes; }
};

// Takes the resident size from the VmRSS line, which the kernel gives in kB: stod skips the blanks
// after the label and stops at the unit, so "VmRSS: 20480 kB" gives 20.0. Returns 0 when there is
// no such line.
double rssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeScheduler clock;
    // Set before the objects below are built, so that whatever they schedule through the global
    // scheduler waits for clock to be advanced and not for real time.
    setScheduler(&clock);
    FakeHidBackend hid;
    hid.offerReadiness = true;

    InMemoryPreferencesStore prefs;
    InMemoryEncryptedStore secure;
    GlobalStateManager gsm{&prefs};
    StateHolders holders{gsm, [] { return QStringLiteral("en_US"); }};
    DeviceSettingsRepository deviceSettings{&prefs};
    CorvaneListManager registry{secure};
    VersionFiles versionFiles;  // nothing fetched
    std::unique_ptr<QorControlViewModel> vm;
    // The theme and the view-model need each other. The lambda holds vm by reference and answers
    // null until the next statement has filled it, so the theme can be built first.
    ThemeDataNotifier theme{[&]() -> CorvaneModelPtr { return vm ? vm->state() : nullptr; }};
    vm = std::make_unique<QorControlViewModel>(QorControlViewModel::Dependencies{
        holders, registry, corvaneManager(), deviceSettings, gsm, theme, [] { return FirmwareUpdateState(); },
        versionFiles});
    Counting counting;
    corvaneManager().addListener(&counting);

    // These two hooks carry connection events to the manager's listeners, counting among them.
    // They are in place before the monitor starts, so the first device is counted too.
    UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
    });
    UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
    });
    UsbHidReceiverRepository receivers;
    UsbHidDeviceMonitor monitor(hid, hid.poller(), receivers, SessionTargets{corvaneManager(), registry});
    monitor.start();

    const QString path = QStringLiteral("/dev/hidraw-soak");
    // One cycle is 6 s on the fake clock. Path and serial stay the same, so a record keyed by
    // either is met again and the registry has no reason to grow with the number of cycles.
    auto cycle = [&] {
        auto dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, path, QStringLiteral("SOAK-1"));
        dev->setRecording(false);
        hid.addDevice(dev);
        clock.advance(Millis(1000));  // found, opened, authenticated, connection sequence
        clock.advance(Millis(4000));  // the connection check and the save after authentication
        hid.removeDevice(path);
        clock.advance(Millis(1000));  // gone: reported and closed
    };

    // The first 500 cycles let caches and the allocator reach their working size before the
    // baseline is read; growth and rate come from the other 9,500.
    constexpr int kCycles = 10000, kWarmCycles = 500;
    for (int i = 0; i < kWarmCycles; ++i) cycle();
    const double rssCyclesStart = rssMb();
    QElapsedTimer t;
    t.start();
    for (int i = kWarmCycles; i < kCycles; ++i) cycle();
    // Real time, unlike the fake clock, so the rate shows the processing cost of a cycle and not
    // its simulated 6 s.
    const double cycleSeconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const double rssCyclesEnd = rssMb();
    // Small growth alone is not enough: each cycle must also have connected and disconnected
    // exactly once, with no device or handle left. Initial information may arrive more than once
    // per connection, hence the lower bound.
    const bool cyclesOk = rssCyclesEnd - rssCyclesStart < 2.0 && monitor.repository.empty() && hid.openHandles() == 0 &&
                          counting.connected == kCycles && counting.initial >= kCycles && counting.disconnected == kCycles;
    std::printf("%d connect-disconnect cycles through discovery (%d after warm-up in %.2f s, %.0f cycles/s): resident "
                "memory %.1f -> %.1f MB, growth %.2f MB %s; %ld connected, %ld initial information, %ld disconnected, open "
                "handles %d\n",
                kCycles, kCycles - kWarmCycles, cycleSeconds, (kCycles - kWarmCycles) / cycleSeconds, rssCyclesStart,
                rssCyclesEnd, rssCyclesEnd - rssCyclesStart, cyclesOk ? "OK" : "NOT OK", counting.connected,
                counting.initial, counting.disconnected, hid.openHandles());

    // One connected transmitter, selected, and a stream of volume notifications.
    auto dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, path, QStringLiteral("SOAK-1"));
    dev->setRecording(false);
    hid.addDevice(dev);
    // As long as the first two waits of a cycle together, so the connection sequence and the save
    // are over before the device is selected.
    clock.advance(Millis(5000));
    vm->selectCorvane(QStringLiteral("SOAK-1"));
    // kBatch must divide both stream lengths, since stream sends whole batches: 500 for the
    // warm-up and 4,500 for the rest, exactly 1,000,000 in all.
    constexpr long kFrames = 1000000, kWarmFrames = 100000, kBatch = 200;
    long sent = 0;
    // Queues a batch, then lets the session read it, so the backlog stays within 200 frames. sent
    // carries on between calls, and the volume runs 0 to 49 and round again, so neighbouring
    // frames always differ.
    auto stream = [&](long count) {
        for (long i = 0; i < count; i += kBatch) {
            for (long j = 0; j < kBatch; ++j, ++sent) dev->sendFrame(0x42, {static_cast<uint8_t>(sent % 50)});
            clock.runPending();
        }
    };
    stream(kWarmFrames);
    const double rssFramesStart = rssMb();
    t.restart();
    stream(kFrames - kWarmFrames);
    const double frameSeconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const double rssFramesEnd = rssMb();
    // sent is already one past the last frame: 999,999 % 50 makes 49 the volume the view-model
    // must end on.
    const bool delivered = vm->state() && static_cast<long>(vm->state()->volume) == (sent - 1) % 50;
    const long volumesBefore = counting.volumes;
    const bool framesOk = rssFramesEnd - rssFramesStart < 2.0 && delivered && dev->pendingReads() == 0 &&
                          volumesBefore >= kFrames;
    std::printf("%ld notification frames through one session (%ld after warm-up: %.0f frames/s): resident memory "
                "%.1f -> %.1f MB, growth %.2f MB %s; last volume %s\n",
                kFrames, kFrames - kWarmFrames, (kFrames - kWarmFrames) / frameSeconds, rssFramesStart, rssFramesEnd,
                rssFramesEnd - rssFramesStart, framesOk ? "OK" : "NOT OK", delivered ? "delivered" : "NOT delivered");

    // The removal is played out while the view-model and the listener still exist, as both may be
    // told of it. Then the global hooks, the listener entry and the scheduler pointer are cleared,
    // because they would outlive the locals of main they refer to or serve.
    hid.removeDevice(path);
    clock.advance(Millis(1000));
    vm.reset();
    corvaneManager().removeListener(&counting);
    UsbHidCallbacks::onConnected = nullptr;
    UsbHidCallbacks::onDisconnected = nullptr;
    setScheduler(nullptr);
    return cyclesOk && framesOk ? 0 : 1;
}
