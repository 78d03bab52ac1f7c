// The firmware transfer against the virtual devices: start command, data requests and blocks, progress,
// status, reboot, the close guard, and every way a run fails (status, target, silence, duplicate, device lost).
#include <gtest/gtest.h>

#include <QStringList>

#include "model/drivers/hid_poller.h"
#include "model/firmware/event_wait_handle.h"
#include "model/firmware/firmware_updater.h"
#include "model/firmware/update_progress_info_builder.h"
#include "platform/close_guard.h"
#include "support/firmware_rig.h"
#include "support/firmware_transfer_files.h"

namespace {

class RecordingSink : public FirmwareUpdateProgressSink {
public:
    QStringList calls;
    std::vector<int> percents;
    void updateTotalUpdateNumber(int total) override { calls << QStringLiteral("total %1").arg(total); }
    void updateCurrentUpdateNumber() override { calls << QStringLiteral("current 0"); }
    void updateCurrentUpdateNumberIncrease() override { calls << QStringLiteral("step"); }
    void updateProgressPercent(int percent) override { percents.push_back(percent); }
    void updateNeckspeakerUpdateCompleted() override { calls << QStringLiteral("rx done"); }
    void updateTransmitterUpdateCompleted() override { calls << QStringLiteral("tx done"); }
};

using R = UpdateAsyncResult;
constexpr int kDsp = 5;

std::vector<int> blockSizes(const FirmwareResponder::Image& image) {
    std::vector<int> out;
    for (const auto& b : image.blocks) {
        EXPECT_EQ(b.declaredLength, static_cast<int>(b.bytes.size()) & 0xFF);
        EXPECT_EQ(b.target, image.target);
        out.push_back(static_cast<int>(b.bytes.size()));
    }
    return out;
}

}  // namespace

class FirmwareUpdaterTest : public ::testing::Test {
protected:
    FirmwareUpdaterTest() { closeGuard().setPreventClose(false); }
    ~FirmwareUpdaterTest() override {
        updater.reset();
        closeGuard().setPreventClose(false);
    }

    void start(const QByteArray& file, std::vector<TargetType> orders) {
        updater = std::make_shared<FirmwareUpdater>(fwtx::parse(file), std::move(orders), false);
        updater->updateAsync(rig.session, CancellationToken{}, sink, [this](R r) { results.push_back(r); });
    }
    std::optional<R> result() const { return results.empty() ? std::nullopt : std::optional<R>(results.back()); }

    ScopedFakeScheduler clock;
    FirmwareRig rig{clock.fake};
    RecordingSink sink;
    std::shared_ptr<FirmwareUpdater> updater;
    std::vector<R> results;
};

TEST(UpdateProgressInfoBuilder, StepsThroughTheImagesAndCountsPercent) {
    const FirmwareFile file = fwtx::parse(fwtx::oneImageFile(1000));
    UpdateProgressInfoBuilder progress({*file.getImage(TargetType::txdsp), *file.getImage(TargetType::txdsp)});
    EXPECT_EQ(progress.getProgressPercent(), 100);  // nothing running, nothing to send
    ASSERT_NE(progress.nextUpdate(), nullptr);
    EXPECT_EQ(progress.runningImageTotalLength, 1000);
    EXPECT_EQ(progress.remainingImages.size(), 1u);
    struct Case {
        qint64 add;
        int percent;
    } cases[] = {{0, 0}, {250, 25}, {249, 49}, {1, 50}, {333, 83}, {5000, 100}, {10, 100}};
    for (const auto& c : cases) {
        progress.updatePosition(c.add);
        EXPECT_EQ(progress.getProgressPercent(), c.percent) << c.add;
    }
    EXPECT_EQ(progress.runningImageTransferredLength, 1000);
    ASSERT_NE(progress.nextUpdate(), nullptr);
    EXPECT_EQ(progress.finishedImages.size(), 1u);
    EXPECT_EQ(progress.runningImageTransferredLength, 0);
    EXPECT_EQ(progress.nextUpdate(), nullptr);
    EXPECT_EQ(progress.finishedImages.size(), 2u);
}

