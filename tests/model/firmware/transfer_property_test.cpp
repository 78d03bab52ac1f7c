// Firmware runs over seeded random device behaviour, on the fake clock: one to three images to a transmitter or
// a USB neck speaker, block sizes from 1 to 255 in either request form, the device asking again for the running
// image (overlapping streams, duplicate single-block requests, a change of form mid-image), and at most one
// fault: a write that fails at any frame of the run (the start commands, the blocks, the reboot request), the
// device leaving the bus at any point (discovery closes its session a second later), a status or a request
// naming another target, a status of success for the running image before all of it was sent. The device checks what it receives against the digest of each start command.
//
// Property: the run reports success exactly when the device received every image whole and in order and its
// reboot request, and that is exactly when no fault took effect; otherwise it reports the failure its fault
// stands for, the device is neither reported done nor asked to reboot, and the close guard stays on.
//
// CI runs seeds 1..kSeeds; CORVANE_FW_SEEDS=FIRST-LAST (or a count N for 1..N) runs others.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include <QStringList>

#include "model/firmware/event_wait_handle.h"
#include "model/firmware/firmware_updater.h"
#include "platform/close_guard.h"
#include "support/firmware_rig.h"
#include "support/firmware_transfer_files.h"

namespace {

using R = UpdateAsyncResult;
using T = TargetType;
constexpr int kSeeds = 160;

class Sink : public FirmwareUpdateProgressSink {
public:
    QStringList done;
    void updateTotalUpdateNumber(int) override {}
    void updateCurrentUpdateNumber() override {}
    void updateCurrentUpdateNumberIncrease() override {}
    void updateProgressPercent(int) override {}
    void updateNeckspeakerUpdateCompleted() override { done << QStringLiteral("rx"); }
    void updateTransmitterUpdateCompleted() override { done << QStringLiteral("tx"); }
};

enum class Fault { none, failWrite, unplug, wrongStatus, wrongRequest, earlyStatus };
const char* name(Fault f) {
    switch (f) {
        case Fault::none: return "none";
        case Fault::failWrite: return "failed write";
        case Fault::unplug: return "unplug";
        case Fault::wrongStatus: return "status for another target";
        case Fault::wrongRequest: return "request for another target";
        case Fault::earlyStatus: return "early status";
    }
    return "?";
}

// What the device does after a given block of a given image: asks again in its current form (a second stream
// for the image, or a second single-block request), or changes form.
enum class Ask { again, otherForm };

struct Event {
    int image = 0;
    int block = 0;  // after this many blocks of the image
    Ask ask = Ask::again;
    int length = 0;
};

struct Schedule {
    bool transmitter = true;
    std::vector<T> orders;
    std::vector<QByteArray> bytes;  // each image's payload and padding, in order
    QByteArray file;
    bool streaming = true;
    int length = 250;
    std::vector<Event> events;
    Fault fault = Fault::none;
    int faultFrame = -1;      // failWrite / unplug: after this many frames of the run; -1: at the reboot request
    int faultImage = 0;       // wrongStatus / wrongRequest / earlyStatus: after faultBlock blocks of this image
    int faultBlock = 0;

