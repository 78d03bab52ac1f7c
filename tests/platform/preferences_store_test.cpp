/*
 * Checks the preferences stores: the contract that both kinds share, and then how the file-backed
 * one treats its file. A change is visible to reads at once, while the write to disk waits for the
 * scheduler, for sync() or for the store to close; a fake clock decides when the scheduled write
 * runs. Most tests close one store and open another on the same path, so that the values must have
 * come through the file. Unusable files are prepared by hand and must be either moved aside
 * unchanged or left where they are.
 */
#include "platform/preferences_store.h"

#include <functional>
#include <memory>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/storage_report.h"

namespace {
// A factory and not a finished store, so that each test makes its own inside a fresh folder.
struct StoreCase {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const QString& dir)> make;
};

// The in-memory kind ignores the folder. A new store added here goes through the whole shared
// contract.
const StoreCase kStores[] = {
    {"qsettings", [](const QString& dir) -> std::unique_ptr<PreferencesStore> {
         return std::make_unique<QSettingsPreferencesStore>(dir + "/prefs.ini");
     }},
    {"memory", [](const QString&) -> std::unique_ptr<PreferencesStore> {
         return std::make_unique<InMemoryPreferencesStore>();
     }},
};

// The store is a local of the test body and is destroyed before these members, so a write made on
// closing still finds its clock and its folder.
class PreferencesStoreKinds : public ::testing::TestWithParam<StoreCase> {
protected:
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
};
}  // namespace

TEST_P(PreferencesStoreKinds, TypedValuesAbsentRemoveAndClear) {
    auto store = GetParam().make(dir.path());
    // The getters return optionals, and EXPECT_FALSE on an optional asks whether it is empty. For
    // getBool that means no value, not a stored false.
    EXPECT_FALSE(store->getString("language"));
    EXPECT_FALSE(store->getBool("privacyPolicyAgreement"));
    EXPECT_FALSE(store->contains("privacyPolicyAgreement"));

    store->setString("language", "ja");
    store->setBool("privacyPolicyAgreement", false);
    store->setDouble("windowWidth", 1280.5);
    store->setDouble("windowHeight", 800);
    store->setInt("count", -7);

    // Read back at once, before any disk write; false is a value, not absence.
    EXPECT_EQ(store->getString("language"), QString("ja"));
    // Comparing with false passes only for an optional that holds false; an empty one would fail
    // here.
    EXPECT_EQ(store->getBool("privacyPolicyAgreement"), false);
    EXPECT_TRUE(store->contains("privacyPolicyAgreement"));
    EXPECT_EQ(store->getDouble("windowWidth"), 1280.5);
    EXPECT_EQ(store->getDouble("windowHeight"), 800.0);
    // A number set as a double can be read as an integer when it is whole: 800 can, while the
    // width of 1280.5 gives nothing below.
    EXPECT_EQ(store->getInt("windowHeight"), 800);
    EXPECT_EQ(store->getInt("count"), -7);
    // A value that is not of the asked kind reads as nothing.
    EXPECT_FALSE(store->getBool("language"));
    EXPECT_FALSE(store->getDouble("language"));
    EXPECT_FALSE(store->getInt("windowWidth"));

    store->setString("language", "en");  // last write wins
    EXPECT_EQ(store->getString("language"), QString("en"));

    store->remove("privacyPolicyAgreement");
    EXPECT_FALSE(store->getBool("privacyPolicyAgreement"));
    EXPECT_FALSE(store->contains("privacyPolicyAgreement"));
    EXPECT_TRUE(store->contains("language"));

    store->clear();
    for (const char* key : {"language", "windowWidth", "windowHeight", "count"}) EXPECT_FALSE(store->contains(key));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesStoreKinds, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QSettingsPreferencesStore, ValuesSurviveReopenWithTheirKinds) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    {
        // The store is closed at the end of this scope, before a second one opens the same file.
        QSettingsPreferencesStore store(path);
        store.setString("language", "ja");
        store.setString("eulaAgreedVersion", "1.0.0");
        store.setBool("pombitAnimation", false);
        store.setBool("lmModelConnected", true);
        store.setDouble("windowWidth", 1024.25);
        store.setDouble("windowHeight", 768);
        store.setString("selectedDeviceUuid", "ab/cd:ef");  // separators in values are kept
        store.sync();
        EXPECT_TRUE(store.isSynced());
    }
    QSettingsPreferencesStore again(path);
    EXPECT_EQ(again.getString("language"), QString("ja"));
    // Text that looks like a number has to come back as the same text.
    EXPECT_EQ(again.getString("eulaAgreedVersion"), QString("1.0.0"));
    EXPECT_EQ(again.getBool("pombitAnimation"), false);
    EXPECT_EQ(again.getBool("lmModelConnected"), true);
    EXPECT_EQ(again.getDouble("windowWidth"), 1024.25);
    EXPECT_EQ(again.getDouble("windowHeight"), 768.0);
    EXPECT_EQ(again.getString("selectedDeviceUuid"), QString("ab/cd:ef"));
    EXPECT_FALSE(again.contains("speakerSettingNotice"));
}

