// What a device change costs the real pages, against the same run without one. A virtual TK-VRM40 is found
// by discovery (fake clock, reports read on readiness), the application's root window (offscreen) shows the
// desktop (1024 x 768) and then the phone (414 x 896) home page, and each home section shows in turn: the
// control page, the settings area, the firmware update screen and the diagnostic page. In each, the device
// sends volume notifications at a steady 20 a second (a knob turned on the speaker) and then 1,000 a second;
// the same loop of frames runs without notifications as the baseline. Printed per notification: the CPU above
// the baseline, the widget paint events above it (of the volume slider, of its rolling number, which rolls
// over several frames by design, of the rest of the volume card and elsewhere) and the window's repaints. Last, after 10 s at 1,000 a second, the window is closed while the device keeps sending, and the
// time until the event loop has ended is printed.
#include <cstdio>
#include <ctime>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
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
#include "view/common/my_slider.h"
#include "view/home/start_discovery_once.h"
#include "view/navigation/navigator.h"
#include "view/shell/my_app.h"
#include "view/shared/slider_card.h"
#include "view/shell/quit_path.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {

// Widget paint events: the volume slider's, its number's, the rest of the volume card's and elsewhere; and
// the window's repaints.
struct PaintCounter : QObject {
    QWidget* card = nullptr;
    QWidget* slider = nullptr;
    QWidget* number = nullptr;
    QWidget* window = nullptr;
    long inSlider = 0, inNumber = 0, inCard = 0, elsewhere = 0, frames = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && o == window) ++frames;
        if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w == slider) ++inSlider;
        else if (w == number) ++inNumber;
        else if (card && (w == card || card->isAncestorOf(w))) ++inCard;
        else ++elsewhere;
        return false;
    }
};

struct Figures {
    double cpu = 0;
    long inSlider = 0, inNumber = 0, inCard = 0, elsewhere = 0, frames = 0;
};

const char* sectionName(NavigationSection s) {
    switch (s) {
    case NavigationSection::control: return "control";
    case NavigationSection::settings: return "settings";
    case NavigationSection::firmwareUpdate: return "firmware";
    case NavigationSection::diagnostic: return "diagnostic";
    }
    return "?";
}

class Run {
public:
    Run(FakeScheduler& clock, FakeHidBackend& hid) : _clock(clock), _hid(hid) {}

