// Reading a firmware file from disk on the UI thread: a 64-MiB container (eight slots at the image limit) read in
// bounded steps, and a 1-GiB file whose header claims an image over the limit. Prints the longest stall of the
// event loop during the read, measured as the lateness of a 5-ms timer, and the resident memory the refused file
// cost. The stall hangs on the machine's timer, so it is judged against the longest stall of the same probe over
// the same time with nothing to read: the read may add at most 100 ms. The refused file must cost under 16 MiB.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "model/firmware/firmware_file.h"
#include "platform/network_settings.h"
#include "support/firmware_fixtures.h"
#include "support/resident_memory.h"

namespace {
constexpr int kProbeMs = 5;

// Runs the loop until done() holds (or for ms when done is empty) with the probe running; the longest gap
// between two probe ticks in ms.
qint64 longestGap(const std::function<bool()>& done, int ms) {
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done && done()) loop.quit();
    });
    sinceTick.start();
    probe.start(kProbeMs);
    check.start(1);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return std::max(longest, sinceTick.elapsed());
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    const std::uint32_t slot = NetworkSettings::kMaxImageSlotBytes;
    if (!fwfix::writeSparseContainer(large, 2, {slot, slot, slot, slot, slot, slot, slot, slot}) ||
        !fwfix::writeSparseContainer(huge, 2, {1073741728u})) {
        std::printf("cannot write the files in %s\n", qPrintable(dir.path()));
        return 1;
    }

    // The refused file: decided from its header.
    residentmemory::resetPeak();
    const qint64 before = residentmemory::now();
    std::optional<FirmwareFile::ReadResult> refused;
    FirmwareFile::readFile(huge, nullptr, [&](const FirmwareFile::ReadResult& r) { refused = r; });
    const qint64 refusedCost = residentmemory::peak() - before;
    const bool refusedOk = refused && !refused->file && refused->refused && refusedCost < 16 * 1024 * 1024;

    // The large file, read over many turns.
    std::optional<FirmwareFile::ReadResult> read;
    QElapsedTimer took;
    took.start();
    FirmwareFile::readFile(large, nullptr, [&](const FirmwareFile::ReadResult& r) { read = r; });
    const qint64 readStall = longestGap([&] { return read.has_value(); }, 120000);
    const qint64 readMs = took.elapsed();
    const bool readOk = read && read->file && read->file->images().size() == 8;
    // The bare probe over the same time.
    const qint64 bareStall = longestGap({}, static_cast<int>(std::max<qint64>(readMs, 200)));
    const bool stallOk = readStall <= bareStall + 100;

    std::printf("firmware file read (%lld MiB in %lld steps): %lld ms\n",
                static_cast<long long>(8 * qint64{slot} / (1024 * 1024)),
                static_cast<long long>(8 * qint64{slot} / FirmwareFile::kReadStepBytes), static_cast<long long>(readMs));
    std::printf("  longest stall of a %d-ms timer: %lld ms during the read, %lld ms bare (goal: at most 100 ms "
                "more) %s\n",
                kProbeMs, static_cast<long long>(readStall), static_cast<long long>(bareStall),
                stallOk ? "OK" : "TOO LONG");
    std::printf("  result: %s\n", readOk ? "8 images" : "FAILED");
    std::printf("1 GiB file with an oversized slot: %s, resident memory +%.1f MiB (goal: under 16) %s\n",
                refused && refused->refused ? "refused from its header" : "NOT REFUSED",
                refusedCost / (1024.0 * 1024.0), refusedOk ? "OK" : "FAILED");
    return stallOk && readOk && refusedOk ? 0 : 1;
}