TEST(QSettingsPreferencesStore, ChangesReachTheDiskOnTheNextTurnWithoutSync) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    QSettingsPreferencesStore store(path);
    store.setString("language", "en");
    store.setBool("speakerSettingNotice", false);
    EXPECT_FALSE(store.isSynced());
    // Two changes share one scheduled write, so the second must not add its own.
    EXPECT_EQ(clock->pendingCount(), 1);  // many changes, one write

    // No sync() here: the scheduled write alone has to bring the values to the disk.
    clock->runPending();
    EXPECT_TRUE(store.isSynced());
    QSettingsPreferencesStore reader(path);
    EXPECT_EQ(reader.getString("language"), QString("en"));
    EXPECT_EQ(reader.getBool("speakerSettingNotice"), false);

    // Both removals are pending when the write runs, and the file must end up without either key.
    store.remove("language");
    store.clear();
    clock->runPending();
    QSettingsPreferencesStore afterClear(path);
    EXPECT_FALSE(afterClear.contains("language"));
    EXPECT_FALSE(afterClear.contains("speakerSettingNotice"));
}

TEST(QSettingsPreferencesStore, AWriteLeftOnAReplacedClockIsScheduledAgain) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    // Made before any fake clock exists, so the store outlives the first clock and meets a second
    // one.
    QSettingsPreferencesStore store(path);
    { ScopedFakeScheduler gone; store.setString("language", "ja"); }
    ScopedFakeScheduler clock;
    // The first write was scheduled on a clock that no longer exists. If the store took it as
    // still pending, this change would not be scheduled and the count below would be 0.
    store.setString("language", "en");
    EXPECT_EQ(clock->pendingCount(), 1);
    clock->runPending();
    EXPECT_TRUE(store.isSynced());
    EXPECT_EQ(QSettingsPreferencesStore(path).getString("language"), QString("en"));
}

TEST(QSettingsPreferencesStore, PendingChangesAreWrittenWhenTheStoreCloses) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    {
        QSettingsPreferencesStore store(path);
        store.setString("language", "ja");
    }
    // The scheduled write was withdrawn on closing. As the clock was not run, the value read next
    // can only have been written by the closing store.
    EXPECT_EQ(clock->pendingCount(), 0);
    EXPECT_EQ(QSettingsPreferencesStore(path).getString("language"), QString("ja"));
}

TEST(QSettingsPreferencesStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    const QByteArray damaged = "[General\nlanguage=ja\n";  // section header never closed
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    {
        QSettingsPreferencesStore store(path);
        EXPECT_FALSE(store.contains("language"));
        store.setString("language", "en");
        store.sync();
    }
    // The name has a varying ending after "unreadable-", hence the wildcard.
    const QStringList aside = QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(QSettingsPreferencesStore(path).getString("language"), QString("en"));
}

// The file is checked before anything is written: what is not a settings file of ours is kept aside (0600) and
// the store starts empty; a settings file, however it is laid out, is read as it stands.
TEST(QSettingsPreferencesStore, WhatIsNotASettingsFileIsKeptAsideBeforeAnythingIsWritten) {
    QByteArray random(2000, '\0');
    quint32 x = 12345;
    for (auto& b : random) {
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same bytes in every
        // run. The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        x = x * 1103515245u + 12345u;
        b = char(x >> 24);
    }
    const QByteArray valid = "[General]\nlanguage=ja\nprivacyPolicyAgreement=true\n";
    // The case with the NUL states its length because a literal alone would end at the NUL: 10
    // bytes for the header line, 9 for "language=" and 4 for j, NUL, a and the newline make 23.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool keptAside;
    } cases[] = {
        {"random bytes", random, true},
        {"valid lines followed by random bytes", valid + random, true},
        {"a NUL byte in a value", QByteArray("[General]\nlanguage=j\0a\n", 23), true},
        {"bytes that are not UTF-8", "[General]\nlanguage=\xff\xfe\n", true},
        {"a line that is no key=value", "[General]\nlanguage=ja\njust some words\n", true},
        {"a line with an empty key", "[General]\n=ja\n", true},
        {"a section never closed", "[General\nlanguage=ja\n", true},
        {"a settings file", valid, false},
        {"blank lines, CRLF and spaces", "\r\n[General]\r\n  language = ja\r\n\r\n", false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeScheduler clock;
        QTemporaryDir dir;
        const QString path = dir.path() + "/prefs.ini";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        {
            QSettingsPreferencesStore store(path);
            // A language is found only in a file that was accepted and has content; the empty file
            // is accepted but holds nothing.
            EXPECT_EQ(store.getString("language").has_value(), !c.keptAside && !c.bytes.isEmpty());
            store.setString("windowWidth", "800");
            store.sync();
            EXPECT_TRUE(store.isSynced()) << "later writes succeed";
        }
        const QStringList aside = QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files);
        // An assertion that stops the test, because aside.first() below needs an entry.
        ASSERT_EQ(aside.size(), c.keptAside ? 1 : 0);
        QSettingsPreferencesStore reopened(path);
        EXPECT_EQ(reopened.getString("windowWidth"), QString("800"));
        if (!c.keptAside) continue;
        EXPECT_FALSE(reopened.getString("language")) << "the store started from the defaults";
        QFile kept(dir.filePath(aside.first()));
        // The mask takes in all of Qt's permission bits. Qt reports the owner's rights a second
        // time as those of the current user, so 0600 appears as 0x6600 and both pairs are
        // expected.
        EXPECT_EQ(kept.permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "the original is kept byte for byte";
    }
}