TEST(EventWaitHandle, SignalOnALaterTurnOrTimeOutAfterTwoHours) {
    ScopedFakeScheduler clock;
    std::vector<std::pair<bool, QString>> seen;
    auto record = [&](bool ok, const QString& error) { seen.emplace_back(ok, error); };

    EventWaitHandle signalled;
    signalled.waitOne(nullptr, record);
    signalled.set();
    EXPECT_TRUE(seen.empty());  // never inside set()
    clock->runPending();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].first);
    signalled.set();
    clock->advance(EventWaitHandle::timeout);
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    EventWaitHandle silent;
    silent.waitOne(nullptr, record);
    clock->advance(EventWaitHandle::timeout - Millis(1));
    EXPECT_TRUE(seen.empty());
    clock->advance(Millis(1));
    clock->runPending();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].first);
    EXPECT_EQ(seen[0].second, "Timeout occurred");
    silent.set();  // too late: changes nothing
    clock->runPending();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(silent.isSet());
}

TEST(UpdateAsyncResultText, NamesEveryValue) {
    EXPECT_EQ(toString(R::updateResultSuccess), "UpdateAsyncResult.updateResultSuccess");
    EXPECT_EQ(toString(R::updateResultFailedDuplicateExecution), "UpdateAsyncResult.updateResultFailedDuplicateExecution");
    EXPECT_EQ(toString(R::updateResultFailedDisconnectDevice), "UpdateAsyncResult.updateResultFailedDisconnectDevice");
    EXPECT_EQ(toString(R::updateResultFailedReceiveUpdateNG), "UpdateAsyncResult.updateResultFailedReceiveUpdateNG");
    EXPECT_EQ(toString(R::updateResultFailedSequenceError), "UpdateAsyncResult.updateResultFailedSequenceError");
    EXPECT_EQ(toString(R::updateResultFailedReceiveFailed), "UpdateAsyncResult.updateResultFailedReceiveFailed");
}

// One DSP image, answered as scripted: the blocks the device receives and the progress the run reports.
TEST_F(FirmwareUpdaterTest, TransferTable) {
    struct Case {
        const char* name;
        int payload;
        int padding;
        bool streaming;
        int length;
        std::vector<int> blocks;
        std::vector<int> percents;  // after the 0 of the image's start, before the 100 of the reboot
    } cases[] = {
        {"1000 in 250s", 1000, 0, true, 250, {250, 250, 250, 250}, {25, 50, 75, 100}},
        {"short last block", 1000, 0, true, 240, {240, 240, 240, 240, 40}, {24, 48, 72, 96, 100}},
        {"padding counts", 900, 100, true, 250, {250, 250, 250, 250}, {25, 50, 75, 100}},
        {"one block at a time", 1000, 0, false, 250, {250, 250, 250, 250}, {25, 50, 75, 100}},
        {"one block in all", 100, 0, false, 250, {100}, {100}},
        // A frame carries at most 253 block bytes: longer requests get blocks of 253 and the device goes on.
        {"253 asked", 1000, 0, true, 253, {253, 253, 253, 241}, {25, 50, 75, 100}},
        {"254 asked", 1000, 0, true, 254, {253, 253, 253, 241}, {25, 50, 75, 100}},
        {"255 asked", 1000, 6, true, 255, {253, 253, 253, 247}, {25, 50, 75, 100}},
        {"255 asked one block at a time", 1000, 0, false, 255, {253, 253, 253, 241}, {25, 50, 75, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig local{clock.fake};
        local.open();
        local.fw->script.streaming = c.streaming;
        local.fw->script.requestLength = c.length;
        RecordingSink s;
        std::optional<R> r;
        auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::oneImageFile(c.payload, c.padding)),
                                                   std::vector<TargetType>{TargetType::txdsp}, false);
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        EXPECT_TRUE(closeGuard().isPreventClose());
        local.pump(200);
        ASSERT_EQ(r, R::updateResultSuccess);
        ASSERT_EQ(local.fw->images().size(), 1u);
        const auto& image = local.fw->images()[0];
        EXPECT_EQ(blockSizes(image), c.blocks);
        EXPECT_EQ(static_cast<int>(image.data.size()), c.payload + c.padding);
        EXPECT_TRUE(image.md5Matches());
        std::vector<int> expected{0};
        expected.insert(expected.end(), c.percents.begin(), c.percents.end());
        expected.push_back(100);
        EXPECT_EQ(s.percents, expected);
        EXPECT_EQ(s.calls, (QStringList{"total 1", "current 0", "step", "tx done"}));
        EXPECT_EQ(local.fw->reboots(), std::vector<int>{0});
        EXPECT_FALSE(closeGuard().isPreventClose());
        EXPECT_FALSE(u->running());
    }
}

