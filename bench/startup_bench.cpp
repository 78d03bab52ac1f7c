// Start-up figures of the real application: the time from process start to the first frame of the root
// (through the real start-up steps, in the environment it is run in), and the resident memory once started.
// Each figure is the median of several fresh processes.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

#include "app_first_frame.h"

namespace {

// Milliseconds since this process started (from /proc: start time in clock ticks since boot).
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat")), uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

int child(int argc, char** argv) {
    const std::optional<double> ms = benchprobe::appFirstFrame(argc, argv, &msSinceProcessStart);
    if (!ms) return 1;
    std::printf("%f %f\n", *ms, benchprobe::residentKiB());
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child") return child(argc, argv);
    QCoreApplication app(argc, argv);
    constexpr int runs = 7;
    std::vector<double> frame, rss;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", i);
            return 1;
        }
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        frame.push_back(out.value(0).toDouble());
        rss.push_back(out.value(1).toDouble());
    }
    std::printf("first frame after process start: %.0f ms (median of %d, min %.0f, max %.0f)\n", median(frame), runs,
                *std::min_element(frame.begin(), frame.end()), *std::max_element(frame.begin(), frame.end()));
    std::printf("resident memory 0.5 s after the first frame: %.1f MiB (median of %d)\n", median(rss) / 1024.0, runs);
    return 0;
}
