// Every file the application writes lands whole or reports failure: on a full disk (at the first write, at
// the last block), a failed sync or rename, or a read-only folder, the previous file stays byte for byte, no
// temporary file is left, and the writer says it failed. Run on a real small file system when the test can
// mount one (root), and under a file-size limit otherwise (both when root).
#include "platform/atomic_file.h"

#include <functional>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/wav_writer.h"

#include "support/small_filesystem.h"

namespace {
using Step = AtomicFile::Step;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// More than three pages, so a disk with three pages free fails at the last block and not at the first.
QByteArray content(char fill) { return QByteArray(3 * SmallFilesystem::kPage + 100, fill); }
constexpr qint64 kPagesShortOfContent = 3;

enum class Strike { firstWrite, lastBlock, sync, rename, readOnlyFolder };

const char* strikeName(Strike s) {
    switch (s) {
    case Strike::firstWrite: return "full at the first write";
    case Strike::lastBlock: return "full at the last block";
    case Strike::sync: return "sync fails";
    case Strike::rename: return "rename fails";
    case Strike::readOnlyFolder: return "folder read-only";
    }
    return "?";
}

// One kind of file the application writes: its path, a writer that puts the previous content there, and
// the attempt to replace it, which answers whether the writer reported success.
struct WrittenFile {
    const char* name;
    QString fileName;
    std::function<void(const SmallFilesystem&)> writePrevious;
    std::function<bool(const SmallFilesystem&)> replace;
    bool ownWriter = true;  // written by AtomicFile (the injected sync and rename faults apply)
    // The writer sets its folder's mode itself (the encrypted store keeps its folder 0700), so a folder made
    // read-only by its mode is writable again to it: only a read-only file system strikes it.
    bool setsFolderMode = false;
};

SodiumEncryptedStore::Options storeOptions(const SmallFilesystem& fs) {
    SodiumEncryptedStore::Options o;
    o.folder = fs.folder();
    o.useKeyring = false;
    return o;
}

WavFormat wavFormat() { return WavFormat{8000, 1, 16, false}; }

bool writeWav(const QString& path, const QByteArray& samples) {
    WavFileWriter writer;
    if (!writer.open(path, wavFormat())) return false;
    writer.write(samples);
    writer.close();
    return writer.saved();
}

std::vector<WrittenFile> writtenFiles() {
    return {
        {"device list (encrypted store)", "encrypted_store.dat",
         [](const SmallFilesystem& fs) { SodiumEncryptedStore(storeOptions(fs)).write("list", content('a')); },
         [](const SmallFilesystem& fs) {
             try {
                 SodiumEncryptedStore(storeOptions(fs)).write("list", content('b'));
                 return true;
             } catch (const CorvaneError&) {
                 return false;
             }
         },
         true, true},
        {"plain file (diagnostic log, downloads)", "log.txt",
         [](const SmallFilesystem& fs) { ASSERT_TRUE(AtomicFile::writeFile(fs.filePath("log.txt"), content('a'))); },
         [](const SmallFilesystem& fs) { return AtomicFile::writeFile(fs.filePath("log.txt"), content('b')); }},
        {"microphone recording", "take.wav",
         [](const SmallFilesystem& fs) { ASSERT_TRUE(writeWav(fs.filePath("take.wav"), content('a'))); },
         [](const SmallFilesystem& fs) { return writeWav(fs.filePath("take.wav"), content('b')); }},
        {"settings", "settings.ini",
         [](const SmallFilesystem& fs) {
             QSettingsPreferencesStore store(fs.filePath("settings.ini"));
             store.setString("value", QString::fromLatin1(content('a')));
             store.sync();
             ASSERT_TRUE(store.isSynced());
         },
         [](const SmallFilesystem& fs) {
             QSettingsPreferencesStore store(fs.filePath("settings.ini"));
             store.setString("value", QString::fromLatin1(content('b')));
             store.sync();
             return store.isSynced();
         },
         false},
    };
}

void strikeAndCheck(SmallFilesystem::Kind kind) {
    for (const WrittenFile& file : writtenFiles()) {
        for (Strike strike : {Strike::firstWrite, Strike::lastBlock, Strike::sync, Strike::rename, Strike::readOnlyFolder}) {
            SCOPED_TRACE(std::string(file.name) + ", " + strikeName(strike));
            if (!file.ownWriter && (strike == Strike::sync || strike == Strike::rename)) continue;
            SmallFilesystem fs(kind);
            const bool readOnlyByMode = !fs.isTmpfs();
            if (strike == Strike::readOnlyFolder &&
                (!fs.canMakeReadOnly() || (file.setsFolderMode && readOnlyByMode)))
                continue;
            file.writePrevious(fs);
            const QString path = fs.filePath(file.fileName);
            const QByteArray before = fileBytes(path);
            const QStringList entriesBefore = fs.entries();
            ASSERT_NE(before, QByteArray("<missing>"));

            switch (strike) {
            case Strike::firstWrite: fs.fillLeavingPages(0); break;
            case Strike::lastBlock: fs.fillLeavingPages(kPagesShortOfContent); break;
            case Strike::sync: AtomicFile::failNextForTests(Step::sync); break;
            case Strike::rename: AtomicFile::failNextForTests(Step::rename); break;
            case Strike::readOnlyFolder: fs.makeReadOnly(); break;
            }
            const bool reported = fs.whileFull([&] { return file.replace(fs); });
            AtomicFile::failNextForTests(Step::none);

            EXPECT_FALSE(reported) << "the failed write was reported as a success";
            EXPECT_EQ(fileBytes(path), before) << "the previous file changed";
            EXPECT_EQ(fs.entries(), entriesBefore) << "a temporary file was left behind";
        }
    }
}
}  // namespace

