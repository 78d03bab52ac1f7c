// Firmware image files through both readers (file and downloaded body): layout, versions, padding, flags,
// every error text, the one-read-per-slot access pattern and the diagnostic text forms.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "model/firmware/firmware_file.h"
#include "platform/network_settings.h"
#include "platform/scheduler.h"
#include "support/fake_http_client.h"
#include "support/firmware_fixtures.h"
#include "support/resident_memory.h"

namespace {

// Result of one reader: the file, or the error text.
struct Outcome {
    // Set only when the reader returned a file. The two helpers below fill either this or the
    // error text, so a test can check both halves without handling exceptions itself.
    std::optional<FirmwareFile> file;
    QString error;
};

// Opens the path with Qt's normal buffering, unlike the tests that count reads. Only
// FirmwareFileError is turned into text; an exception of another type leaves the helper and fails
// the test that called it.
Outcome viaFile(const QString& path) {
    QFile f(path);
    // A missing fixture gives a text that no table row expects, so it shows up as a wrong error
    // and is not taken for a proper refusal.
    if (!f.open(QIODevice::ReadOnly)) return {std::nullopt, QStringLiteral("cannot open ") + path};
    try {
        return {FirmwareFile::read(f), {}};
    } catch (const FirmwareFileError& e) {
        return {std::nullopt, e.text()};
    }
}

// Gives the in-memory reader the same result form as viaFile, so one set of expectations can run
// over both.
Outcome viaBody(const QByteArray& body) {
    try {
        return {FirmwareFile::parse(body), {}};
    } catch (const FirmwareFileError& e) {
        return {std::nullopt, e.text()};
    }
}

// A random-access device that records the size of every read asked of it (opened unbuffered).
class CountingBuffer : public QBuffer {
public:
    // Holds the size asked for, not the size delivered: a read cut short by the end of the data is
    // still recorded in full.
    std::vector<qint64> reads;
    std::vector<qint64> seeks;
    // Records the absolute position before passing it on, so the list keeps the order of the
    // calls. QIODevice::seek is virtual, which is why calls through the base class land here too.
    bool seek(qint64 pos) override {
        seeks.push_back(pos);
        return QBuffer::seek(pos);
    }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        reads.push_back(maxlen);
        return QBuffer::readData(data, maxlen);
    }
};

// GoogleTest builds a new fixture object for each test, so each one gets its own folder with
// freshly written files and cannot see changes made by another.
class FirmwareFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that was not made or filled.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fwfix::writeFirmwareFixtures(dir.path()));
    }
    // Turns a table name such as "bad_magic" into <dir>/bad_magic.bin. The names in the tables
    // must therefore match the file names that writeFirmwareFixtures uses.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name) + QStringLiteral(".bin")); }
    // Removes the folder and its files when the fixture object is destroyed.
    QTemporaryDir dir;
};

// Runs each broken container through both readers. The texts differ in two rows only, where the
// body reader appends two numbers. 4294967280 is 2^32 - 16, so a length held in a signed 32-bit
// value would print as -16 and fail that row.
TEST_F(FirmwareFileTest, ErrorTextsOfBothReaders) {
    struct Case {
        const char* fixture;
        // Builds the container in memory for viaBody, while the fixture name leads viaFile to the
        // file on disk.
        QByteArray (*bytes)();
        const char* fileError;
        const char* bodyError;
    };
    const Case cases[] = {
        {"bad_magic", fwfix::badMagic, "Invalid Magic!", "Invalid Magic!"},
        {"unknown_version", fwfix::unknownVersion, "Unknown File Version!", "Unknown File Version!"},
        {"unknown_image_type", fwfix::unknownImageType, "Unknown type: 9", "Unknown type: 9"},
        {"truncated_vrm20x", fwfix::truncatedVrm20x, "Data read error", "Data read error. 132, 131"},
        {"oversized_length", fwfix::oversizedLength, "Data read error", "Data read error. 4294967280, 36"},
        {"type_mismatch", fwfix::typeMismatch, "Data read error", "Data read error"},
        {"payload_past_slot", fwfix::payloadPastSlot, "Data read error", "Data read error"},
        {"short_slot", fwfix::shortSlot, "Data read error", "Data read error"},
        {"short_header", fwfix::shortHeader, "Data read error", "Data read error"},
        {"bad_utf8_version", fwfix::badUtf8Version, "Data read error", "Data read error"},
        // Nothing to flash: refused, not taken as "up to date" or sent with length 0.
        {"empty_vrm20", fwfix::emptyVrm20, "No image in the file", "No image in the file"},
        {"empty_dsp_image", fwfix::emptyDspImage, "Empty image: TargetType.txdsp", "Empty image: TargetType.txdsp"},
    };
    // EXPECT is used throughout the loop so that one wrong row does not hide the others; the
    // streamed fixture name tells which row failed.
    for (const auto& c : cases) {
        const Outcome f = viaFile(path(c.fixture));
        EXPECT_FALSE(f.file) << c.fixture;
        EXPECT_EQ(f.error, QLatin1String(c.fileError)) << c.fixture;
        const Outcome b = viaBody(c.bytes());
        EXPECT_FALSE(b.file) << c.fixture;
        EXPECT_EQ(b.error, QLatin1String(c.bodyError)) << c.fixture;
    }
    // An empty body is too short even for a header and must end in the ordinary error text, not in
    // a crash or another exception type.
    EXPECT_EQ(viaBody({}).error, QLatin1String("Data read error"));
}

