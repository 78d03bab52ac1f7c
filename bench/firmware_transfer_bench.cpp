// Firmware transfer throughput: 5,000 blocks streamed to the in-process virtual TK-VRM40 through the real
// session, its firmware handler and the HID poller on the real event loop. Prints the blocks per millisecond
// against the ceiling of one (the pacing is one block per millisecond) and the longest stall of the UI thread
// during the transfer, measured as the lateness of a 5-ms timer. Both hang on the machine's timer, so each is
// judged against what the same run measured on a bare 1-ms timer with the same probe and no transfer: the
// rate must reach 95 % of the bare timer's ticks per ms (at most 1), and the transfer may add less than a
// frame (16 ms) to the bare run's longest stall.
#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "model/corvane_device.h"
#include "model/firmware/firmware_updater.h"
#include "platform/close_guard.h"
#include "services/device_objects.h"
#include "support/fake_hid_backend.h"
#include "support/firmware_transfer_files.h"
#include "support/virtual_profiles.h"

namespace {
class NullSink : public FirmwareUpdateProgressSink {
public:
    int lastPercent = 0;
    void updateTotalUpdateNumber(int) override {}
    void updateCurrentUpdateNumber() override {}
    void updateCurrentUpdateNumberIncrease() override {}
    void updateProgressPercent(int percent) override { lastPercent = percent; }
    void updateNeckspeakerUpdateCompleted() override {}
    void updateTransmitterUpdateCompleted() override {}
};

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kBlocks = 5000;
    constexpr int kBlockLength = 250;
    constexpr int kProbeMs = 5;
    const QString path = QStringLiteral("/dev/hidraw-fw-bench");

    FakeHidBackend hid;
    auto tx = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, path, QStringLiteral("SN-BENCH"));
    hid.addDevice(tx);
    tx->firmware.script.requestLength = kBlockLength;
    const QByteArray bytes = fwtx::oneImageFile(kBlocks * kBlockLength);
    const FirmwareFile file = fwtx::parse(bytes);
    tx->firmware.script.totals[5] = file.getImage(TargetType::txdsp)->data().size();

    auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true, SessionTargets{corvaneManager(), corvaneListManager()});
    session->authenticationRequest();
    runEventLoopFor(500);  // the connection sequence settles
    tx->clearRecord();

    QElapsedTimer clock;
    clock.start();

    // The machine's own figures for comparison: a bare 1-ms periodic timer with the same 5-ms probe, no transfer.
    double bareRate = 0;
    qint64 bareStall = 0;
    {
        int ticks = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        qint64 last = -1;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0) bareStall = std::max(bareStall, now - last - kProbeMs * 1000000LL);
            last = now;
        });
        const qint64 t0 = clock.nsecsElapsed();
        tick.start(1);
        probe.start(kProbeMs);
        runEventLoopFor(3000);
        bareRate = ticks / (static_cast<double>(clock.nsecsElapsed() - t0) / 1e6);
    }

    // The UI thread's stalls: lateness of a periodic timer while the transfer runs.
    qint64 lastProbe = -1;
    qint64 worstLateness = 0;
    bool running = true;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (running && lastProbe >= 0) worstLateness = std::max(worstLateness, now - lastProbe - kProbeMs * 1000000LL);
        lastProbe = now;
    });
    probe.start(kProbeMs);

    NullSink sink;
    std::optional<UpdateAsyncResult> result;
    auto updater = std::make_shared<FirmwareUpdater>(file, std::vector<TargetType>{TargetType::txdsp}, false);
    QEventLoop done;
    qint64 firstBlockNs = -1;
    qint64 lastBlockNs = -1;
    int seen = 0;
    QTimer watchBlocks;
    watchBlocks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watchBlocks, &QTimer::timeout, [&] {
        const int n = tx->firmware.blockCount();
        if (n > 0 && firstBlockNs < 0) firstBlockNs = clock.nsecsElapsed();
        if (n != seen) lastBlockNs = clock.nsecsElapsed();
        seen = n;
    });
    watchBlocks.start(1);
    const qint64 startNs = clock.nsecsElapsed();
    updater->updateAsync(session, {}, sink, [&](UpdateAsyncResult r) {
        result = r;
        done.quit();
    });
    QTimer::singleShot(60000, &done, &QEventLoop::quit);
    done.exec();
    const qint64 endNs = clock.nsecsElapsed();
    running = false;
    watchBlocks.stop();
    probe.stop();

    const int blocks = tx->firmware.blockCount();
    const auto& image = tx->firmware.images().back();
    // The rate over the stream itself: first block to last block (blocks - 1 pauses of 1 ms).
    const double streamMs = static_cast<double>(lastBlockNs - firstBlockNs) / 1e6;
    const double rate = streamMs > 0 ? (blocks - 1) / streamMs : 0.0;
    const double wholeMs = static_cast<double>(endNs - startNs) / 1e6;
    std::printf("firmware transfer: %d blocks of %d bytes (%lld bytes, md5 %s), result %s\n", blocks, kBlockLength,
                static_cast<long long>(image.data.size()), image.md5Matches() ? "ok" : "MISMATCH",
                result ? toString(*result).toLocal8Bit().constData() : "none (timed out)");
    std::printf("  stream %.1f ms, whole run %.1f ms: %.3f blocks per ms = %.1f %% of the ceiling of 1\n", streamMs,
                wholeMs, rate, rate * 100);
    std::printf("  longest UI stall during the transfer (lateness of a %d-ms timer): %.3f ms\n", kProbeMs,
                static_cast<double>(worstLateness) / 1e6);
    std::printf("  this machine without a transfer: a bare 1-ms timer fires %.3f times per ms, longest stall %.3f ms\n",
                bareRate, static_cast<double>(bareStall) / 1e6);
    // The pacing allows one block per ms; a bare timer that caught up a little above that is no higher bar.
    const double reference = std::min(bareRate, 1.0);
    const double share = reference > 0 ? rate / reference : 0.0;
    const qint64 addedStall = worstLateness - bareStall;
    const bool rateOk = blocks == kBlocks && share >= 0.95;
    const bool stallOk = addedStall < 16LL * 1000000;
    const bool resultOk = result == UpdateAsyncResult::updateResultSuccess;
    std::printf("  against the bare timer: %.1f %% of its rate, %.3f ms of stall added\n", share * 100,
                static_cast<double>(addedStall) / 1e6);
    std::printf("throughput %s (>= 95 %% of the bare timer), UI stall %s (< 16 ms added), run %s\n",
                rateOk ? "OK" : "TOO LOW", stallOk ? "OK" : "TOO LONG", resultOk ? "OK" : "FAILED");
    session->close();
    closeGuard().setPreventClose(false);
    return rateOk && stallOk && resultOk ? 0 : 1;
}