// Layouts Qt's INI reader takes in (comments, continued values, a byte-order mark) are read as Qt reads them,
// stay where they are, and later writes reach the disk without a failure reported.
TEST(QSettingsPreferencesStore, FilesQtReadsAreReadAndWrittenWithoutComplaint) {
    const struct Case {
        const char* what;
        QByteArray bytes;
        const char* language;
    } cases[] = {
        {"a ';' comment above the section", "; my note\n[General]\nlanguage=ja\n", "ja"},
        {"a '#' comment above the section", "# my note\n[General]\nlanguage=ja\n", "ja"},
        {"comments inside the section", "[General]\n  ; one\n# two\nlanguage=ja\n", "ja"},
        {"';' comments after the header and a value", "[General] ; header\nlanguage=ja ; the language\n", "ja"},
        {"a value continued with a trailing backslash", "[General]\nlanguage=j\\\na\nwindowHeight=700\n", "ja"},
        {"a continued value with CRLF", "[General]\r\nlanguage=j\\\r\na\r\nwindowHeight=700\r\n", "ja"},
        {"a quoted value holding ';' and '='", "[General]\nlanguage=\"j;a=b\"\n", "j;a=b"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[General]\nlanguage=ja\n", "ja"},
        // Escapes of controls Qt writes back unescaped: the saved file is still one the next start reads.
        {"a C1 control escaped in hex", "[General]\nlanguage=j\\x85\n", "j\xC2\x85"},
        {"a C1 control escaped in octal", "[General]\nlanguage=j\\214\n", "j\xC2\x8C"},
        {"DEL escaped", "[General]\nlanguage=ja\\x7f\n", "ja\x7F"},
    };
    const Logger::Level saved = logger().threshold();
    // Finding no complaint in the log says something only if warnings are let through, whatever
    // threshold was set before.
    logger().setThreshold(Logger::Level::warning);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeScheduler clock;
        QTemporaryDir dir;
        const QString path = dir.path() + "/prefs.ini";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // The capture begins before the store is made and ends after it is destroyed, so messages
        // from loading, saving and closing are all in it. Each pass has to end its own capture, as
        // googletest allows one at a time.
        testing::internal::CaptureStderr();
        {
            QSettingsPreferencesStore store(path);
            EXPECT_EQ(store.getString("language"), QString::fromUtf8(c.language));
            for (const char* width : {"800", "900"}) {  // every write, not only the first
                store.setString("windowWidth", width);
                store.sync();
                EXPECT_TRUE(store.isSynced()) << width;
            }
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("could not be written"), std::string::npos) << log;
        EXPECT_EQ(log.find("not a settings file"), std::string::npos) << log;
        EXPECT_TRUE(QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files).isEmpty());
        // Reading the file again shows that what the store wrote passes its own check at the next
        // start.
        QSettingsPreferencesStore reopened(path);
        EXPECT_EQ(reopened.getString("language"), QString::fromUtf8(c.language));
        EXPECT_EQ(reopened.getString("windowWidth"), QString("900"));
    }
    logger().setThreshold(saved);
}

