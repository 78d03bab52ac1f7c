// Firmware image files through both readers (file and downloaded body): layout, versions, padding, flags,
// every error text, the one-read-per-slot access pattern and the diagnostic text forms.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "model/firmware/firmware_file.h"
#include "support/firmware_fixtures.h"

namespace {

// Result of one reader: the file, or the error text.
struct Outcome {
    std::optional<FirmwareFile> file;
    QString error;
};

Outcome viaFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {std::nullopt, QStringLiteral("cannot open ") + path};
    try {
        return {FirmwareFile::read(f), {}};
    } catch (const FirmwareFileError& e) {
        return {std::nullopt, e.text()};
    }
}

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
    std::vector<qint64> reads;
    std::vector<qint64> seeks;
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

class FirmwareFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fwfix::writeFirmwareFixtures(dir.path()));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name) + QStringLiteral(".bin")); }
    QTemporaryDir dir;
};

TEST_F(FirmwareFileTest, ErrorTextsOfBothReaders) {
    struct Case {
        const char* fixture;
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
    };
    for (const auto& c : cases) {
        const Outcome f = viaFile(path(c.fixture));
        EXPECT_FALSE(f.file) << c.fixture;
        EXPECT_EQ(f.error, QLatin1String(c.fileError)) << c.fixture;
        const Outcome b = viaBody(c.bytes());
        EXPECT_FALSE(b.file) << c.fixture;
        EXPECT_EQ(b.error, QLatin1String(c.bodyError)) << c.fixture;
    }
    EXPECT_EQ(viaBody({}).error, QLatin1String("Data read error"));
}

TEST_F(FirmwareFileTest, ValidContainersReadAlikeByBothReaders) {
    struct Case {
        const char* fixture;
        QByteArray (*bytes)();
        Model model;
        Region region;
        bool forced;
        int systemVersion;
        bool headerValid;
        std::vector<TargetType> targets;
        bool tx, rx;
    };
    using T = TargetType;
    const Case cases[] = {
        {"valid_vrm40", fwfix::validVrm40, Model::tkvrm40, Region::common, false, 12, true,
         {T::txnxp, T::txskyworks, T::rxmcu, T::rxskyworks, T::rxintelligo, T::txdsp, T::txhdmi, T::txbluetooth}, true, true},
        {"empty_vrm20", fwfix::emptyVrm20, Model::tkvrm20, Region::common, false, 7, true, {}, false, false},
        {"vrm20_sample", fwfix::vrm20Sample, Model::tkvrm20, Region::common, false, 3, true, {T::rxmcu, T::txdsp}, true, true},
        {"vrm20x_sample", fwfix::vrm20xSample, Model::tkvrm20x, Region::lumenfall, true, 255, true, {T::txnxp, T::rxintelligo}, true, true},
        // A wrong checksum still reads; only the flags say so.
        {"bad_checksums", fwfix::badChecksums, Model::tkvrm20x, Region::common, false, 7, false, {T::txnxp}, true, false},
    };
    for (const auto& c : cases) {
        for (const Outcome& o : {viaFile(path(c.fixture)), viaBody(c.bytes())}) {
            ASSERT_TRUE(o.file) << c.fixture << ": " << o.error.toStdString();
            const FirmwareFile& f = *o.file;
            EXPECT_EQ(f.model(), c.model) << c.fixture;
            EXPECT_EQ(f.region(), c.region) << c.fixture;
            EXPECT_EQ(f.forced(), c.forced) << c.fixture;
            EXPECT_EQ(f.systemVersion(), c.systemVersion) << c.fixture;
            EXPECT_EQ(f.headerValid(), c.headerValid) << c.fixture;
            std::vector<TargetType> got;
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

TEST_F(FirmwareFileTest, ImagesOfTheEightSlotFile) {
    for (const Outcome& o : {viaFile(path("valid_vrm40")), viaBody(fwfix::validVrm40())}) {
        ASSERT_TRUE(o.file);
        const FirmwareFile& f = *o.file;
        struct Row {
            TargetType t;
            const char* version;
            qint64 length;
            qint64 padding;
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
        EXPECT_EQ(f.getImage(TargetType::txnxp)->md5()[0], 0x10);
    }
}

TEST(FirmwareFileAccess, OneReadPerPresentSlotAndNoneForAnOversizedOne) {
    {
        const QByteArray bytes = fwfix::vrm20Sample();
        CountingBuffer dev;
        dev.setData(bytes);
        ASSERT_TRUE(dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const FirmwareFile f = FirmwareFile::read(dev);
        // The header, then each present slot at its offset with one read of exactly its length.
        const qint64 mcu = f.getImage(TargetType::rxmcu)->data().size() + 32;
        const qint64 dsp = f.getImage(TargetType::txdsp)->data().size() + 32;
        EXPECT_EQ(dev.reads, (std::vector<qint64>{64, mcu, dsp}));
        EXPECT_EQ(dev.seeks, (std::vector<qint64>{0, 32, 32 + mcu}));
    }
    {
        CountingBuffer dev;
        dev.setData(fwfix::oversizedLength());
        ASSERT_TRUE(dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        EXPECT_THROW(FirmwareFile::read(dev), FirmwareFileError);
        EXPECT_EQ(dev.reads, std::vector<qint64>{64});
    }
}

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
    EXPECT_TRUE(FirmwareFile::parse(b).headerValid());
    b[40] = char(b[40] + 1);
    EXPECT_FALSE(FirmwareFile::parse(b).headerValid());
    // TK-VRM20: the checksum is byte 31; image bytes in 32..63 do not count.
    QByteArray v = fwfix::vrm20Sample();
    EXPECT_TRUE(FirmwareFile::parse(v).headerValid());
    v[31] = char(v[31] + 1);
    EXPECT_FALSE(FirmwareFile::parse(v).headerValid());
}

}  // namespace
