// The diagnostic-log download through the view-model and a virtual transmitter: blocks in order, the last
// block puts the file in place and ends it with the 10-s message; a transmitter that stops answering, a file
// that cannot be made or a disk that fills up end it with the failure message, the previous file untouched.
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "view_model/view_model_fixture.h"
#include "platform/atomic_file.h"
#include "platform/clean_exit.h"
#include "services/device_objects.h"
#include "support/small_filesystem.h"

namespace {
const QString kA = QStringLiteral("UUID-A");
const QString kFailed = QStringLiteral("The log could not be saved. Check the folder and the free space, then try again.");
const QString kFailedSizeLimit = QStringLiteral(
    "The log could not be saved: it would be larger than the file-size limit this session was started with (ulimit -f). "
    "Start the app without that limit, then try again.");
const QString kStopped =
    QStringLiteral("The log download stopped: the transmitter did not answer. Check the connection, then try again.");

struct Blocks {
    std::vector<std::pair<int, QByteArray>> replies;  // progress and data of the next replies; none: silence
    size_t next = 0;
    std::optional<VirtualDevice::Request> unanswered;
};

class DiagnosticLogTest : public ViewModelFixture {
protected:
    void SetUp() override {
        addRecord(kA);
        makeViewModel();
        dev = attachDevice(kA);
        select(kA);
        // Replies fan out through the process-wide device manager.
        corvaneManager().addListener(&vm->events());
        dev->setHandler(0x5A, [this](VirtualDevice& v, const VirtualDevice::Request& r) {
            if (blocks.next >= blocks.replies.size()) {
                blocks.unanswered = r;
                return;
            }
            const auto& [progress, data] = blocks.replies[blocks.next++];
            std::vector<uint8_t> payload{0, uint8_t(progress)};
            payload.insert(payload.end(), data.begin(), data.end());
            v.reply(r, payload);
        });
        path = dir.filePath("log.txt");
        holders.loading.update(true);
    }
    void TearDown() override { corvaneManager().removeListener(&vm->events()); }
    QByteArray file() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::shared_ptr<VirtualDevice> dev;
    Blocks blocks;
    QTemporaryDir dir;
    QString path;
};
}  // namespace

TEST_F(DiagnosticLogTest, BlocksReachTheFileInOrderAndTheLastEndsTheOverlayWithTheMessage) {
    blocks.replies = {{40, "first "}, {99, "second "}, {100, "last"}};
    vm->actions().getDiagnosticInfoRequest(path);
    for (int i = 0; i < 10; ++i) advance(2);
    EXPECT_EQ(file(), QByteArray("first second last"));
    EXPECT_EQ(dev->count(0x5A), 3);  // 99 asks again, 100 does not
    EXPECT_FALSE(holders.loading.value());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Log download completed.");
    EXPECT_EQ(host.shown[0].durationS, 10);
    advance(20000);  // the stall timer was cancelled by the last block
    EXPECT_EQ(dev->count(0x5A), 3);
}

TEST_F(DiagnosticLogTest, AStallLiftsTheOverlayTenSecondsAfterTheLastBlockAndALateBlockAsksNothing) {
    blocks.replies = {{30, "one "}, {60, "two "}};
    vm->actions().getDiagnosticInfoRequest(path);
    for (int i = 0; i < 5; ++i) advance(2);
    ASSERT_TRUE(blocks.unanswered.has_value());
    advance(LogDownloadWatch::defaultLogStallTime.count() - 50);
    EXPECT_TRUE(holders.loading.value());
    advance(100);
    EXPECT_FALSE(holders.loading.value());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, kStopped);  // the device, not the disk

    const int asked = dev->count(0x5A);
    std::vector<uint8_t> late{0, 80, 'x'};
    dev->reply(*blocks.unanswered, late);
    for (int i = 0; i < 5; ++i) advance(2);
    // No partial log is left; a block this late is no longer awaited and asks for nothing.
    EXPECT_EQ(file(), QByteArray("<missing>"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(dev->count(0x5A), asked);
    EXPECT_FALSE(holders.loading.value());
    EXPECT_EQ(host.shown.size(), 1u);
}

// A log whose file cannot be made (read-only folder) fails at once, nothing asked of the device; one that fills the
// disk (at its first block or its last) fails when it does. Either way the failure message, never "completed",
// the file that was at the path byte for byte as it was, and no temporary file.
TEST_F(DiagnosticLogTest, AFolderThatCannotTakeTheLogOrAFullDiskEndWithTheFailureMessage) {
    enum class Strike { readOnly, fullAtFirstBlock, fullPartWay, syncFails };
    for (Strike strike : {Strike::readOnly, Strike::fullAtFirstBlock, Strike::fullPartWay, Strike::syncFails}) {
        SCOPED_TRACE(int(strike));
        SmallFilesystem fs;
        if (strike == Strike::readOnly && !fs.canMakeReadOnly()) continue;
        const QString target = fs.filePath("vrm40_log.txt");
        ASSERT_TRUE(AtomicFile::writeFile(target, "an earlier log"));
        host.shown.clear();
        holders.loading.update(true);
        blocks = {};
        for (int i = 0; i < 100; ++i) blocks.replies.push_back({i + 1, QByteArray(50, 'L')});  // 5000 bytes
        dev->clearRecord();
        switch (strike) {
        case Strike::readOnly: fs.makeReadOnly(); break;
        case Strike::fullAtFirstBlock: fs.fillLeavingPages(0); break;
        case Strike::fullPartWay: fs.fillLeavingPages(1); break;  // room for the first 81 blocks
        case Strike::syncFails: AtomicFile::failNextForTests(AtomicFile::Step::sync); break;
        }
        fs.whileFull([&] {
            vm->actions().getDiagnosticInfoRequest(target);
            for (int i = 0; i < 400; ++i) advance(2);
        });
        AtomicFile::failNextForTests(AtomicFile::Step::none);
        fs.makeRoom();
        EXPECT_FALSE(holders.loading.value());
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].text, kFailed);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("an earlier log"));
        EXPECT_EQ(fs.entries(), QStringList{"vrm40_log.txt"});
        if (strike == Strike::readOnly) {
            EXPECT_EQ(dev->count(0x5A), 0);
        }
        advance(LogDownloadWatch::defaultLogStallTime.count() + 100);  // no later stall message
        EXPECT_EQ(host.shown.size(), 1u);
    }
}

