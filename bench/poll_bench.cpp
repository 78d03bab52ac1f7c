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

    // (1a) The literal loop: read, and wait 100 microseconds whenever nothing has arrived.
    HidHandle raw = hid.open(path);
    uint8_t buffer[kReadBufferSize];
    double c0 = cpuSeconds();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSpanMs);
    long reads = 0;
    while (std::chrono::steady_clock::now() < end) {
        ++reads;
        if (hid.read(raw, buffer, sizeof buffer) == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double busyLoopCpu = cpuSeconds() - c0;
    hid.close(raw);

    // Baseline: the bare event loop with nothing to do.
    c0 = cpuSeconds();
    runEventLoopFor(2000);
    std::printf("bare event loop over 2000 ms: %.3f ms\n", (cpuSeconds() - c0) * 1e3);

    // (1b) Our session, quiet, on the real event loop.
    auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true);
    runEventLoopFor(1500);  // let the poller back off
    const int readsBefore = hid.readCalls;
    c0 = cpuSeconds();
    runEventLoopFor(kSpanMs);
    const double ourCpu = cpuSeconds() - c0;
    const int ourReads = hid.readCalls - readsBefore;

    const double share = ourCpu / (kSpanMs / 1000.0);
    std::printf("idle CPU over %d ms: ours %.3f ms (%.4f %% of a core, %d reads), 100-us loop %.1f ms (%ld reads)\n",
                kSpanMs, ourCpu * 1e3, share * 100, ourReads, busyLoopCpu * 1e3, reads);
    std::printf("ratio ours / 100-us loop: %.5f\n", busyLoopCpu > 0 ? ourCpu / busyLoopCpu : 0.0);

    // (2) Latency: a request written, its acknowledgement handled. Half the samples come after 150 ms of
    // quiet, when the poller sleeps 100 ms between ticks.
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
    const double median = latencies[latencies.size() / 2];
    const double p95 = latencies[latencies.size() * 95 / 100];
    const double worst = latencies.back();
    std::printf("reply latency: median %.3f ms, p95 %.3f ms, max %.3f ms\n", median, p95, worst);

    const bool cpuOk = share < 0.001 && ourCpu < busyLoopCpu / 100;
    const bool latencyOk = p95 < 2.5;
    std::printf("idle cost %s, latency %s\n", cpuOk ? "OK" : "TOO HIGH", latencyOk ? "OK" : "TOO HIGH");
    session->close();
    return cpuOk && latencyOk ? 0 : 1;
}