TEST_F(FirmwareUpdaterTest, ARequestPastTheEndOrForNothingSendsNothing) {
    rig.open();
    rig.fw->script.streaming = false;
    rig.fw->script.sendStatus = false;
    start(fwtx::oneImageFile(1000), {TargetType::txdsp});
    rig.pump(50);
    ASSERT_EQ(rig.device->count(0x63), 4);
    // A fifth request, and requests for 0 bytes in both forms: no frame, not even an empty one.
    rig.fw->requestData(kDsp, 250, false);
    rig.fw->requestData(kDsp, 0, false);
    rig.fw->requestData(kDsp, 0, true);
    rig.pump(20);
    EXPECT_EQ(rig.device->count(0x63), 4);
    EXPECT_FALSE(result());
    rig.fw->sendStatus(kDsp, 1);
    rig.pump(5);
    EXPECT_EQ(result(), R::updateResultSuccess);

    // A device that asks for 0 bytes from the start gets nothing.
    FirmwareRig zero{clock.fake};
    zero.open();
    zero.fw->script.requestLength = 0;
    std::optional<R> r;
    auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::oneImageFile(1000)),
                                               std::vector<TargetType>{TargetType::txdsp}, false);
    u->updateAsync(zero.session, {}, sink, [&](R res) { r = res; });
    zero.pump(20);
    EXPECT_EQ(zero.device->count(0x63), 0);
    EXPECT_EQ(u->progressInfo()->runningImageTransferredLength, 0);
    zero.fw->sendStatus(kDsp, 1);
    zero.pump(5);
    EXPECT_EQ(r, R::updateResultFailedSequenceError) << "nothing of the image was sent";
}

TEST_F(FirmwareUpdaterTest, AStatusBeforeTheImageWasSentInFullIsASequenceError) {
    // A 1000-byte image in blocks of 250; the device sends its status of success after this many blocks.
    const struct Case {
        int blocks;
        R expected;
    } cases[] = {{0, R::updateResultFailedSequenceError},
                 {1, R::updateResultFailedSequenceError},
                 {3, R::updateResultFailedSequenceError},
                 {4, R::updateResultSuccess}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        closeGuard().setPreventClose(false);
        FirmwareRig local{clock.fake};
        local.open();
        local.fw->script.streaming = false;
        local.fw->script.sendStatus = false;
        local.fw->script.totals[kDsp] = 250 * c.blocks;
        std::optional<R> r;
        auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::oneImageFile(1000)),
                                                   std::vector<TargetType>{TargetType::txdsp}, false);
        u->updateAsync(local.session, {}, sink, [&](R res) { r = res; });
        local.pump(50);
        ASSERT_EQ(local.device->count(0x63), c.blocks);
        local.fw->sendStatus(kDsp, 1);
        local.pump(1100);  // past the pause before the reboot request
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(local.fw->reboots().empty(), c.expected != R::updateResultSuccess);
    }
    closeGuard().setPreventClose(false);
}

