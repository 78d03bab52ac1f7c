// What a change on the speaker costs the real widget tree. A virtual TK-VRM40 is found by discovery and runs
// its session on readiness (fake clock), the application's root window shows the desktop control page
// (1024 x 768) or the phone control page (414 x 896) on the offscreen platform, and the device sends 1,000
// volume notifications, a knob turned at 20 a second. For each: the CPU time of the process from the report's
// arrival until the window has painted (the record's bind, layout and paint), and the same with the frames of
// the 50 ms that follow (the number's roll); median and p95 of each, and the widget paint events per
// notification.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <QApplication>
#include <QScrollArea>
#include <QThread>
#include <QWindow>

#include "home_bench_environment.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/base_preferences_repository.h"
#include "services/device_objects.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view/home/start_discovery_once.h"
#include "view/navigation/navigator.h"
#include "view/shell/my_app.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {

struct PaintCounter : QObject {
    long paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) ++paints;
        return false;
    }
};

struct Stats {
    double median, p95;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

// One page: the figures printed, false when the device did not come up.
bool runPage(const char* name, QSize size, FakeScheduler& clock, FakeHidBackend& hid, int index) {
    UsbHidReceiverRepository receivers;
    auto monitor = std::make_unique<UsbHidDeviceMonitor>(hid, hid.poller(), receivers, SessionTargets{corvaneManager(), corvaneListManager()});
    navigationProvider().set(NavigationSection::control);
    auto app = std::make_unique<MyApp>(QString());
    app->resize(size);
    SizeExtension::setWindowSize(QSizeF(size));
    app->show();
    // Painting starts once the platform has exposed the window.
    for (int i = 0; i < 200 && !(app->windowHandle() && app->windowHandle()->isExposed()); ++i) {
        settle();
        QThread::msleep(5);
    }
    settle();
    app->navigator()->pushNamed(QStringLiteral("/home"));
    clock.runPending();

    const QString path = QStringLiteral("/dev/hidraw-bench-%1").arg(index);
    const QString serial = QStringLiteral("BENCH-%1").arg(index);
    auto dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, path, serial);
    hid.addDevice(dev);
    monitor->start();
    for (int t = 0; t < 5000; t += 10) {
        clock.advance(Millis(10));
        if (t % 100 == 0) settle();
    }
    auto& vm = qorControlViewModelProvider();
    vm.selectCorvane(serial);
    for (int t = 0; t < 1000; t += 10) clock.advance(Millis(10));
    settle();
    if (!vm.state() || vm.state()->uuid != serial || !vm.state()->corvaneDevice) {
        std::fprintf(stderr, "widget_bind_bench: %s: the device did not come up\n", name);
        return false;
    }

    {
        QWidget* card = app->findChild<QWidget*>(QStringLiteral("volumeCard"));
        // The volume card in view, as for a user watching it while turning the knob.
        for (QWidget* a = card ? card->parentWidget() : nullptr; a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(card, 0, 0);
        settle();
    }
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    constexpr int warmUp = 50, runs = 1000;
    std::vector<double> handled, withFrames;
    long paintsHandled = 0, paintsAll = 0;
    int v = vm.state()->volume;
    int step = 1;
    for (int i = 0; i < warmUp + runs; ++i) {
        if (v + step > 30 || v + step < 0) step = -step;
        v += step;
        const long p0 = counter.paints;
        const double t0 = cpuMs();
        dev->changeVolume(v);
        clock.runPending();  // the report is read on readiness and handled
        settle();            // layout and paint
        const double t1 = cpuMs();
        const long p1 = counter.paints;
        for (int f = 0; f < 3; ++f) {  // the frames until the next notification (50 ms)
            clock.advance(Millis(f < 2 ? 16 : 18));
            settle();
        }
        const double t2 = cpuMs();
        if (i < warmUp) continue;
        handled.push_back(t1 - t0);
        withFrames.push_back(t2 - t0);
        paintsHandled += p1 - p0;
        paintsAll += counter.paints - p0;
    }
    qApp->removeEventFilter(&counter);
    if (vm.state()->volume != v) std::fprintf(stderr, "widget_bind_bench: %s: volume not followed\n", name);
    const Stats h = stats(handled), a = stats(withFrames);
    std::printf("%s: per volume notification over %d: %.3f ms CPU median, %.3f ms p95 (bind, layout, paint); "
                "%.3f ms median, %.3f ms p95 with the next 50 ms of frames; %.1f widget paint events (%.1f with "
                "the frames)\n",
                name, runs, h.median, h.p95, a.median, a.p95, double(paintsHandled) / runs, double(paintsAll) / runs);

    app.reset();
    hid.removeDevice(path);
    for (int t = 0; t < 1500; t += 10) clock.advance(Millis(10));
    monitor.reset();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    HomeBenchEnvironment env;
    FakeScheduler& clock = env.clock;
    FakeHidBackend& hid = env.hid;

    bool ok = runPage("desktop control page", QSize(1024, 768), clock, hid, 0);
    ok = runPage("phone control page", QSize(414, 896), clock, hid, 1) && ok;
    return ok ? 0 : 1;
}