// Both readers are held to one expected row, so a difference between them shows up as a failure of
// the one that strays.
TEST_F(FirmwareFileTest, ValidContainersReadAlikeByBothReaders) {
    struct Case {
        const char* fixture;
        QByteArray (*bytes)();
        Model model;
        Region region;
        bool forced;
        int systemVersion;
        bool headerValid;
        bool checksumsValid;  // the header's and every image's: whether it may be flashed
        // Order counts: it is compared with the order in which images() iterates, which follows
        // the slots and not the order of checking.
        std::vector<TargetType> targets;
        // Whether the file holds an image for the tx side and for the rx side. The bad_checksums
        // row has txnxp alone, so it is the one that tells the two answers apart.
        bool tx, rx;
    };
    using T = TargetType;
    const Case cases[] = {
        {"valid_vrm40", fwfix::validVrm40, Model::tkvrm40, Region::common, false, 12, true, true,
         {T::txnxp, T::txskyworks, T::rxmcu, T::rxskyworks, T::rxintelligo, T::txdsp, T::txhdmi, T::txbluetooth}, true, true},
        {"vrm20_sample", fwfix::vrm20Sample, Model::tkvrm20, Region::common, false, 3, true, true, {T::rxmcu, T::txdsp}, true, true},
        // A wrong checksum still reads; only the flags say so. Its Intelligo image's own checksum is wrong.
        {"vrm20x_sample", fwfix::vrm20xSample, Model::tkvrm20x, Region::lumenfall, true, 255, true, false, {T::txnxp, T::rxintelligo}, true, true},
        {"bad_checksums", fwfix::badChecksums, Model::tkvrm20x, Region::common, false, 7, false, false, {T::txnxp}, true, false},
    };
    for (const auto& c : cases) {
        // Both outcomes are built before the loop starts and live until it ends, so the reference
        // to the file taken below stays valid for its whole turn.
        for (const Outcome& o : {viaFile(path(c.fixture)), viaBody(c.bytes())}) {
            // Must be fatal, since the next line dereferences the optional. The reader's own error
            // text goes into the message.
            ASSERT_TRUE(o.file) << c.fixture << ": " << o.error.toStdString();
            const FirmwareFile& f = *o.file;
            EXPECT_EQ(f.model(), c.model) << c.fixture;
            EXPECT_EQ(f.region(), c.region) << c.fixture;
            EXPECT_EQ(f.forced(), c.forced) << c.fixture;
            EXPECT_EQ(f.systemVersion(), c.systemVersion) << c.fixture;
            EXPECT_EQ(f.headerValid(), c.headerValid) << c.fixture;
            EXPECT_EQ(f.checksumsValid(), c.checksumsValid) << c.fixture;
            std::vector<TargetType> got;
            // Collects the keys and also checks that each image carries the same type as the key
            // it is stored under.
            for (const auto& [t, image] : f.images()) {
                got.push_back(t);
                EXPECT_EQ(image.type(), t);
            }
            EXPECT_EQ(got, c.targets) << c.fixture;
            EXPECT_EQ(f.hasFirmwareForTx(), c.tx) << c.fixture;
            EXPECT_EQ(f.hasFirmwareForRx(), c.rx) << c.fixture;
        }
    }
}

