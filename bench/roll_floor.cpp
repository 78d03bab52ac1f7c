// The floors the window benchmark compares the application with: bare Qt programs, no layer of ours.
//   roll_floor roll WIDTHxHEIGHT   a window of that size with a slider and one number in it, reading the first
//                                  HID device (tools/hidsim preloaded) on its readiness descriptor; every volume
//                                  notification moves the slider's thumb to the new value (repainting the stretch
//                                  between the two places) and rolls the number to it over 300 ms, a frame every
//                                  16 ms, as the control page's volume card does. Prints "ready" once shown.
//   roll_floor window              a bare window; prints the monotonic clock (ms) at its first frame, then,
//                                  0.5 s later, its resident memory in KiB, and ends.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <hidapi.h>

#include "first_frame_probe.h"

namespace {

using benchprobe::monotonicMs;
using benchprobe::residentKiB;

// One number on an opaque plate, rolling from the old value to the new one.
class Number : public QWidget {
public:
    explicit Number(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        _font.setFamily(QStringLiteral("Noto Sans CJK JP"));
        _font.setPixelSize(20);
        _font.setBold(true);
        _timer.setInterval(16);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] {
            if (progress() >= 1.0) {
                _from = _to;
                _timer.stop();
            }
            update();
        });
    }
    void setNumber(int v) {
        if (v == _to) return;
        _from = _to;
        _to = v;
        _clock.start();
        _timer.start();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x33, 0x33, 0x33));
        p.setFont(_font);
        p.setPen(Qt::white);
        const double t = progress();
        if (t >= 1.0) {
            p.drawText(rect(), Qt::AlignCenter, QString::number(_to));
            return;
        }
        const double dir = _to > _from ? -1.0 : 1.0;
        p.drawText(QRectF(rect()).translated(0, dir * height() * t), Qt::AlignCenter, QString::number(_from));
        p.drawText(QRectF(rect()).translated(0, -dir * height() * (1.0 - t)), Qt::AlignCenter, QString::number(_to));
    }

private:
    double progress() const {
        if (_from == _to || !_clock.isValid()) return 1.0;
        return std::clamp(double(_clock.elapsed()) / 300.0, 0.0, 1.0);
    }
    QFont _font;
    QTimer _timer;
    QElapsedTimer _clock;
    int _from = 8, _to = 8;
};

// A track and a round thumb on an opaque plate, 0 to 16; a new value repaints only the stretch the thumb
// crosses.
class Slider : public QWidget {
public:
    explicit Slider(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void setValue(int v) {
        if (v == _value) return;
        const int from = thumbX();
        _value = v;
        const int to = thumbX();
        update(QRect(std::min(from, to) - thumb, 0, std::abs(to - from) + 2 * thumb, height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x33, 0x33, 0x33));
        p.setRenderHint(QPainter::Antialiasing);
        const int x = thumbX(), y = height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1e, 0x88, 0xe5));
        p.drawRoundedRect(QRectF(thumb, y - 3, x - thumb, 6), 3, 3);
        p.setBrush(QColor(0x66, 0x66, 0x66));
        p.drawRoundedRect(QRectF(x, y - 3, width() - thumb - x, 6), 3, 3);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, y), thumb / 2.0, thumb / 2.0);
    }

private:
    static constexpr int thumb = 20;
    int thumbX() const { return thumb + (width() - 2 * thumb) * _value / 16; }
    int _value = 8;
};

int roll(const char* size) {
    int w = 1024, h = 768;
    if (size) std::sscanf(size, "%dx%d", &w, &h);
    if (hid_init() != 0) return 1;
    hid_device_info* all = hid_enumerate(0, 0);
    if (!all) {
        std::fputs("roll_floor: no HID device\n", stderr);
        return 1;
    }
    const QByteArray path(all->path);
    hid_free_enumeration(all);
    hid_device* dev = hid_open_path(path.constData());
    const int ready = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (!dev || ready < 0) {
        std::fprintf(stderr, "roll_floor: cannot open %s\n", path.constData());
        return 1;
    }
    hid_set_nonblocking(dev, 1);

    QWidget window;
    window.resize(w, h);
    auto* slider = new Slider(&window);
    slider->setGeometry(40, h / 2 - 20, std::max(80, w - 200), 40);
    auto* number = new Number(&window);
    number->setGeometry(w - 120, h / 2 - 20, 80, 40);
    QSocketNotifier notifier(ready, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char drain[64];
        while (::read(ready, drain, sizeof drain) > 0) {
        }
        unsigned char frame[64];
        int n;
        // An input report: 0, 0, payload length, code, payload, sum; 0x42 is the device-side volume.
        while ((n = hid_read(dev, frame, sizeof frame)) > 0)
            if (n >= 5 && frame[3] == 0x42) {
                slider->setValue(frame[4]);
                number->setNumber(frame[4]);
            }
        if (n < 0) QCoreApplication::exit(1);
    });
    window.show();
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    const int code = QCoreApplication::exec();
    hid_close(dev);
    hid_exit();
    return code;
}

int bareWindow() {
    QWidget window;
    window.resize(1024, 768);
    benchprobe::FirstFrame probe(&monotonicMs);
    window.installEventFilter(&probe);
    window.show();
    QCoreApplication::exec();
    std::printf("%f %f\n", probe.ms, residentKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && !std::strcmp(argv[1], "roll")) return roll(argc > 2 ? argv[2] : nullptr);
    if (argc > 1 && !std::strcmp(argv[1], "window")) return bareWindow();
    std::fputs("usage: roll_floor roll WIDTHxHEIGHT | roll_floor window\n", stderr);
    return 2;
}