TEST(AtomicFile, AFailedWriteOfAnyFileLeavesThePreviousFileAndNoTemporaryFile) {
    strikeAndCheck(SmallFilesystem::Kind::best);
}

TEST(AtomicFile, UnderAFileSizeLimitTheSameHolds) {
    // What CI without root runs; as root it is run besides the real small file system.
    strikeAndCheck(SmallFilesystem::Kind::fileSizeLimit);
}

TEST(AtomicFile, TheDeviceListWrittenOnAFullDiskIsReadBackWholeOnceThereIsRoomAgain) {
    SmallFilesystem fs;
    {
        SodiumEncryptedStore store(storeOptions(fs));
        store.write("list", QString::fromLatin1(content('a')));
    }
    fs.fillLeavingPages(0);
    fs.whileFull([&] {
        SodiumEncryptedStore store(storeOptions(fs));
        EXPECT_EQ(store.read("list"), QString::fromLatin1(content('a')));
        EXPECT_THROW(store.write("list", QString::fromLatin1(content('b'))), CorvaneError);
        EXPECT_EQ(store.setAsidePath(), QString());
    });
    fs.makeRoom();
    SodiumEncryptedStore next(storeOptions(fs));
    EXPECT_EQ(next.read("list"), QString::fromLatin1(content('a')));
    EXPECT_EQ(next.setAsidePath(), QString());
    next.write("list", QString::fromLatin1(content('c')));
    EXPECT_EQ(SodiumEncryptedStore(storeOptions(fs)).read("list"), QString::fromLatin1(content('c')));
}

TEST(AtomicFile, ANewStoreOnAFullDiskLeavesNoEmptyKeyFile) {
    SmallFilesystem fs;
    fs.fillLeavingPages(0);
    fs.whileFull([&] {
        SodiumEncryptedStore store(storeOptions(fs));
        EXPECT_THROW(store.write("list", QStringLiteral("[]")), CorvaneError);
    });
    // Neither a 0-byte key file (a later start would take it for a damaged one) nor a data file.
    EXPECT_EQ(fs.entries(), QStringList());
}

TEST(AtomicFile, ContentWrittenInPiecesAndAHeaderFixedLaterLandTogether) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    AtomicFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("....body"));
    ASSERT_TRUE(file.writeAt(0, "head"));
    EXPECT_FALSE(QFile::exists(path));  // nothing at the path before the commit
    EXPECT_FALSE(file.writeAt(6, "past the end"));
    EXPECT_FALSE(file.commit());  // a failed step fails the whole file
    EXPECT_FALSE(QFile::exists(path));

    AtomicFile again(path, true);
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.write("....body"));
    ASSERT_TRUE(again.writeAt(0, "head"));
    ASSERT_TRUE(again.commit());
    EXPECT_EQ(fileBytes(path), QByteArray("headbody"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.bin"});
}
