// What the start-up benchmarks read in the process they start: a clock, the resident size, and the moment of
// the first paint of a watched widget (the process ends half a second later).
#pragma once

#include <ctime>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

namespace benchprobe {

// The monotonic clock in milliseconds: the program that started this one takes its own reading first.
inline double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1;
}

class FirstFrame : public QObject {
public:
    explicit FirstFrame(double (*clock)()) : _clock(clock) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && ms < 0) {
            ms = _clock();
            QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
    double ms = -1;

private:
    double (*_clock)();
};

}  // namespace benchprobe