// Takes five of the eight images, chosen for their differing version forms and paddings, and
// checks them after each reader.
TEST_F(FirmwareFileTest, ImagesOfTheEightSlotFile) {
    for (const Outcome& o : {viaFile(path("valid_vrm40")), viaBody(fwfix::validVrm40())}) {
        ASSERT_TRUE(o.file);
        const FirmwareFile& f = *o.file;
        struct Row {
            TargetType t;
            const char* version;
            qint64 length;
            // Bytes that follow the payload and are counted apart from length. For txdsp data()
            // holds 20 + 300 = 320 bytes, for txhdmi 10 + 2 = 12.
            qint64 padding;
            // The first three characters of the version text, as characters and not as numbers:
            // "205" gives '2', '0', '5', and the longer "0001A2B4" gives '0', '0', '0'.
            std::array<std::uint8_t, 3> versionBytes;
        };
        const Row rows[] = {
            {TargetType::txnxp, "205", 40, 0, {'2', '0', '5'}},
            {TargetType::rxintelligo, "0000002A", 12, 0, {'0', '0', '0'}},
            {TargetType::txdsp, "102", 20, 300, {'1', '0', '2'}},
            {TargetType::txhdmi, "0001A2B4", 10, 2, {'0', '0', '0'}},
            {TargetType::txbluetooth, "103", 6, 0, {'1', '0', '3'}},
        };
        for (const auto& r : rows) {
            const FirmwareImage* image = f.getImage(r.t);
            // getImage answers with a null pointer for a target without an image, so this has to
            // stop the test before the pointer is used.
            ASSERT_TRUE(image) << toString(r.t).toStdString();
            EXPECT_EQ(image->version(), QLatin1String(r.version));
            EXPECT_EQ(image->length(), r.length);
            EXPECT_EQ(image->paddingLength(), r.padding);
            EXPECT_EQ(image->data().size(), r.length + r.padding);
            EXPECT_EQ(image->getVersionArray(), r.versionBytes);
            EXPECT_TRUE(image->headerValid());
        }
        // The start command carries the padding length in one byte.
        EXPECT_EQ(f.getImage(TargetType::txdsp)->paddingLength() & 0xFF, 44);
        // The payload follows the 32-byte image header exactly.
        EXPECT_EQ(f.getImage(TargetType::txnxp)->data().left(3), QByteArray("\x01\x02\x03"));
        // md5() gives raw bytes, so index 0 is the whole byte 0x10; only the text form spells it
        // as two hex digits.
        EXPECT_EQ(f.getImage(TargetType::txnxp)->md5()[0], 0x10);
    }
}