TEST_F(FirmwareUpdaterTest, FailuresEndTheRunAndKeepTheCloseGuard) {
    struct Case {
        const char* name;
        std::function<void(FirmwareResponder::Script&)> script;
        bool waitForTimeout;
        R expected;
        bool blocksSent;
    } cases[] = {
        {"status 0", [](auto& s) { s.statusResult = 0; }, false, R::updateResultFailedReceiveFailed, true},
        {"status for another target", [](auto& s) { s.statusTarget = 2; }, false, R::updateResultFailedSequenceError, true},
        {"request for another target", [](auto& s) { s.requestTarget = 2; }, false, R::updateResultFailedSequenceError, false},
        {"no 0x61", [](auto& s) { s.answerStart = false; }, true, R::updateResultFailedReceiveFailed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig local{clock.fake};
        local.open();
        c.script(local.fw->script);
        RecordingSink s;
        std::optional<R> r;
        // Two images: a failure on the first never starts the second.
        auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::vrm40File(true)),
                                                   std::vector<TargetType>{TargetType::txdsp, TargetType::txnxp}, false);
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        local.pump(200);
        if (c.waitForTimeout) {
            EXPECT_FALSE(r);
            clock->advance(EventWaitHandle::timeout - Millis(300));
            EXPECT_FALSE(r);
            local.pump(300);
        }
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(local.device->count(0x60), 1);
        EXPECT_EQ(local.device->count(0x63) > 0, c.blocksSent);
        EXPECT_TRUE(local.fw->reboots().empty());
        EXPECT_FALSE(s.calls.contains("tx done"));
        EXPECT_TRUE(closeGuard().isPreventClose());
        EXPECT_TRUE(u->running());  // a failed updater stays marked and is discarded by its owner
        closeGuard().setPreventClose(false);
    }
}

// A frame that cannot be written ends the run at once, as a lost device does: the device never answers what it
// did not receive. Whether the start command or a block in either request form failed.
TEST_F(FirmwareUpdaterTest, AFailedWriteEndsTheRunAtOnce) {
    struct Case {
        const char* name;
        bool streaming;
        int blocksBefore;  // blocks written before the failing write; -1: the start command fails
    } cases[] = {
        {"streamed block", true, 3},
        {"first streamed block", true, 0},
        {"block asked one at a time", false, 2},
        {"start command", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig local{clock.fake};
        local.open();
        local.fw->script.streaming = c.streaming;
        local.fw->script.requestLength = 50;
        RecordingSink s;
        std::optional<R> r;
        auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::vrm40File(true)),
                                                   std::vector<TargetType>{TargetType::txdsp, TargetType::txnxp}, false);
        if (c.blocksBefore < 0) local.device->failWrites(1);
        else local.fw->script.failWriteAfterBlocks = c.blocksBefore;
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        local.pump(5);
        EXPECT_EQ(r, R::updateResultFailedDisconnectDevice);
        local.pump(100);  // nothing more of the image, no second image, no reboot
        EXPECT_EQ(local.device->count(0x63), std::max(c.blocksBefore, 0));
        EXPECT_EQ(local.device->count(0x60), c.blocksBefore < 0 ? 0 : 1);
        EXPECT_TRUE(local.fw->reboots().empty());
        EXPECT_FALSE(s.calls.contains("tx done"));
        EXPECT_TRUE(closeGuard().isPreventClose());
        closeGuard().setPreventClose(false);
    }
}

