// Feeds arbitrary input reports through a HID driver's read loop (on readiness or polled) and through the frame
// assembler alone: every read of 64 bytes or more must come out as one frame of its first 64 bytes, in order,
// and nothing else may (a short report is dropped, never joined with a later one). The first byte picks the
// mode; then each chunk is [two length bytes][that many bytes] queued as one report (length modulo 1025; 0
// lets the driver read what is queued so far).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QCoreApplication>

#include "model/drivers/frame_assembler.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/protocol/protocol_constants.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"

namespace {
struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
    }
    QCoreApplication* app;
    FakeScheduler clock;
    FakeHidBackend hid;
};

void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const bool readiness = (mode & 1) == 0;
    const bool unplugAtEnd = mode & 2;
    const QString path = QStringLiteral("/dev/fuzz");
    env.hid.removeDevice(path);
    env.hid.offerReadiness = readiness;
    auto dev = env.hid.addDevice({path, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("S"), {},
                                  QString::fromLatin1(kProductNameVrm20)});
    std::vector<Frame> delivered;
    std::vector<Frame> expected;
    FrameAssembler assembler;
    {
        auto driver = std::make_shared<QorHidDriver>(env.hid.openDevice(path), true);
        driver->startSequence([&](const Frame& f) { delivered.push_back(f); });
        if (!driver->eventDriven()) driver->poller().add(driver);
        auto readQueued = [&] {
            env.clock.runPending();
            if (!driver->eventDriven()) env.hid.poller().pollAll();
        };
        size_t i = 1;
        while (i + 1 < size) {
            const size_t length = ((size_t(data[i]) << 8) | data[i + 1]) % (kReadBufferSize + 1);
            i += 2;
            if (length == 0) {
                readQueued();
                continue;
            }
            // The report's bytes from the input, repeated when the input is shorter.
            std::vector<uint8_t> report(length);
            for (size_t k = 0; k < length; ++k) report[k] = size > i ? data[i + k % (size - i)] : uint8_t(k);
            i += std::min(length, size - i);
            const auto alone = assembler.push(report.data(), report.size());
            check(alone.has_value() == (length >= size_t(kFrameSize)));
            if (alone) {
                check(alone->size() == size_t(kFrameSize) && std::equal(alone->begin(), alone->end(), report.begin()));
                expected.push_back(*alone);
            }
            dev->sendRaw(std::move(report));
        }
        if (unplugAtEnd) dev->unplug();
        for (int round = 0; round < 10000 && dev->plugged() && dev->pendingReads() > 0; ++round) readQueued();
        readQueued();
        driver->close();
    }
    // What the loop delivered is what the assembler made of the same reports, in order; all of it unless the
    // device went away with reports still queued.
    check(delivered.size() <= expected.size());
    for (size_t k = 0; k < delivered.size(); ++k) check(delivered[k] == expected[k]);
    if (!unplugAtEnd) check(delivered.size() == expected.size());
    env.clock.advance(Millis(200));
    return 0;
}