// Fixes how the file reader touches its device, because a correct result alone would not reveal
// extra reads or a huge allocation attempt.
TEST(FirmwareFileAccess, OneReadPerPresentSlotAndNoneForAnOversizedOne) {
    {
        const QByteArray bytes = fwfix::vrm20Sample();
        CountingBuffer dev;
        dev.setData(bytes);
        ASSERT_TRUE(dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const FirmwareFile f = FirmwareFile::read(dev);
        // The header, then each present slot at its offset with one read of exactly its length.
        const qint64 mcu = f.getImage(TargetType::rxmcu)->data().size() + 32;
        // A slot is the 32-byte image header plus data(), padding included. Here rxmcu takes 32 +
        // 4 + 4 = 40 bytes and txdsp 32 + 3 + 0 = 35, which makes the expected reads 64, 40 and
        // 35.
        const qint64 dsp = f.getImage(TargetType::txdsp)->data().size() + 32;
        EXPECT_EQ(dev.reads, (std::vector<qint64>{64, mcu, dsp}));
        // In this layout the slots start at 32, inside the 64 bytes already read. The reader has
        // to go back, so the start of the first slot is read twice; the second slot follows at 32
        // + 40 = 72.
        EXPECT_EQ(dev.seeks, (std::vector<qint64>{0, 32, 32 + mcu}));
    }
    {
        CountingBuffer dev;
        dev.setData(fwfix::oversizedLength());
        ASSERT_TRUE(dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // The device is looked at after the throw, so the next line shows what was asked for
        // before the length was refused: the header and nothing more.
        EXPECT_THROW(FirmwareFile::read(dev), FirmwareFileError);
        EXPECT_EQ(dev.reads, std::vector<qint64>{64});
    }
}

// A file from disk whose header does not fit the file or the limits of an image file (8 MiB an image, 64 MiB +
// 64 bytes a file, as for a download) is refused from its 64 header bytes: nothing else is read or allocated.
// At the limits the file is read, each slot from one positioning in reads of at most 1 MiB.
TEST(FirmwareFileLimits, HeaderLengthsAreCheckedAgainstTheFileAndTheLimitsBeforeAnyLargeRead) {
    constexpr std::uint32_t kMiB = 1024 * 1024;
    // 8 MiB, or 8388608 bytes, counted over the whole slot with its 32-byte image header.
    constexpr std::uint32_t kSlotLimit = NetworkSettings::kMaxImageSlotBytes;
    // Records the size of every read asked of it (opened unbuffered).
    class CountingFile : public QFile {
    public:
        using QFile::QFile;
        // Entries are the sizes requested, in call order, as in CountingBuffer but for a real file
        // on disk.
        std::vector<qint64> reads;

    protected:
        qint64 readData(char* data, qint64 maxlen) override {
            reads.push_back(maxlen);
            return QFile::readData(data, maxlen);
        }
    };
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int fileVersion;
        // Slot lengths in the order of kEightSlotTargets, image header included; 0 stands for a
        // slot without an image.
        std::vector<std::uint32_t> slots;
        // The row with a slot past the end asks for 64 + 100 + 4194304 - 1 = 4194467 bytes, one
        // short of where its second slot ends. The row over the limit is 67108928 + 1 bytes long,
        // the figure its error text shows.
        qint64 fileSize;  // -1: the end of the last slot
        QString error;    // empty: read
    } cases[] = {
        {"a 1 GB NXP image", 2, {1073741728u}, -1, "Image too large: 1073741728 bytes"},
        {"one byte over 8 MiB", 3, {0, 0, kSlotLimit + 1}, -1, "Image too large: 8388609 bytes"},
        {"a slot past the end", 2, {100, 4 * kMiB}, 64 + 100 + 4 * kMiB - 1, "Data read error"},
        {"a file over the limit", 2, {100}, NetworkSettings::kMaxImageBytes + 1, "File too large: 67108929 bytes"},
        {"8 MiB images", 2, {kSlotLimit, 0, 0, 0, 0, kSlotLimit}, -1, {}},
        {"a file at the limit", 2, {100}, NetworkSettings::kMaxImageBytes, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".bin"));
        ASSERT_TRUE(fwfix::writeSparseContainer(path, c.fileVersion, c.slots, c.fileSize));
        CountingFile f(path);
        // With buffering on, QFile would fill a buffer of its own and the list would show that
        // block size instead of what the reader asked for.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        if (!c.error.isEmpty()) {
            try {
                FirmwareFile::read(f);
                // Reached only if read() returns normally; without it a wrongly accepted file
                // would raise no complaint at this point.
                ADD_FAILURE() << "read";
            } catch (const FirmwareFileRefused& e) {
                // The handler names FirmwareFileRefused, so the type is checked along with the
                // text: an unrelated exception passes by it and fails the test.
                EXPECT_EQ(e.text(), c.error);
            }
            // One read of 64 bytes proves that the decision came from the header and the file
            // size, before any image data was fetched.
            EXPECT_EQ(f.reads, std::vector<qint64>{64});
            continue;
        }
        const FirmwareFile file = FirmwareFile::read(f);
        // Rebuilds the expected request list: the header, then each slot cut into steps with the
        // remainder last. An 8 MiB slot gives eight reads of 1 MiB, so the row with two of them
        // expects 17 entries; a 100-byte slot gives one read of 100, an absent slot none.
        std::vector<qint64> expected{64};
        for (std::uint32_t length : c.slots) {
            for (qint64 left = length; left > 0; left -= FirmwareFile::kReadStepBytes)
                expected.push_back(std::min<qint64>(left, FirmwareFile::kReadStepBytes));
        }
        EXPECT_EQ(f.reads, expected);
        for (size_t i = 0; i < c.slots.size(); ++i) {
            const FirmwareImage* image = file.getImage(kEightSlotTargets[i]);
            // Checks both directions: a slot with a length must have an image, and a slot of
            // length 0 must have none.
            ASSERT_EQ(image != nullptr, c.slots[i] != 0) << i;
            if (image) {
                // data() leaves out the image header, so a slot at the limit yields 8388608 - 32 =
                // 8388576 bytes.
                EXPECT_EQ(image->data().size(), qsizetype(c.slots[i]) - 32);
            }
        }
    }
    // A downloaded body is held to the same image limit.
    const QByteArray body = fwfix::file({.fileVersion = 3,
                                         .slots = {fwfix::image({.type = 0, .payload = QByteArray(kSlotLimit - 31, 0)})}});
    // The payload is 31 bytes below the limit, and the 32-byte image header brings the slot to
    // 8388608 + 1, the smallest size that must be refused.
    EXPECT_EQ(viaBody(body).error, QLatin1String("Image too large: 8388609 bytes"));
}