// The reboot request is a frame of the run like any other: a device that did not get it stays on its old
// firmware, so the run fails as for a lost device and neither device is reported done.
TEST_F(FirmwareUpdaterTest, ARebootRequestThatCannotBeWrittenFailsTheRun) {
    for (bool transmitter : {true, false}) {
        SCOPED_TRACE(transmitter ? "transmitter" : "neck speaker");
        FirmwareRig local{clock.fake};
        local.open(transmitter);
        // Every block of the run arrives; the write after the last one is the reboot request.
        local.fw->script.failWriteAfterBlocks = transmitter ? 4 : 3;
        RecordingSink s;
        std::optional<R> r;
        auto u = transmitter ? std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::oneImageFile(1000)),
                                                                 std::vector<TargetType>{TargetType::txdsp}, false)
                             : std::make_shared<FirmwareUpdater>(
                                   fwtx::parse(fwtx::neckspeakerFile()),
                                   std::vector<TargetType>{TargetType::rxmcu, TargetType::rxskyworks, TargetType::rxintelligo},
                                   false);
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        local.pump(100);
        EXPECT_EQ(r, R::updateResultFailedDisconnectDevice);
        for (const auto& image : local.fw->images()) EXPECT_EQ(image.statusResult, 1) << image.target;
        EXPECT_EQ(local.device->failedWrites(), 1);
        EXPECT_TRUE(local.fw->reboots().empty());
        EXPECT_TRUE(s.calls.filter("done").isEmpty());
        EXPECT_TRUE(closeGuard().isPreventClose());
        closeGuard().setPreventClose(false);
    }
}

// The device checks what it flashes: bytes that do not match the digest of the start command are refused with
// a failure status, and the run reports that failure.
TEST_F(FirmwareUpdaterTest, AnImageTheDeviceFindsDamagedFailsTheRun) {
    rig.open();
    // A DSP image whose digest field is not the digest of its payload.
    const QByteArray file = fwfix::file(
        {.fileVersion = 1, .forced = true, .slots = {{}, {}, {}, {}, {}, fwfix::image({.type = 5, .payload = QByteArray(1000, 'x')})}});
    start(file, {TargetType::txdsp});
    rig.pump(100);
    EXPECT_EQ(result(), R::updateResultFailedReceiveFailed);
    ASSERT_EQ(rig.fw->images().size(), 1u);
    EXPECT_EQ(rig.fw->images()[0].data.size(), 1000u);
    EXPECT_EQ(rig.fw->images()[0].statusResult, 0);
    EXPECT_TRUE(rig.fw->reboots().empty());
}

// At most one stream per image: the device asking again for the image being streamed (a second 0x65, or a
// 0x62) stops the running stream before its answer, so the image still arrives whole and in order, one block per
// millisecond at most; a request for another target is a sequence error as ever.
TEST_F(FirmwareUpdaterTest, ANewRequestForTheStreamingImageReplacesItsStream) {
    struct Case {
        const char* name;
        bool streaming;  // the second request's form
        int length;
        int target;      // -1: the image's own
        R expected;
    } cases[] = {
        {"0x65 again", true, 10, -1, R::updateResultSuccess},
        {"0x65 again, longer blocks", true, 30, -1, R::updateResultSuccess},
        {"0x62", false, 10, -1, R::updateResultSuccess},
        {"0x65 for another target", true, 10, 2, R::updateResultFailedSequenceError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig local{clock.fake};
        local.open();
        local.fw->script.requestLength = 10;
        const FirmwareFile file = fwtx::parse(fwtx::oneImageFile(1000));
        std::optional<R> r;
        RecordingSink s;
        auto u = std::make_shared<FirmwareUpdater>(file, std::vector<TargetType>{TargetType::txdsp}, false);
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        local.pump(10);
        ASSERT_GT(local.device->count(0x63), 3);
        // From now on the device asks as the second request does.
        local.fw->script.streaming = c.streaming;
        local.fw->script.requestLength = c.length;
        local.fw->requestData(c.target < 0 ? kDsp : c.target, c.length, c.streaming);
        const int before = local.device->count(0x63);
        local.pump(20);
        if (c.streaming) {
            EXPECT_LE(local.device->count(0x63) - before, 21) << "one stream, one block a millisecond";
        }
        local.pump(200);
        EXPECT_EQ(r, c.expected);
        if (c.expected != R::updateResultSuccess) continue;
        ASSERT_EQ(local.fw->images().size(), 1u);
        const auto& image = local.fw->images()[0];
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.data.data()), qsizetype(image.data.size())),
                  file.getImage(TargetType::txdsp)->data());
        EXPECT_EQ(image.statusResult, 1);
        EXPECT_EQ(local.fw->reboots(), std::vector<int>{0});
    }
}

