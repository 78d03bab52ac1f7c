// Firmware transfer throughput: 5,000 blocks streamed to the in-process virtual TK-VRM40 through the real
// session, its firmware handler and the HID poller on the real event loop. Prints the blocks per millisecond
// against the ceiling of one (the pacing is one block per millisecond) and the longest stall of the UI thread
// during the transfer, measured as the lateness of a 5-ms timer. Both hang on the machine's timer, so each is
// judged against what the same round measured on a bare 1-ms timer with the same probe and no transfer just
// before: the rate must reach 95 % of the bare timer's ticks per ms (at most 1), and the transfer may add less
// than a frame (16 ms) to the bare span's longest stall, in the median of three rounds.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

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

constexpr int kBlocks = 5000;
constexpr int kBlockLength = 250;
constexpr int kProbeMs = 5;
constexpr int kRounds = 3;

// The machine's own figures for comparison: a bare 1-ms periodic timer with the same 5-ms probe, no transfer.
struct Bare {
    double rate = 0;
    qint64 stall = 0;
};

Bare bareSpan(const QElapsedTimer& clock, int ms) {
    Bare b;
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    qint64 last = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) b.stall = std::max(b.stall, now - last - kProbeMs * 1000000LL);
        last = now;
    });
    const qint64 t0 = clock.nsecsElapsed();
    tick.start(1);
    probe.start(kProbeMs);
    runEventLoopFor(ms);
    b.rate = ticks / (static_cast<double>(clock.nsecsElapsed() - t0) / 1e6);
    return b;
}

struct Transfer {
    int blocks = 0;
    bool md5 = false;
    qint64 bytes = 0;
    std::optional<UpdateAsyncResult> result;
    double streamMs = 0, wholeMs = 0, rate = 0;
    qint64 stall = 0;
};

// One whole transfer to a fresh virtual transmitter through a fresh session.
Transfer transfer(const QElapsedTimer& clock, const QByteArray& bytes, int run) {
    const QString path = QStringLiteral("/dev/hidraw-fw-bench-%1").arg(run);
    FakeHidBackend hid;
    auto tx = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, path, QStringLiteral("SN-BENCH"));
    hid.addDevice(tx);
    tx->firmware.script.requestLength = kBlockLength;
    const FirmwareFile file = fwtx::parse(bytes);
    tx->firmware.script.totals[5] = file.getImage(TargetType::txdsp)->data().size();

    auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true, SessionTargets{corvaneManager(), corvaneListManager()});
    session->authenticationRequest();
    runEventLoopFor(500);  // the connection sequence settles
    tx->clearRecord();

    // The UI thread's stalls: lateness of a periodic timer while the transfer runs.
    Transfer t;
    qint64 lastProbe = -1;
    bool running = true;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (running && lastProbe >= 0) t.stall = std::max(t.stall, now - lastProbe - kProbeMs * 1000000LL);
        lastProbe = now;
    });
    probe.start(kProbeMs);

    NullSink sink;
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
        t.result = r;
        done.quit();
    });
    QTimer::singleShot(60000, &done, &QEventLoop::quit);
    done.exec();
    const qint64 endNs = clock.nsecsElapsed();
    running = false;
    watchBlocks.stop();
    probe.stop();

    t.blocks = tx->firmware.blockCount();
    const auto& image = tx->firmware.images().back();
    t.md5 = image.md5Matches();
    t.bytes = image.data.size();
    // The rate over the stream itself: first block to last block (blocks - 1 pauses of 1 ms).
    t.streamMs = static_cast<double>(lastBlockNs - firstBlockNs) / 1e6;
    t.rate = t.streamMs > 0 ? (t.blocks - 1) / t.streamMs : 0.0;
    t.wholeMs = static_cast<double>(endNs - startNs) / 1e6;
    session->close();
    closeGuard().setPreventClose(false);
    runEventLoopFor(200);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray bytes = fwtx::oneImageFile(kBlocks * kBlockLength);
    QElapsedTimer clock;
    clock.start();

    // Rounds of a bare span and a transfer back to back; each round's transfer is judged against its own bare
    // span, and the median round counts: one round's stall is the longest of thousands of probe ticks, which
    // load from elsewhere on the machine stretches now and then, on either side.
    std::vector<std::pair<Bare, Transfer>> rounds;
    for (int i = 0; i < kRounds; ++i) {
        const Bare b = bareSpan(clock, 6000);
        rounds.emplace_back(b, transfer(clock, bytes, i));
    }
    bool allOk = true;
    std::vector<qint64> added;
    std::vector<double> shares;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const auto& [bare, t] = rounds[i];
        std::printf("round %zu: firmware transfer: %d blocks of %d bytes (%lld bytes, md5 %s), result %s\n", i + 1,
                    t.blocks, kBlockLength, static_cast<long long>(t.bytes), t.md5 ? "ok" : "MISMATCH",
                    t.result ? toString(*t.result).toLocal8Bit().constData() : "none (timed out)");
        std::printf("  stream %.1f ms, whole run %.1f ms: %.3f blocks per ms = %.1f %% of the ceiling of 1\n", t.streamMs,
                    t.wholeMs, t.rate, t.rate * 100);
        std::printf("  longest UI stall during the transfer (lateness of a %d-ms timer): %.3f ms\n", kProbeMs,
                    static_cast<double>(t.stall) / 1e6);
        std::printf("  this machine without a transfer (6 s just before): a bare 1-ms timer fires %.3f times per ms, "
                    "longest stall %.3f ms\n",
                    bare.rate, static_cast<double>(bare.stall) / 1e6);
        // The pacing allows one block per ms; a bare timer that caught up a little above that is no higher bar.
        const double reference = std::min(bare.rate, 1.0);
        shares.push_back(reference > 0 ? t.rate / reference : 0.0);
        added.push_back(t.stall - bare.stall);
        allOk = allOk && t.blocks == kBlocks && t.md5 && t.result == UpdateAsyncResult::updateResultSuccess;
        std::printf("  against the bare timer: %.1f %% of its rate, %.3f ms of stall added\n", shares.back() * 100,
                    static_cast<double>(added.back()) / 1e6);
    }
    std::sort(added.begin(), added.end());
    std::sort(shares.begin(), shares.end());
    const qint64 addedStall = added[added.size() / 2];
    const double share = shares[shares.size() / 2];
    const bool rateOk = share >= 0.95;
    const bool stallOk = addedStall < 16LL * 1000000;
    std::printf("median of %d rounds: %.1f %% of the bare timer's rate, %.3f ms of stall added\n", kRounds, share * 100,
                static_cast<double>(addedStall) / 1e6);
    std::printf("throughput %s (>= 95 %% of the bare timer), UI stall %s (< 16 ms added), runs %s\n",
                rateOk ? "OK" : "TOO LOW", stallOk ? "OK" : "TOO LONG", allOk ? "OK" : "FAILED");
    return rateOk && stallOk && allOk ? 0 : 1;
}