    std::string text() const {
        std::ostringstream o;
        o << (transmitter ? "transmitter" : "neck speaker") << ", targets";
        for (size_t i = 0; i < orders.size(); ++i) o << ' ' << targetTypeIndex(orders[i]) << '(' << bytes[i].size() << "B)";
        o << ", " << (streaming ? "0x65" : "0x62") << " of " << length;
        for (const auto& e : events)
            o << "; image " << e.image << " block " << e.block << ": " << (e.ask == Ask::again ? "again" : "other form")
              << " of " << e.length;
        o << "; fault " << name(fault);
        if (fault == Fault::failWrite || fault == Fault::unplug) {
            if (faultFrame < 0) o << " at the reboot request";
            else o << " after frame " << faultFrame;
        } else if (fault != Fault::none) {
            o << " at image " << faultImage << " block " << faultBlock;
        }
        return o.str();
    }
};

Schedule makeSchedule(unsigned seed) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    Schedule s;
    s.transmitter = chance(0.6);
    s.streaming = chance(0.5);
    s.length = chance(0.15) ? uniform(1, 8) : uniform(9, 255);
    const std::vector<T> all = s.transmitter ? std::vector<T>{T::txdsp, T::txskyworks, T::txnxp, T::txhdmi, T::txbluetooth}
                                             : std::vector<T>{T::rxmcu, T::rxskyworks, T::rxintelligo};
    std::vector<T> chosen = all;
    std::shuffle(chosen.begin(), chosen.end(), rng);
    chosen.resize(static_cast<size_t>(uniform(1, 3)));
    std::vector<QByteArray> slots(8);
    for (T t : all) {
        if (std::find(chosen.begin(), chosen.end(), t) == chosen.end()) continue;
        // Short images with short blocks: the run stays within a few thousand blocks.
        const int payload = s.length < 9 ? uniform(1, 300) : uniform(1, 1500);
        const int padding = chance(0.3) ? uniform(1, 40) : 0;
        const int type = targetTypeIndex(t);
        slots[type] = fwtx::slot(type, "123", payload, padding, 0x01020304, static_cast<char>(uniform(0, 255)));
        s.orders.push_back(t);
    }
    fwfix::FileFields f;
    f.fileVersion = 2;
    f.forced = true;
    f.slots = slots;
    s.file = fwfix::file(f);
    const FirmwareFile parsed = fwtx::parse(s.file);
    int frames = 1;  // the reboot request
    std::vector<int> blocks;
    for (T t : s.orders) {
        s.bytes.push_back(parsed.getImage(t)->data());
        blocks.push_back(static_cast<int>((s.bytes.back().size() + s.length - 1) / s.length));
        frames += 1 + blocks.back();
    }
    const int images = static_cast<int>(s.orders.size());
    for (int n = uniform(0, 4); n > 0; --n)
        s.events.push_back({uniform(0, images - 1), 0, chance(0.5) ? Ask::again : Ask::otherForm,
                            chance(0.5) ? s.length : uniform(1, 255)});
    for (auto& e : s.events) e.block = uniform(1, std::max(1, blocks[e.image]));

    const int pick = uniform(0, 99);
    s.fault = pick < 35 ? Fault::none
            : pick < 58 ? Fault::failWrite
            : pick < 74 ? Fault::unplug
            : pick < 84 ? Fault::wrongStatus
            : pick < 92 ? Fault::wrongRequest
                        : Fault::earlyStatus;
    if (s.fault == Fault::failWrite || s.fault == Fault::unplug) {
        s.faultFrame = chance(0.25) ? -1 : uniform(0, frames);
    } else if (s.fault == Fault::earlyStatus) {
        // Within the first half of an image of two blocks or more: well before its end.
        std::vector<int> longer;
        for (int i = 0; i < images; ++i)
            if (blocks[i] >= 2) longer.push_back(i);
        if (longer.empty()) {
            s.fault = Fault::none;
        } else {
            s.faultImage = longer[static_cast<size_t>(uniform(0, static_cast<int>(longer.size()) - 1))];
            s.faultBlock = uniform(1, blocks[s.faultImage] / 2);
            // Without requests of the device's own in flight or a change of block size before it, so the host
            // reads the status before it sends more and the image's blocks are as counted here.
            std::erase_if(s.events, [&](const Event& e) { return e.image <= s.faultImage; });
        }
    } else if (s.fault != Fault::none) {
        s.faultImage = uniform(0, images - 1);
        s.faultBlock = uniform(1, blocks[s.faultImage]);
    }
    return s;
}