TEST_F(FirmwareUpdaterTest, ASecondRunOnTheSameUpdaterLeavesTheFirstUntouched) {
    rig.open();
    start(fwtx::oneImageFile(1000), {TargetType::txdsp});
    std::optional<R> second;
    updater->updateAsync(rig.session, {}, sink, [&](R r) { second = r; });
    EXPECT_EQ(second, R::updateResultFailedDuplicateExecution);
    EXPECT_EQ(rig.device->count(0x60), 1);
    rig.pump(100);
    EXPECT_EQ(result(), R::updateResultSuccess);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(sink.calls.count("total 1"), 1);
}

TEST_F(FirmwareUpdaterTest, ALostDeviceEndsTheRunAtOnce) {
    for (bool destroy : {false, true}) {
        for (bool unplugged : {true, false}) {
            SCOPED_TRACE(destroy ? "session destroyed" : "session closed");
            SCOPED_TRACE(unplugged ? "device unplugged mid-stream" : "device still streaming");
            FirmwareRig local{clock.fake};
            local.open();
            // Unplugged after 3 blocks of 50, the next write fails and ends the run before discovery closes the
            // session; otherwise blocks of 10 are still streaming when it does.
            local.fw->script.requestLength = unplugged ? 50 : 10;
            if (unplugged) local.fw->script.unplugAfterBlocks = 3;
            RecordingSink s;
            int completions = 0;
            std::optional<R> r;
            auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(fwtx::oneImageFile(1000)),
                                                       std::vector<TargetType>{TargetType::txdsp}, false);
            u->updateAsync(local.session, {}, s, [&](R res) {
                r = res;
                ++completions;
            });
            local.pump(20);
            EXPECT_EQ(r.has_value(), unplugged);
            const int blocks = local.device->count(0x63);
            if (unplugged) {
                EXPECT_EQ(r, R::updateResultFailedDisconnectDevice);
                EXPECT_EQ(blocks, 3);
            }
            // Discovery closes (or drops) the session of a device that left the bus.
            if (destroy) local.session.reset();
            else local.session->close();
            clock->runPending();
            EXPECT_EQ(r, R::updateResultFailedDisconnectDevice);
            EXPECT_EQ(completions, 1);
            EXPECT_TRUE(closeGuard().isPreventClose());
            local.pump(50);  // no late frame or timer reaches what is gone
            EXPECT_EQ(local.device->count(0x63), blocks);
            closeGuard().setPreventClose(false);
        }
    }
    // Gone before the run: failed at once, nothing sent.
    rig.open();
    rig.session->close();
    start(fwtx::oneImageFile(100), {TargetType::txdsp});
    EXPECT_EQ(result(), R::updateResultFailedDisconnectDevice);
    EXPECT_EQ(rig.device->count(0x60), 0);
}

TEST_F(FirmwareUpdaterTest, NeckspeakerImagesEndWithOneRebootAndNoPause) {
    rig.open(false);
    start(fwtx::neckspeakerFile(), {TargetType::rxmcu, TargetType::rxskyworks, TargetType::rxintelligo});
    rig.pump(100);
    EXPECT_EQ(result(), R::updateResultSuccess);
    EXPECT_EQ(sink.calls, (QStringList{"total 3", "current 0", "step", "step", "step", "rx done"}));
    ASSERT_EQ(rig.fw->images().size(), 3u);
    std::vector<int> targets;
    for (const auto& i : rig.fw->images()) targets.push_back(i.target);
    EXPECT_EQ(targets, (std::vector<int>{2, 3, 4}));
    // The Intelligo version is its hexadecimal text: the start carries its first three characters.
    EXPECT_EQ(rig.fw->images()[2].version, (std::array<uint8_t, 3>{'0', '0', '0'}));
    EXPECT_EQ(rig.fw->images()[2].paddingByte, 5);
    EXPECT_EQ(rig.fw->reboots(), std::vector<int>{1});
    EXPECT_FALSE(closeGuard().isPreventClose());
}

