// Cost of the HID receive path. (1) CPU time of the whole process over 5 s with one quiet virtual device
// open, against a literal 100-microsecond non-blocking read loop measured in the same run; ours must cost
// under a hundredth of that loop and under 0.1 % of a core. (2) Reply latency, request written to reply
// handled, while the reply is awaited (also right after a quiet spell, when the poller has backed off).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QAbstractEventDispatcher>
#include <QTimer>

#include "model/corvane_device.h"
#include "model/drivers/hid_poller.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/protocol/protocol_constants.h"
#include "support/fake_hid_backend.h"

namespace {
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

bool awaiting(const CorvaneDevice& s, int code) {
    return std::find(s.responseWaitingQueue.begin(), s.responseWaitingQueue.end(), code) != s.responseWaitingQueue.end();
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kSpanMs = 5000;
    const QString path = QStringLiteral("/dev/hidraw-bench");
    FakeHidBackend hid;
    auto dev = hid.addDevice({path, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("B1"), {},
                              QString::fromLatin1(kProductNameVrm20)});

    // Baseline: the bare event loop doing nothing (what Qt and the machine cost without us).
    runEventLoopFor(300);
    double c0 = cpuSeconds();
    runEventLoopFor(kSpanMs);
    const double bareCpu = cpuSeconds() - c0;

    // The machine's floor for our wakeup rate: the same number of plain 100-ms sleeps (on virtual machines a
    // long sleep's wakeup can cost far more than a short one's).
    c0 = cpuSeconds();
    for (int i = 0; i < kSpanMs / 100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double sleepFloorCpu = cpuSeconds() - c0;

    // The literal loop: read, and wait 100 microseconds whenever nothing has arrived.
    HidHandle raw = hid.open(path);
    uint8_t buffer[kReadBufferSize];
    c0 = cpuSeconds();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSpanMs);
    long loopReads = 0;
    while (std::chrono::steady_clock::now() < end) {
        ++loopReads;
        if (hid.read(raw, buffer, sizeof buffer) == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double loopCpu = cpuSeconds() - c0;
    hid.close(raw);

    // Our session, quiet, on the real event loop, once the poller has backed off.
    auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true);
    runEventLoopFor(1500);
    const int readsBefore = hid.readCalls;
    int wakeups = 0;
    auto watch = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                  [&] { ++wakeups; });
    c0 = cpuSeconds();
    runEventLoopFor(kSpanMs);
    const double ourCpu = cpuSeconds() - c0;
    QObject::disconnect(watch);
    const int ourReads = hid.readCalls - readsBefore;
    const double netCpu = std::max(0.0, ourCpu - bareCpu);
    const double seconds = kSpanMs / 1000.0;

    std::printf("over %d ms, process CPU time:\n", kSpanMs);
    std::printf("  100-us poll loop      %9.3f ms  (%.3f %% of a core, %ld reads)\n", loopCpu * 1e3,
                loopCpu / seconds * 100, loopReads);
    std::printf("  ours, quiet device    %9.3f ms  (%.4f %% of a core, %d reads, %d wakeups)\n", ourCpu * 1e3,
                ourCpu / seconds * 100, ourReads, wakeups);
    std::printf("  bare event loop       %9.3f ms\n", bareCpu * 1e3);
    std::printf("  %d plain 100-ms sleeps %8.3f ms  (the machine's floor for this wakeup rate)\n", kSpanMs / 100,
                sleepFloorCpu * 1e3);
    std::printf("  ours minus bare loop  %9.3f ms  (%.4f %% of a core)\n", netCpu * 1e3, netCpu / seconds * 100);
    std::printf("  ratio ours / loop     %9.5f  (net %.5f)\n", ourCpu / loopCpu, netCpu / loopCpu);

    // Latency: a request written, its acknowledgement handled. Half the samples come after 150 ms of quiet,
    // when the poller sleeps 100 ms between ticks.
    std::vector<double> latencies;
    for (int i = 0; i < 80; ++i) {
        if (i % 2) runEventLoopFor(150);
        QElapsedTimer t;
        t.start();
        session->setVolumeRequest(i % 50);
        while (awaiting(*session, 0x23) && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        latencies.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("reply latency (request written to reply handled, %zu samples): median %.3f ms, p95 %.3f ms, "
                "max %.3f ms\n",
                latencies.size(), latencies[latencies.size() / 2], latencies[latencies.size() * 95 / 100],
                latencies.back());

    const bool cpuOk = netCpu / seconds < 0.001 && netCpu < loopCpu / 100;
    const bool latencyOk = latencies[latencies.size() * 95 / 100] < 2.5;
    std::printf("idle cost %s (net of the bare loop: < 0.1 %% of a core and < 1/100 of the loop), latency %s\n",
                cpuOk ? "OK" : "TOO HIGH", latencyOk ? "OK" : "TOO HIGH");
    session->close();
    return cpuOk && latencyOk ? 0 : 1;
}