// What Qt reads but cannot write back is left out, and the other values and later changes are saved: half of a
// UTF-16 surrogate pair read from an escape (every save would fail its read-back check), and the key "/", which Qt
// lists but does not find (saved as a line without a key, the next start would move the whole file aside).
TEST(QSettingsPreferencesStore, AValueThatCannotBeWrittenBackDoesNotStopTheSaves) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The doubled backslashes put the escapes into the file as text. D800 is a high surrogate
        // without its partner and stands in a value; DC00 is a low one and stands in a key.
        f.write("\xEF\xBB\xBF/=6\n[General]\nlanguage=ja\nbroken=a\\xd800\n\\xdc00=1\n");
    }
    {
        QSettingsPreferencesStore store(path);
        EXPECT_EQ(store.getString("language"), QString("ja"));
        // The whole value is dropped, not shortened to its readable "a".
        EXPECT_FALSE(store.contains("broken"));
        store.setString("windowWidth", "800");
        store.sync();
        EXPECT_TRUE(store.isSynced());
    }
    QSettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.getString("language"), QString("ja"));
    EXPECT_EQ(reopened.getString("windowWidth"), QString("800"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files).isEmpty());
}

// A settings file that is a symbolic link is set aside as the link: the file it points to keeps its bytes and mode.
TEST(QSettingsPreferencesStore, SettingASymlinkAsideLeavesItsTargetAlone) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString target = dir.path() + "/shared.txt";
    // A line without a key and "=" is no settings file, so the store has to move whatever is at
    // its path.
    const QByteArray bytes = "just some words\n";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(target, mode));
    const QString path = dir.path() + "/prefs.ini";
    ASSERT_TRUE(QFile::link(target, path));
    {
        QSettingsPreferencesStore store(path);
        store.setString("language", "en");
        store.sync();
    }
    // QDir::System also lists links that do not resolve, so the moved link would be found even if
    // it no longer led to its target.
    const QStringList aside = QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files | QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(aside.first())).isSymLink()) << "the link itself was moved";
    EXPECT_FALSE(QFileInfo(path).isSymLink()) << "a new settings file took the link's place";
    // The mask leaves out the bits for the current user, which Qt adds when reporting and which
    // the mode set above does not name.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, mode) << "the target's mode is unchanged";
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(QSettingsPreferencesStore(path).getString("language"), QString("en"));
}

// A file this user may not read is left where it is and never written over; the run keeps its values in memory.
TEST(QSettingsPreferencesStore, AFileThatCannotBeReadIsLeftInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlanguage=ja\n");
    }
    // The file can still be written, so it is the store's own restraint that keeps it from being
    // replaced, not the file system.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    {
        QSettingsPreferencesStore store(path);
        EXPECT_TRUE(store.diskBlocked());
        store.setString("language", "en");
        EXPECT_EQ(store.getString("language"), QString("en"));
        store.sync();
    }
    // Reading is allowed again so that the last check can open the file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(QDir(dir.path()).entryList({"prefs.ini.unreadable-*"}, QDir::Files).isEmpty());
    // The value from the file and not "en", which existed only in the memory of the closed store.
    EXPECT_EQ(QSettingsPreferencesStore(path).getString("language"), QString("ja"));
}

// A folder where the settings file should be is told as a folder (not a disk error), left as it is and never
// written over.
TEST(QSettingsPreferencesStore, AFolderAtTheFilesPathIsToldAsAFolder) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.ini";
    ASSERT_TRUE(QDir(dir.path()).mkdir("prefs.ini"));
    // The report is shared by the whole process. It is reset before the test so that earlier
    // trouble does not count, and at the end so that this trouble does not reach later tests.
    storageReport().reset();
    {
        QSettingsPreferencesStore store(path);
        EXPECT_TRUE(store.diskBlocked());
        store.setString("language", "en");
        store.sync();
    }
    EXPECT_EQ(storageReport().trouble(StorageReport::File::settings), StorageReport::Trouble::readFailed);
    EXPECT_EQ(storageReport().readFailure(StorageReport::File::settings), StorageReport::ReadFailure::isFolder);
    EXPECT_EQ(storageReport().readFailedPath(StorageReport::File::settings), path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    storageReport().reset();
}

TEST(QSettingsPreferencesStore, DefaultFileIsInTheUserConfigFolder) {
    // Opens the store at its default path and asks only for the name; no value is set, so there is
    // no change to write.
    QSettingsPreferencesStore store;
    EXPECT_TRUE(store.fileName().endsWith("/Halvetra/CORVANE Engine.ini")) << store.fileName().toStdString();
}

TEST(PreferencesStoreAccessor, InstalledStoreIsServedAndNullRestoresTheRealOne) {
    InMemoryPreferencesStore fake;
    setPreferencesStore(&fake);
    preferencesStore().setString("language", "ja");
    EXPECT_EQ(fake.getString("language"), QString("ja"));
    // The accessor refers to a local object, so it has to be taken out before the test ends.
    setPreferencesStore(nullptr);
    // Compares addresses, so the real store is neither read nor changed.
    EXPECT_NE(&preferencesStore(), static_cast<PreferencesStore*>(&fake));
}