std::vector<unsigned> seeds() {
    unsigned first = 1, last = kSeeds;
    if (const char* env = std::getenv("CORVANE_FW_SEEDS"); env && *env) {
        const std::string text(env);
        const auto dash = text.find('-');
        if (dash == std::string::npos) {
            last = static_cast<unsigned>(std::stoul(text));
        } else {
            first = static_cast<unsigned>(std::stoul(text.substr(0, dash)));
            last = static_cast<unsigned>(std::stoul(text.substr(dash + 1)));
        }
    }
    std::vector<unsigned> out;
    for (unsigned s = first; s <= last; ++s) out.push_back(s);
    return out;
}

}  // namespace

TEST(FirmwareTransferProperty, SuccessExactlyWhenEveryImageArrivedWholeAndTheRebootRequestWasWritten) {
    int successes = 0, failures = 0;
    std::map<std::string, int> faultsSeen;
    for (unsigned seed : seeds()) {
        const Schedule s = makeSchedule(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << s.text());
        closeGuard().setPreventClose(false);
        ScopedFakeScheduler clock;
        FirmwareRig rig{clock.fake};
        rig.open(s.transmitter);
        FirmwareResponder& fw = *rig.fw;
        fw.script.streaming = s.streaming;
        fw.script.requestLength = s.length;
        for (size_t i = 0; i < s.orders.size(); ++i) fw.script.totals[targetTypeIndex(s.orders[i])] = s.bytes[i].size();

        // The device's own behaviour, driven from what it receives.
        bool unplugged = false, rebootBeforeUnplug = false, wrongSent = false;
        Millis unpluggedAt{0};
        auto frames = [&] { return static_cast<int>(fw.images().size()) + fw.blockCount() + static_cast<int>(fw.reboots().size()); };
        auto injectFault = [&] {
            if (s.fault == Fault::failWrite) {
                rig.device->failWrites(1);
            } else {
                unplugged = true;
                rebootBeforeUnplug = !fw.reboots().empty();
                unpluggedAt = clock->now();
                rig.device->unplug();
            }
        };
        bool faultArmed = false;
        const bool frameFault = s.fault == Fault::failWrite || s.fault == Fault::unplug;
        fw.onFrameHandled = [&](int) {
            if (!frameFault || faultArmed || s.faultFrame < 0 || frames() != s.faultFrame) return;
            faultArmed = true;
            injectFault();
        };
        fw.onImageReceived = [&](const FirmwareResponder::Image&) {
            // The last image is in: the host's next write is the reboot request.
            if (!frameFault || faultArmed || s.faultFrame >= 0 || fw.images().size() != s.orders.size()) return;
            faultArmed = true;
            injectFault();
        };
        int imageIndex = -1;
        bool extraBlockRequests = false;  // a single-block request beyond the one answered may be in flight
        // The device ends the running image with a status of success before it has all of it.
        auto earlyStatus = [&](int target, int blocks) {
            if (wrongSent || s.fault != Fault::earlyStatus || imageIndex != s.faultImage || blocks != s.faultBlock) return;
            wrongSent = true;
            fw.sendStatus(target, 1);
        };
        fw.onImageStarted = [&](const FirmwareResponder::Image&) {
            ++imageIndex;
            extraBlockRequests = false;
        };
        fw.onBlockReceived = [&](FirmwareResponder::Image& image) {
            const int blocks = static_cast<int>(image.blocks.size());
            bool asked = false;
            earlyStatus(image.target, blocks);
            if (!wrongSent && imageIndex == s.faultImage && blocks == s.faultBlock &&
                (s.fault == Fault::wrongStatus || s.fault == Fault::wrongRequest)) {
                wrongSent = true;
                const int other = (image.target + 1) % 8;
                if (s.fault == Fault::wrongStatus) fw.sendStatus(other, 1);
                else fw.requestData(other, fw.script.requestLength, true);
            }
            for (const auto& e : s.events) {
                if (e.image != imageIndex || e.block != blocks) continue;
                fw.script.requestLength = e.length;
                // A device asking one block at a time with a request beyond the answered one in flight cannot
                // start a stream (the late request would take its place): it asks again instead.
                const bool toStream = !fw.script.streaming && !extraBlockRequests;
                if (e.ask == Ask::otherForm && (fw.script.streaming || toStream)) {
                    fw.script.streaming = !fw.script.streaming;
                    // From a stream to single blocks: blocks still streaming are each followed by a request.
                    if (!fw.script.streaming) extraBlockRequests = true;
                    fw.requestData(image.target, e.length, fw.script.streaming);
                    asked = true;
                } else {
                    if (!fw.script.streaming) extraBlockRequests = true;
                    fw.requestData(image.target, e.length, fw.script.streaming);
                }
            }
            return asked;
        };
        if (frameFault && s.faultFrame == 0) {
            faultArmed = true;
            injectFault();
        }

        Sink sink;
        std::optional<R> result;
        auto updater = std::make_shared<FirmwareUpdater>(fwtx::parse(s.file), s.orders, false);
        updater->updateAsync(rig.session, {}, sink, [&](R r) {
            EXPECT_FALSE(result) << "a second result";
            result = r;
        });
        // Discovery closes the session of a device that left the bus within its second.
        for (int ms = 0; ms < 60000 && !result; ++ms) {
            rig.pump(1);
            if (unplugged && !rig.session->isClosed() && clock->now() - unpluggedAt >= Millis(1000)) rig.session->close();
        }
        if (!result) {  // a device that went silent: the image's wait ends by its time-out
            clock->advance(EventWaitHandle::timeout);
            rig.pump(5);
        }
        rig.pump(20);  // nothing is written after the end
        ASSERT_TRUE(result) << "the run never ended";

        bool whole = fw.images().size() == s.orders.size();
        for (size_t i = 0; whole && i < s.orders.size(); ++i) {
            const auto& image = fw.images()[i];
            const QByteArray got(reinterpret_cast<const char*>(image.data.data()), static_cast<qsizetype>(image.data.size()));
            whole = image.target == targetTypeIndex(s.orders[i]) && got == s.bytes[i] && image.blocksAfterEnd == 0;
        }
        const std::vector<int> reboot{s.transmitter ? 0 : 1};
        const bool everything = whole && fw.reboots() == reboot;
        const bool faulted = rig.device->failedWrites() > 0 || (unplugged && !rebootBeforeUnplug) || wrongSent;
        const bool success = *result == R::updateResultSuccess;

        EXPECT_EQ(success, everything) << toString(*result).toStdString() << "; device has every image whole: " << whole
                                       << ", reboot requests " << fw.reboots().size();
        EXPECT_EQ(success, !faulted) << toString(*result).toStdString();
        if (!success) {
            if (s.fault == Fault::failWrite || s.fault == Fault::unplug) {
                EXPECT_EQ(*result, R::updateResultFailedDisconnectDevice);
            } else if (s.fault == Fault::wrongStatus || s.fault == Fault::wrongRequest || s.fault == Fault::earlyStatus) {
                EXPECT_EQ(*result, R::updateResultFailedSequenceError);
            }
            EXPECT_TRUE(fw.reboots().empty());
        }
        EXPECT_EQ(sink.done, success ? QStringList{s.transmitter ? "tx" : "rx"} : QStringList{});
        EXPECT_EQ(closeGuard().isPreventClose(), !success);
        (success ? successes : failures)++;
        if (faulted) ++faultsSeen[name(s.fault)];
        rig.session.reset();
        updater.reset();
        if (testing::Test::HasFailure()) break;  // the first failing seed says enough
    }
    closeGuard().setPreventClose(false);
    // The schedules reach both outcomes and every kind of fault.
    if (!testing::Test::HasFailure() && seeds().size() >= static_cast<size_t>(kSeeds)) {
        EXPECT_GT(successes, 20);
        EXPECT_GT(failures, 20);
        EXPECT_EQ(faultsSeen.size(), 5u);
    }
}