// The rest of the faults every storing action is put through: a file-size limit (the process lives on and says
// so), and a process killed in the middle of the download (the earlier log intact; what the kill left has the
// mode of the file it was to replace).
TEST_F(DiagnosticLogTest, AFileSizeLimitOrAKillMidWriteLeaveTheEarlierLogAsItWas) {
    CleanExit asMainHasIt([] {});
    for (Fault fault : {Fault::fileSizeLimit, Fault::killedMidWrite}) {
        SCOPED_TRACE(faultName(fault));
        QTemporaryDir folder;
        const QString target = folder.filePath("vrm40_log.txt");
        ASSERT_TRUE(AtomicFile::writeFile(target, "an earlier log"));
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        host.shown.clear();
        holders.loading.update(true);
        blocks = {};
        for (int i = 0; i < 100; ++i) blocks.replies.push_back({i + 1, QByteArray(50, 'L')});  // 5000 bytes
        const auto download = [&] {
            vm->actions().getDiagnosticInfoRequest(target);
            for (int i = 0; i < 400; ++i) advance(2);
        };
        if (fault == Fault::fileSizeLimit) {
            SmallFilesystem::whileFileSizeLimited(1000, download);
            EXPECT_FALSE(holders.loading.value());
            ASSERT_EQ(host.shown.size(), 1u);
            EXPECT_EQ(host.shown[0].text, kFailedSizeLimit) << "the limit named, not the folder or its space";
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vrm40_log.txt"});
        } else {
            EXPECT_TRUE(SmallFilesystem::killedMidWrite(download, 1000));
            const QStringList left = QDir(folder.path()).entryList({".vrm40_log.txt.new-*"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(left.size(), 1);
            EXPECT_EQ(QFileInfo(folder.filePath(left[0])).permissions(), QFileInfo(target).permissions());
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("an earlier log"));
    }
}

// What a killed download left in the folder the user chose goes with the next download to that folder: the copies
// of the log's names (the suggested ones and the one chosen now), never another file's.
TEST_F(DiagnosticLogTest, TheNextDownloadToAFolderRemovesWhatAKilledOneLeftThere) {
    CleanExit asMainHasIt([] {});
    QTemporaryDir folder;
    const QString killed = folder.filePath("vrm40_log20261217101010.txt");
    const QString next = folder.filePath("vrm40_log20261217101500.txt");
    const QString foreign = folder.filePath(".notes.txt.new-abc123");
    ASSERT_TRUE(AtomicFile::writeFile(foreign, "someone else's"));
    blocks = {};
    for (int i = 0; i < 100; ++i) blocks.replies.push_back({i + 1, QByteArray(50, 'L')});
    ASSERT_TRUE(SmallFilesystem::killedMidWrite(
        [&] {
            vm->actions().getDiagnosticInfoRequest(killed);
            for (int i = 0; i < 400; ++i) advance(2);
        },
        1000));
    ASSERT_EQ(QDir(folder.path()).entryList({".vrm40_log*.new-*"}, QDir::Files | QDir::Hidden).size(), 1);
    // The leftover is older than the next download.
    QTest::qWait(20);
    host.shown.clear();
    holders.loading.update(true);
    blocks = {};
    blocks.replies.push_back({100, QByteArray("done")});
    vm->actions().getDiagnosticInfoRequest(next);
    for (int i = 0; i < 50; ++i) advance(2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".notes.txt.new-abc123", "vrm40_log20261217101500.txt"}));
}

TEST_F(DiagnosticLogTest, ALengthBytePastTheFrameAppendsNothingBeyondTheFrame) {
    vm->actions().getDiagnosticInfoRequest(path);  // no block answered: the handler keeps quiet
    advance(2);
    std::vector<uint8_t> frame(64, 0);
    frame[2] = 250;  // claims far more than a 64-byte report holds
    frame[3] = 0x5B;
    frame[5] = 100;
    frame[6] = 'z';
    frame[7] = 'z';
    dev->sendRaw(frame);
    for (int i = 0; i < 5; ++i) advance(2);
    const QByteArray written = file();
    EXPECT_LE(written.size(), 64 - 6);
    if (!written.isEmpty()) { EXPECT_TRUE(written.startsWith("zz")); }
}