    bool start(QSize size, int index) {
        _monitor = std::make_unique<UsbHidDeviceMonitor>(_hid, _hid.poller(), _receivers,
                                                        SessionTargets{corvaneManager(), corvaneListManager()});
        navigationProvider().set(NavigationSection::control);
        _app = std::make_unique<MyApp>(QString());
        _app->resize(size);
        SizeExtension::setWindowSize(QSizeF(size));
        _app->show();
        for (int i = 0; i < 200 && !(_app->windowHandle() && _app->windowHandle()->isExposed()); ++i) {
            settle();
            QThread::msleep(5);
        }
        settle();
        _app->navigator()->pushNamed(QStringLiteral("/home"));
        _clock.runPending();
        _path = QStringLiteral("/dev/hidraw-record-%1").arg(index);
        const QString serial = QStringLiteral("RECORD-%1").arg(index);
        _dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, _path, serial);
        _hid.addDevice(_dev);
        _monitor->start();
        advance(5000);
        auto& vm = qorControlViewModelProvider();
        vm.selectCorvane(serial);
        advance(1000);
        settle();
        _volume = vm.state() ? int(vm.state()->volume) : 0;
        return vm.state() && vm.state()->uuid == serial && vm.state()->corvaneDevice;
    }

    void show(NavigationSection section) {
        navigationProvider().set(section);
        settle();
        _card = nullptr;
        for (auto* c : _app->findChildren<QWidget*>(QStringLiteral("volumeCard")))
            if (c->isVisible()) _card = c;
        // The volume card in view, as for a user watching it while turning the knob.
        for (QWidget* a = _card ? _card->parentWidget() : nullptr; a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(_card, 0, 0);
        advance(500);
        settle();
    }

    // count steps of stepMs, a notification at each one when notify; a frame every 16 ms.
    Figures loop(int count, int stepMs, bool notify) {
        PaintCounter counter;
        counter.card = _card;
        counter.slider = _card ? _card->findChild<MySlider*>() : nullptr;
        counter.number = _card ? _card->findChild<RollingNumber*>() : nullptr;
        counter.window = _app.get();
        qApp->installEventFilter(&counter);
        int sinceFrame = 0;
        const double t0 = cpuMs();
        for (int i = 0; i < count; ++i) {
            if (notify) {
                if (_volume + _step > 30 || _volume + _step < 0) _step = -_step;
                _volume += _step;
                _dev->changeVolume(_volume);
                _clock.runPending();
            }
            sinceFrame += stepMs;
            if (sinceFrame >= 16) {
                sinceFrame = 0;
                settle();
            }
            _clock.advance(Millis(stepMs));
        }
        settle();
        const double t1 = cpuMs();
        qApp->removeEventFilter(&counter);
        return {t1 - t0, counter.inSlider, counter.inNumber, counter.inCard, counter.elsewhere, counter.frames};
    }

    void report(const char* layout, NavigationSection section, const char* rate, int count, int stepMs) {
        loop(count / 10, stepMs, true);  // warm-up
        const Figures idle = loop(count, stepMs, false);
        const Figures busy = loop(count, stepMs, true);
        const double n = count;
        std::printf("%-8s %-10s %-7s CPU %.4f ms per notification (%.1f ms with, %.1f ms without, ratio %.2f); "
                    "paints per notification: %.2f of the volume slider, %.2f of its rolling number, %.2f of the "
                    "rest of the volume card, %.2f elsewhere, %.2f window repaints\n",
                    layout, sectionName(section), rate, (busy.cpu - idle.cpu) / n, busy.cpu, idle.cpu,
                    idle.cpu > 0 ? busy.cpu / idle.cpu : 0.0, double(busy.inSlider - idle.inSlider) / n,
                    double(busy.inNumber - idle.inNumber) / n, double(busy.inCard - idle.inCard) / n,
                    double(busy.elsewhere - idle.elsewhere) / n, double(busy.frames - idle.frames) / n);
        std::fflush(stdout);
    }

    // After 10 s at 1,000 a second, the window's close while the device keeps sending: the wall time from the
    // close until the event loop has ended.
    void closeUnderBurst() {
        loop(10000, 1, true);
        QTimer stream;
        QObject::connect(&stream, &QTimer::timeout, [this] {
            for (int i = 0; i < 2; ++i) {
                if (_volume + _step > 30 || _volume + _step < 0) _step = -_step;
                _volume += _step;
                _dev->changeVolume(_volume);
                _clock.runPending();
                _clock.advance(Millis(1));
            }
        });
        stream.start(1);
        QElapsedTimer wall;
        QTimer::singleShot(200, _app.get(), [this, &wall] {
            wall.start();
            _app->close();
        });
        // Ends the loop should the close not do so.
        QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
        const int code = QApplication::exec();
        stream.stop();
        std::printf("close after 10 s at 1000/s, the device still sending: the event loop ended %.3f s after the "
                    "close%s\n",
                    double(wall.nsecsElapsed()) / 1e9, code == 0 ? "" : " (only by the 30-s limit)");
    }

    void finish() {
        _app.reset();
        _hid.removeDevice(_path);
        advance(1500);
        _monitor.reset();
    }

private:
    void advance(int ms) {
        for (int t = 0; t < ms; t += 10) {
            _clock.advance(Millis(10));
            if (t % 100 == 0) settle();
        }
    }

    FakeScheduler& _clock;
    FakeHidBackend& _hid;
    UsbHidReceiverRepository _receivers;
    std::unique_ptr<UsbHidDeviceMonitor> _monitor;
    std::unique_ptr<MyApp> _app;
    std::shared_ptr<VirtualTransmitter> _dev;
    QString _path;
    QWidget* _card = nullptr;
    int _volume = 0;
    int _step = 1;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    HomeBenchEnvironment env;
    FakeScheduler& clock = env.clock;
    FakeHidBackend& hid = env.hid;
    diagnosticProvider().update();
    installQuitPath();

    bool ok = true;
    const struct {
        const char* name;
        QSize size;
    } layouts[] = {{"phone", QSize(414, 896)}, {"desktop", QSize(1024, 768)}};
    const NavigationSection sections[] = {NavigationSection::control, NavigationSection::settings,
                                          NavigationSection::firmwareUpdate, NavigationSection::diagnostic};
    int index = 0;
    for (const auto& layout : layouts) {
        Run run(clock, hid);
        if (!run.start(layout.size, index++)) {
            std::fprintf(stderr, "record_cost_bench: %s: the device did not come up\n", layout.name);
            ok = false;
            continue;
        }
        for (NavigationSection s : sections) {
            run.show(s);
            run.report(layout.name, s, "20/s", 200, 50);
            run.report(layout.name, s, "1000/s", 2000, 1);
        }
        // The close ends the run's publishing: measured once, on the last layout.
        if (&layout == &layouts[std::size(layouts) - 1]) {
            run.show(NavigationSection::control);
            run.closeUnderBurst();
        }
        run.finish();
    }
    return ok ? 0 : 1;
}