// readFile reads in steps across turns of the event loop: a file refused from its header answers at once and
// takes no memory, a large one never holds the loop for long.
TEST(FirmwareFileLimits, ReadingAFileNeverHoldsTheEventLoop) {
    constexpr qint64 kMiB = 1024 * 1024;
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    ASSERT_TRUE(fwfix::writeSparseContainer(huge, 2, {1073741728u}));
    const std::uint32_t slot = NetworkSettings::kMaxImageSlotBytes;
    // Eight slots at the limit plus the 64-byte header come to 67108928 bytes, exactly the largest
    // file accepted, so this is the longest read that can occur.
    ASSERT_TRUE(fwfix::writeSparseContainer(large, 2, {slot, slot, slot, slot, slot, slot, slot, slot}));

    // The peak has to be reset before the baseline is taken; otherwise memory used by earlier
    // tests in the process would count against this read.
    ASSERT_TRUE(residentmemory::resetPeak());
    const qint64 before = residentmemory::now();
    std::optional<FirmwareFile::ReadResult> refused;
    FirmwareFile::readFile(huge, nullptr, [&](const FirmwareFile::ReadResult& r) { refused = r; });
    // No event loop has run since the call, so a result here can only have been delivered from
    // inside readFile.
    ASSERT_TRUE(refused);  // from the header, at once
    EXPECT_FALSE(refused->file);
    // Marks a file turned down for its content, as opposed to one that could not be read at all,
    // which the test of irregular files expects to be false.
    EXPECT_TRUE(refused->refused);
    EXPECT_EQ(refused->error, QLatin1String("Image too large: 1073741728 bytes"));
    // The peak also catches memory that was taken and freed again before the answer. 16 MiB leaves
    // room for ordinary allocations yet lies far below the 1 GB the header claims.
    EXPECT_LT(residentmemory::peak() - before, 16 * kMiB);

    // The read gives the loop back after every step: a zero-time timer, which runs once per turn, runs about
    // once per step read (the time a step takes is a figure of bench_firmware_file_read).
    int turns = 0;
    QTimer everyTurn;
    QObject::connect(&everyTurn, &QTimer::timeout, [&] { ++turns; });
    std::optional<FirmwareFile::ReadResult> read;
    // Started before the read so that no step goes uncounted. The timer cannot fire until the loop
    // runs in the wait below.
    everyTurn.start(0);
    FirmwareFile::readFile(large, nullptr, [&](const FirmwareFile::ReadResult& r) { read = r; });
    EXPECT_FALSE(read);  // goes on over later turns
    // qWaitFor runs the event loop until the result arrives. The two minutes are only an upper
    // bound for slow machines, and the wait ends as soon as the callback has set the result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.has_value(); }, 120000));
    everyTurn.stop();
    ASSERT_TRUE(read->file) << read->error.toStdString();
    EXPECT_EQ(read->file->images().size(), 8u);
    // 8 slots of 8 MiB in steps of 1 MiB make 64 steps, so at least 32 turns are required. Half is
    // enough to rule out a read done in one go, while tolerating turns in which the timer did not
    // run.
    const qint64 steps = 8 * qint64{slot} / FirmwareFile::kReadStepBytes;
    EXPECT_GE(turns, steps / 2) << "the loop turned " << turns << " times over a read of " << steps << " steps";
}

