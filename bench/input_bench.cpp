// Cost of the HID receive path, in one run: a quiet connected virtual device read on readiness (a
// QSocketNotifier on its readiness descriptor) against the same device on the adaptive poll timer (1 ms while
// a reply is awaited, backing off to 100 ms). (1) Process CPU time and event-loop wakeups over 5 s of quiet;
// (2) reply latency, request written to reply handled, half of the samples right after a quiet spell.
// Goals on readiness: at most a tenth of the poller's CPU time and under 0.02 % of a core, no wakeups caused
// by the device while it is quiet, latency median under 0.3 ms and p95 under 1 ms.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/protocol/protocol_constants.h"
#include "services/device_objects.h"
#include "support/fake_hid_backend.h"

namespace {
constexpr int kSpanMs = 5000;

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Quiet {
    double cpu = 0;
    int wakeups = 0;
    int reads = 0;
};

// The event loop for one span, counting its wakeups, CPU time and the device reads.
Quiet measureQuiet(FakeHidBackend& hid) {
    Quiet q;
    const int readsBefore = hid.readCalls;
    auto watch = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                  [&] { ++q.wakeups; });
    const double c0 = cpuSeconds();
    runEventLoopFor(kSpanMs);
    q.cpu = cpuSeconds() - c0;
    QObject::disconnect(watch);
    q.reads = hid.readCalls - readsBefore;
    return q;
}

struct Latency {
    double median = 0, p95 = 0, max = 0;
    size_t samples = 0;
};

Latency measureLatency(CorvaneDevice& session) {
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        if (i % 2) runEventLoopFor(150);  // the poller has backed off to 100 ms by now
        QElapsedTimer t;
        t.start();
        session.setVolumeRequest(i % 50);
        auto awaiting = [&] {
            const auto& q = session.responseWaitingQueue;
            return std::find(q.begin(), q.end(), 0x23) != q.end();
        };
        while (awaiting() && t.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), ms.size()};
}

struct PathFigures {
    Quiet quiet;
    Latency latency;
    bool eventDriven = false;
};

// The quieter of several spans: on a shared machine one wakeup can cost a millisecond of CPU time or more.
Quiet quietest(FakeHidBackend& hid, int rounds) {
    Quiet best = measureQuiet(hid);
    for (int i = 1; i < rounds; ++i) {
        const Quiet q = measureQuiet(hid);
        if (q.cpu < best.cpu) best = q;
    }
    return best;
}

PathFigures measurePath(FakeHidBackend& hid, bool readiness, const QString& path, int rounds) {
    hid.offerReadiness = readiness;
    hid.addDevice({path, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("B1"), {},
                   QString::fromLatin1(kProductNameVrm20)});
    auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true, SessionTargets{corvaneManager(), corvaneListManager()});
    PathFigures f;
    f.eventDriven = session->hidDriver()->eventDriven();
    runEventLoopFor(1500);  // settle: the poller backs off
    f.quiet = quietest(hid, rounds);
    f.latency = measureLatency(*session);
    session->close();
    hid.removeDevice(path);
    return f;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeHidBackend hid;
    const double seconds = kSpanMs / 1000.0;

    // The bare event loop doing nothing: what Qt and the machine cost without any device.
    // Each quiet figure is the quietest of three 5-s spans.
    runEventLoopFor(300);
    const Quiet bare = quietest(hid, 3);
    const PathFigures event = measurePath(hid, true, QStringLiteral("/dev/hidraw-bench-event"), 3);
    const PathFigures poll = measurePath(hid, false, QStringLiteral("/dev/hidraw-bench-poll"), 3);

    auto net = [&](const Quiet& q) { return std::max(0.0, q.cpu - bare.cpu); };
    auto line = [&](const char* name, const Quiet& q) {
        std::printf("  %-22s %8.3f ms CPU  (%.4f %% of a core; net of the bare loop %.3f ms, %.4f %%), %d wakeups "
                    "(%d caused by the device), %d reads\n",
                    name, q.cpu * 1e3, q.cpu / seconds * 100, net(q) * 1e3, net(q) / seconds * 100, q.wakeups,
                    std::max(0, q.wakeups - bare.wakeups), q.reads);
    };
    std::printf("quiet connected device, over %d ms (the quietest of 3 spans each):\n", kSpanMs);
    line("bare event loop", bare);
    line(event.eventDriven ? "on readiness" : "on readiness (NONE!)", event.quiet);
    line("on the poll timer", poll.quiet);
    const double ratio = net(poll.quiet) > 0 ? net(event.quiet) / net(poll.quiet) : 0;
    std::printf("  CPU ratio readiness / poll timer (net): %.4f\n", ratio);
    auto lat = [](const char* name, const Latency& l) {
        std::printf("reply latency %-18s (request written to reply handled, %zu samples): median %.3f ms, p95 %.3f ms, "
                    "max %.3f ms\n",
                    name, l.samples, l.median, l.p95, l.max);
    };
    lat("on readiness", event.latency);
    lat("on the poll timer", poll.latency);

    const bool cpuOk = event.eventDriven && net(event.quiet) <= net(poll.quiet) / 10 &&
                       net(event.quiet) / seconds < 0.0002;
    const bool wakeupsOk = event.quiet.wakeups - bare.wakeups <= 0 && event.quiet.reads == 0;
    const bool latencyOk = event.latency.median < 0.3 && event.latency.p95 < 1.0;
    std::printf("readiness: CPU %s (<= 1/10 of the poll timer and < 0.02 %% of a core), quiet wakeups %s (0 caused "
                "by the device), latency %s (median < 0.3 ms, p95 < 1 ms)\n",
                cpuOk ? "OK" : "TOO HIGH", wakeupsOk ? "OK" : "TOO MANY", latencyOk ? "OK" : "TOO HIGH");
    return cpuOk && wakeupsOk && latencyOk ? 0 : 1;
}