// The lowest guard, whoever the caller: an image for the other kind of device (neck-speaker images to a
// transmitter session, transmitter images to a neck-speaker session, or both kinds in one run) is refused before
// the first start command; nothing is sent, no device is reported done or asked to reboot.
TEST_F(FirmwareUpdaterTest, AnImageForTheOtherKindOfDeviceIsRefusedBeforeAnythingIsSent) {
    using T = TargetType;
    struct Case {
        const char* name;
        bool transmitterSession;
        QByteArray file;
        std::vector<TargetType> orders;
    } cases[] = {
        {"neck-speaker images to a transmitter", true, fwtx::neckspeakerFile(), {T::rxmcu, T::rxskyworks, T::rxintelligo}},
        {"a transmitter image to a neck speaker", false, fwtx::oneImageFile(100), {T::txdsp}},
        {"both kinds to a transmitter", true, fwtx::vrm40File(false), {T::txdsp, T::rxmcu}},
        {"both kinds to a neck speaker", false, fwtx::vrm40File(false), {T::rxmcu, T::txdsp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig local{clock.fake};
        local.open(c.transmitterSession);
        RecordingSink s;
        std::optional<R> r;
        auto u = std::make_shared<FirmwareUpdater>(fwtx::parse(c.file), c.orders, false);
        u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
        EXPECT_EQ(r, R::updateResultFailedWrongDevice);
        local.pump(200);
        EXPECT_EQ(local.device->count(0x60), 0);
        EXPECT_EQ(local.device->count(0x63), 0);
        EXPECT_EQ(local.device->count(0x70), 0);
        EXPECT_TRUE(s.calls.isEmpty());
        EXPECT_FALSE(u->running());
        EXPECT_FALSE(closeGuard().isPreventClose());
    }
    EXPECT_EQ(toString(R::updateResultFailedWrongDevice), "UpdateAsyncResult.updateResultFailedWrongDevice");

    // A neck-speaker target that the file lacks is not sent, so it is not counted against the transmitter
    // either, and the neck speaker is neither reported done nor asked to reboot.
    rig.open();
    start(fwtx::oneImageFile(100), {TargetType::txdsp, TargetType::rxmcu});
    rig.pump(100);
    EXPECT_EQ(result(), R::updateResultSuccess);
    EXPECT_EQ(sink.calls.filter("done"), QStringList{"tx done"});
    EXPECT_EQ(rig.fw->reboots(), std::vector<int>{0});
}

// The first outcome of an image stands: a status that arrives in the same read as a sequence error, or a late
// frame of an image already decided, does not turn it into a success.
TEST_F(FirmwareUpdaterTest, TheFirstOutcomeOfAnImageStands) {
    rig.open();
    rig.fw->script.requestData = false;
    start(fwtx::oneImageFile(1000), {TargetType::txdsp});
    rig.pump(5);
    rig.fw->requestData(2, 250, true);  // another target: sequence error
    rig.fw->sendStatus(kDsp, 1);        // read in the same poll
    rig.pump(5);
    EXPECT_EQ(result(), R::updateResultFailedSequenceError);
    EXPECT_EQ(rig.device->count(0x63), 0);
}

// The device ends an image once it has what it counts: the payload plus the padding byte of the start command,
// which holds only the low 8 bits of the padding (the DSP image's 300 bytes count as 44), or any block the test
// picks. Nothing of an image is written after its end and no block of one image reaches the next. An image ended
// once the host has sent what its start command announced goes on, and the run finishes all five images and
// reboots; one ended before that is a sequence error (the device cannot hold what it was not sent). Each way runs with input read on readiness, polled, and polled with the
// stream's ticks late (the status, the next start and its answer all read before the old stream ticks again).
TEST_F(FirmwareUpdaterTest, AnImageEndedAtItsAnnouncedLengthGoesOnAndOneEndedBeforeIsASequenceError) {
    using T = TargetType;
    enum class Input { readiness, polled, polledLate };
    constexpr int kLength = 100;
    const FirmwareFile file = fwtx::parse(fwtx::vrm40File(true));
    const std::vector<T> order{T::txdsp, T::txskyworks, T::txnxp, T::txhdmi, T::txbluetooth};
    ASSERT_EQ(file.getImage(T::txdsp)->paddingLength(), 300);
    const int dspBlocks = static_cast<int>((file.getImage(T::txdsp)->data().size() + kLength - 1) / kLength);

    for (Input input : {Input::readiness, Input::polled, Input::polledLate}) {
        // 0: the device counts by the start command; k: it ends each image after its k-th block.
        for (int endAt = 0; endAt <= dspBlocks; ++endAt) {
            SCOPED_TRACE(testing::Message() << "input " << int(input) << ", end at block " << endAt);
            FirmwareRig local{clock.fake};
            local.hid.offerReadiness = input == Input::readiness;
            local.open();
            local.fw->script.requestLength = kLength;
            // A device that counts fewer bytes than the payload has not all it digests; it is told to pass.
            local.fw->script.checkDigest = endAt == 0;
            std::map<int, int64_t> expectedBytes;
            bool endsBeforeAnnounced = false;
            for (T t : order) {
                const FirmwareImage& image = *file.getImage(t);
                const int64_t size = image.data().size();
                const int64_t announced = image.length() + (image.paddingLength() & 0xFF);
                const int64_t counted = endAt == 0 ? announced : std::min<int64_t>(int64_t(endAt) * kLength, size);
                if (endAt > 0) local.fw->script.totals[targetTypeIndex(t)] = counted;
                expectedBytes[targetTypeIndex(t)] = std::min<int64_t>((counted + kLength - 1) / kLength * kLength, size);
                // The status of an image the host has not sent in full cannot be a success.
                endsBeforeAnnounced = endsBeforeAnnounced || (counted + kLength - 1) / kLength * kLength < announced;
            }
            RecordingSink s;
            std::optional<R> r;
            auto u = std::make_shared<FirmwareUpdater>(file, order, false);
            u->updateAsync(local.session, {}, s, [&](R res) { r = res; });
            for (int ms = 0; ms < 400 && !r; ++ms) {
                if (input == Input::polledLate) {
                    for (int i = 0; i < 2; ++i) {
                        local.hid.poller().pollAll();
                        clock->runPending();
                    }
                }
                clock->advance(Millis(1));
            }
            local.pump(50);  // a stream left behind would write on
            if (endsBeforeAnnounced) {
                ASSERT_EQ(r, R::updateResultFailedSequenceError);
                for (const auto& image : local.fw->images()) EXPECT_EQ(image.blocksAfterEnd, 0);
                EXPECT_TRUE(local.fw->reboots().empty());
                EXPECT_TRUE(closeGuard().isPreventClose());
                closeGuard().setPreventClose(false);
                continue;
            }
            ASSERT_EQ(r, R::updateResultSuccess);
            std::vector<int> targets;
            for (const auto& image : local.fw->images()) {
                SCOPED_TRACE(image.target);
                targets.push_back(image.target);
                EXPECT_TRUE(image.statusSent);
                EXPECT_EQ(image.blocksAfterEnd, 0);
                for (const auto& b : image.blocks) EXPECT_EQ(b.target, image.target);
                EXPECT_EQ(static_cast<int64_t>(image.data.size()), expectedBytes[image.target]);
            }
            EXPECT_EQ(targets, (std::vector<int>{5, 1, 0, 6, 7}));
            EXPECT_EQ(local.fw->reboots(), std::vector<int>{0});
            EXPECT_EQ(local.device->count(0x60), 5);
            EXPECT_FALSE(closeGuard().isPreventClose());
        }
    }
}
