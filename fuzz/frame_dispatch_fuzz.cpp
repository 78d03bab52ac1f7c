// Feeds arbitrary bytes to a transmitter and a USB neck-speaker session as received frames: every reply
// handler, notification handler and firmware frame sees hostile lengths, codes and offsets. The first byte of
// the input picks the mode; then each chunk is [length byte][that many bytes] delivered as one frame.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QCoreApplication>

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/corvane_manager.h"
#include "model/protocol/protocol_constants.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"

namespace {
// A listener that fails on some events, so the fan-out's failure path is fuzzed as well.
struct ThrowingListener : CorvaneProtocolListener {
    bool armed = false;
    void onNotifyVolumeReceived(const QString&, int v) override {
        if (armed && v % 7 == 0) throw CorvaneError("listener failed");
    }
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr& m) override {
        if (armed && !m) throw CorvaneError("no record");
    }
};

struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
        manager.addListener(&listener);
    }
    QCoreApplication* app;
    FakeScheduler clock;
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    FakeHidBackend hid;
    ThrowingListener listener;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const bool transmitter = (mode & 1) == 0;
    const QString path = QStringLiteral("/dev/fuzz");
    env.hid.removeDevice(path);
    const uint16_t pid = transmitter ? (mode & 2 ? kTransmitterSharedProductId : kTransmitterLegacyProductId)
                                     : kNeckspeakerProductId;
    auto dev = env.hid.addDevice({path, kCorvaneVendorId, pid, QStringLiteral("S"), {},
                                  QString::fromLatin1(mode & 4 ? kProductNameVrm40 : kProductNameVrm20)});
    dev->setAutoAcknowledge(false);
    dev->setRecording(false);  // nothing reads the requests back; a transfer would keep thousands of them
    env.listener.armed = mode & 8;
    {
        auto session = createCorvaneDeviceFromHid(env.hid.openDevice(path), transmitter,
                                                  SessionTargets{env.manager, env.registry});
        // A bounded image: enough blocks for the pacing to run, not one block every millisecond of the
        // half-minute the clock moves on per input.
        session->firmwareDataProvider = [blocks = 64](int, int n) mutable -> std::optional<std::vector<uint8_t>> {
            if (blocks-- <= 0) return std::nullopt;
            return std::vector<uint8_t>(static_cast<size_t>(n), 0x5A);
        };
        session->firmwareStatusCallback = [](int, int) {};
        size_t i = 1;
        while (i < size) {
            const size_t len = data[i++];
            const size_t take = std::min(len, size - i);
            Frame frame(data + i, data + i + take);
            i += take;
            // Await whatever the frame claims to be, half of the time, so the awaited-reply table is reached.
            if (frame.size() > 3 && (len & 1)) session->responseWaitingQueue.push_back(frame[3]);
            session->setFirmwareUpdating(len & 2);
            try {
                if (transmitter) session->txSequencer(frame);
                else session->rxSequencer(frame);
            } catch (const std::exception&) {
            }
            if (session->responseWaitingQueue.size() > 32) session->responseWaitingQueue.clear();
            if (len & 4) env.clock.advance(Millis(700));
        }
        // Run what the frames scheduled (retries, checks, pacing) while the session lives, then after it.
        // (An awaited reply keeps the poller at 1 ms, so the clock moves in few, large steps.)
        env.clock.advance(Millis(3500));
        if (mode & 16) session->close();
        env.clock.advance(Millis(500));
    }
    env.clock.advance(Millis(31000));
    return 0;
}