// Only a regular file is opened: a FIFO (whose open would wait for a writer), a device or a folder is answered
// at once as a file that cannot be read (not refused as damaged), and the window never waits on it.
TEST(FirmwareFileRead, AnythingButARegularFileIsUnreadableAtOnce) {
    // The three paths fail in different ways if opened carelessly: the FIFO blocks, the folder
    // cannot be read as a file, and /dev/null opens at once but reads as empty, which could pass
    // for a damaged file.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.bin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Were the FIFO opened, a writer appearing after 2 s would let the open go on: the test then fails on the
    // time it took instead of hanging.
    std::atomic<bool> done{false};
    // Runs beside the test because a blocked open would hold the main thread. It gives up 5
    // seconds after its start, so it ends even if it is not told to stop.
    std::thread writer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        while (!done && std::chrono::steady_clock::now() < until) {
            // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody has it open
            // for reading. A valid descriptor therefore means that a reader is there, and the open
            // has released it, so the thread's work is done.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    for (const QString& path : {fifo, folder, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer took;
        took.start();
        std::optional<FirmwareFile::ReadResult> result;
        FirmwareFile::readFile(path, nullptr, [&](const FirmwareFile::ReadResult& r) { result = r; });
        // The bound lies below the 2 seconds the writer sleeps first, so an open that had to wait
        // for the writer cannot slip under it.
        EXPECT_LT(took.elapsed(), 1000);
        ASSERT_TRUE(result) << "answered before readFile returns";
        EXPECT_FALSE(result->file);
        // The caller must be able to tell "cannot be read" from "damaged", so the refused flag
        // stays false although there is no file.
        EXPECT_FALSE(result->refused);
    }
    // Set before the join, or the writer would go on polling until its own deadline. The join must
    // come before the locals the thread captured by reference go out of scope.
    done = true;
    writer.join();
}

// Compares the whole text, so spacing, order and the final newline count. All eight targets are
// listed in a fixed order, those without an image as "is nothing", and the checksum state of the
// file header is shown apart from that of each image.
TEST(FirmwareFileText, GoldenTextForms) {
    const FirmwareFile vrm20x = FirmwareFile::parse(fwfix::vrm20xSample());
    EXPECT_EQ(vrm20x.toString(), QStringLiteral(
                                     "File Version: Model.tkvrm20x\n"
                                     "Forced: true\n"
                                     "System Version: 255\n"
                                     "Header Valid: true\n"
                                     "--------\n"
                                     "    Type: TargetType.txnxp\n"
                                     "    Version: 201\n"
                                     "    Length: 5\n"
                                     "    PaddingLength: 0\n"
                                     "    md5: 000102030405060708090a0b0c0d0e0f\n"
                                     "    Header Valid: true\n"
                                     "--------\n"
                                     "    Type: TargetType.txskyworks is nothing\n"
                                     "--------\n"
                                     "    Type: TargetType.rxmcu is nothing\n"
                                     "--------\n"
                                     "    Type: TargetType.rxskyworks is nothing\n"
                                     "--------\n"
                                     "    Type: TargetType.rxintelligo\n"
                                     "    Version: 0001A2B3\n"
                                     "    Length: 2\n"
                                     "    PaddingLength: 1\n"
                                     "    md5: 101112131415161718191a1b1c1d1e1f\n"
                                     "    Header Valid: false\n"
                                     "--------\n"
                                     "    Type: TargetType.txdsp is nothing\n"
                                     "--------\n"
                                     "    Type: TargetType.txhdmi is nothing\n"
                                     "--------\n"
                                     "    Type: TargetType.txbluetooth is nothing\n"));
    // The other layout prints in the same form, although it carries just rxmcu and txdsp. Length
    // leaves the padding out: rxmcu shows 4 and 4 for 8 bytes of data.
    const FirmwareFile vrm20 = FirmwareFile::parse(fwfix::vrm20Sample());
    EXPECT_EQ(vrm20.toString(), QStringLiteral(
                                    "File Version: Model.tkvrm20\n"
                                    "Forced: false\n"
                                    "System Version: 3\n"
                                    "Header Valid: true\n"
                                    "--------\n"
                                    "    Type: TargetType.txnxp is nothing\n"
                                    "--------\n"
                                    "    Type: TargetType.txskyworks is nothing\n"
                                    "--------\n"
                                    "    Type: TargetType.rxmcu\n"
                                    "    Version: 462\n"
                                    "    Length: 4\n"
                                    "    PaddingLength: 4\n"
                                    "    md5: a0a1a2a3a4a5a6a7a8a9aaabacadaeaf\n"
                                    "    Header Valid: true\n"
                                    "--------\n"
                                    "    Type: TargetType.rxskyworks is nothing\n"
                                    "--------\n"
                                    "    Type: TargetType.rxintelligo is nothing\n"
                                    "--------\n"
                                    "    Type: TargetType.txdsp\n"
                                    "    Version: 102\n"
                                    "    Length: 3\n"
                                    "    PaddingLength: 0\n"
                                    "    md5: f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff\n"
                                    "    Header Valid: true\n"));
}

TEST(FirmwareFileHeader, ChecksumOverTheWholeHeaderIncludingUnusedBytes) {
    // The fixtures fill the unused bytes, so the sum is far above 255; flip one unused byte to break it.
    QByteArray b = fwfix::vrm20xSample();
    // The untouched bytes must pass first, so that the failure below can only come from the one
    // changed byte.
    EXPECT_TRUE(FirmwareFile::parse(b).headerValid());
    // The sum is computed in int and cast back to one byte, so 0xFF would wrap to 0x00 and the
    // value changes whatever it was. Parsing still succeeds; a wrong checksum only clears the
    // flag.
    b[40] = char(b[40] + 1);
    EXPECT_FALSE(FirmwareFile::parse(b).headerValid());
    // TK-VRM20: the checksum is byte 31; image bytes in 32..63 do not count.
    QByteArray v = fwfix::vrm20Sample();
    EXPECT_TRUE(FirmwareFile::parse(v).headerValid());
    // Here the stored checksum itself is changed while the summed bytes stay as they were, so the
    // two no longer agree.
    v[31] = char(v[31] + 1);
    EXPECT_FALSE(FirmwareFile::parse(v).headerValid());
}

TEST(FirmwareFileDownload, AnswersOfTheServerAndAddressesNeverRequested) {
    // Holds back scheduled work until runPending is called, which lets the test look at the state
    // between the request and its answer.
    ScopedFakeScheduler clock;
    FakeHttpClient http;
    const QString base = QStringLiteral("https://fw.example.test/vovizoz/CORVANE/");
    http.answer(base + "ok.bin", {200, fwfix::validVrm40(), {}});
    http.answer(base + "cut.bin", {200, fwfix::truncatedVrm20x(), {}});
    // Status 0 with an error text stands for a request that got no HTTP answer; that text is
    // expected to reach the caller unchanged.
    http.answer(base + "gone.bin", {0, {}, "Request failed: HostNotFoundError"});
    struct Case {
        QString url;
        bool read;
        const char* error;
    };
    // missing.bin has no prepared answer and is still requested. The last two rows fail on their
    // scheme alone, even though the http one names a file that exists under https.
    const Case cases[] = {
        {base + "ok.bin", true, ""},
        {base + "missing.bin", false, "Download Fail"},
        {base + "cut.bin", false, "Data read error. 132, 131"},
        {base + "gone.bin", false, "Request failed: HostNotFoundError"},
        {"http://fw.example.test/vovizoz/CORVANE/ok.bin", false, "Only https addresses are fetched"},
        {"file:///tmp/ok.bin", false, "Only https addresses are fetched"},
    };
    for (const auto& c : cases) {
        // The fake client is shared by all rows, so its list is emptied to make the count below
        // belong to this row.
        http.requests.clear();
        int calls = 0;
        std::optional<FirmwareFile> got;
        QString error;
        // Copies what it is given, because the references need not outlive the call, and counts
        // the calls so that a second answer would be noticed.
        FirmwareFile::download(QUrl(c.url), nullptr, [&](const std::optional<FirmwareFile>& f, const QString& e) {
            ++calls;
            got = f;
            error = e;
        });
        // Holds for refused addresses too: download answers after it has returned, unlike
        // readFile, which may call back before returning.
        EXPECT_EQ(calls, 0) << "answered on a later turn";
        clock->runPending();
        EXPECT_EQ(calls, 1) << c.url.toStdString();
        EXPECT_EQ(got.has_value(), c.read) << c.url.toStdString();
        EXPECT_EQ(error, QLatin1String(c.error)) << c.url.toStdString();
        EXPECT_EQ(http.requests.size(), c.url.startsWith("https:") ? 1 : 0) << c.url.toStdString();
        if (!http.timeouts.empty()) {
            EXPECT_EQ(http.timeouts.back(), networkSettings().imageTimeout());
        }
    }
    // No answer for a context that is gone.
    auto* context = new QObject;
    int calls = 0;
    FirmwareFile::download(QUrl(base + "ok.bin"), context, [&](const std::optional<FirmwareFile>&, const QString&) { ++calls; });
    // Deleted after the request but before pending work runs, the moment at which a late answer
    // would reach a caller that no longer exists.
    delete context;
    clock->runPending();
    EXPECT_EQ(calls, 0);
}

}  // namespace
