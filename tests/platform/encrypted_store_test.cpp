/*
 * Exercises an encrypted key-value store on real files in temporary folders, with its key either
 * in a key file beside the data or in a keyring. Most tests follow one path: one instance writes,
 * the files or the keyring are changed behind it, and another instance on the same folder shows
 * what survived. The checks look at the disk as well as at returned values: what was set aside,
 * whether a key file appeared, whether bytes and modes stayed the same. A shared fake keyring and
 * simulated read errors supply the faults, and a process-wide report tells their causes.
 */
#include "platform/encrypted_store.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>
#include <sodium.h>

#include "platform/atomic_file.h"
#include "platform/corvane_error.h"
#include "platform/storage_report.h"

#include "support/fake_keyring.h"

namespace {
// With the keyring switched off, the key can come only from the key file in the folder, so these
// tests do not depend on a desktop session.
SodiumEncryptedStore::Options fileKeyOptions(const QString& dir) {
    SodiumEncryptedStore::Options o;
    o.folder = dir;
    o.useKeyring = false;
    return o;
}

// The keyring is shared with the caller, so a test can change its state or entry after the store
// is built, and later stores given the same pointer meet the same entry, as later runs of a
// program would.
SodiumEncryptedStore::Options keyringOptions(const QString& dir, const std::shared_ptr<FakeKeyring>& keyring) {
    SodiumEncryptedStore::Options o;
    o.folder = dir;
    o.keyring = keyring;
    return o;
}

// Gives an empty array both for a file that cannot be opened and for an empty one, so a comparison
// proves something only when the expected bytes are not empty.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Matches set-aside copies of the data file and of the key file alike, so the count covers both. A
// test that has to tell them apart uses a narrower pattern.
QStringList asideFiles(const QString& dir) {
    return QDir(dir).entryList({"*.unreadable-*"}, QDir::Files);
}

// Mode 0600, expected of the data file, the key file and their set-aside copies.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Qt also reports ReadUser, WriteUser and ExeUser, which describe the current user's access.
// Masking with these nine owner, group and other bits removes them, so a comparison with
// kOwnerOnly can be exact.
const auto kAllBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
}  // namespace

TEST(SodiumEncryptedStore, RoundTripAcrossInstancesWithPrivateFilesAndNoPlainText) {
    QTemporaryDir dir;
    const QString secret = "[{\"uuid\":\"ABC-123\",\"name\":\"Living room\"}]";
    {
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_FALSE(store.read("list"));
        store.write("list", secret);
        // Japanese text would come back changed if a step on the way to the file narrowed it to
        // Latin-1.
        store.write("other", QString::fromUtf8("日本語"));
        store.write("list", secret + " ");  // replaces
        EXPECT_EQ(store.read("list"), secret + " ");
        EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
    }
    // A fresh instance has nothing in memory, so these values can come only from the files the
    // first one left.
    SodiumEncryptedStore again(fileKeyOptions(dir.path()));
    EXPECT_EQ(again.read("list"), secret + " ");
    EXPECT_EQ(again.read("other"), QString::fromUtf8("日本語"));
    EXPECT_FALSE(again.read("missing"));

    for (const QString& path : {again.filePath(), again.keyFilePath()}) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(QFile::permissions(path) & kAllBits, kOwnerOnly) << path.toStdString();
    }
    QFile file(again.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // Entry names have to be sealed as well as values: neither the uuid inside the value nor the
    // name list may show in the raw bytes.
    EXPECT_FALSE(raw.contains("ABC-123"));
    EXPECT_FALSE(raw.contains("list"));
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}

TEST(SodiumEncryptedStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        // Changes a copy of the file's bytes in memory, which the test then writes over the store
        // file.
        std::function<void(QByteArray&)> damage;
    };
    // The flip changes the lowest bit of the last byte, for example 0x41 to 0x40, so length and
    // header stay right and only authentication can notice it. Truncation leaves 20 bytes, fewer
    // than the 24 of an XChaCha20 nonce alone.
    const Case cases[] = {
        {"one bit flipped in the sealed text", [](QByteArray& d) { d[d.size() - 1] = char(d[d.size() - 1] ^ 1); }},
        {"header changed", [](QByteArray& d) { d[0] = 'X'; }},
        {"truncated", [](QByteArray& d) { d.truncate(20); }},
        {"empty file", [](QByteArray& d) { d.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QByteArray original;
        {
            SodiumEncryptedStore store(fileKeyOptions(dir.path()));
            store.write("list", "[1,2,3]");
            QFile f(store.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            original = f.readAll();
        }
        QByteArray damaged = original;
        c.damage(damaged);
        {
            // Only the data file is overwritten. The key file stays good, so the failure cannot
            // come from the key.
            QFile f(dir.path() + "/encrypted_store.dat");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_FALSE(store.read("list"));
        const QStringList aside = asideFiles(dir.path());
        // The path the store reports has to be the one copy found on disk. ASSERT protects first()
        // from an empty list.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(QDir(dir.path()).filePath(aside.first()), store.setAsidePath());
        QFile kept(store.setAsidePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);  // the damaged bytes are kept as they were

        // The store works on: a new write is readable by the next instance.
        store.write("list", "[]");
        // The temporary instance shows that the new file opens with the key on disk, and the count
        // staying at 1 shows that the new file was not set aside in its turn.
        EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(dir.path())).read("list"), QString("[]"));
        EXPECT_EQ(asideFiles(dir.path()).size(), 1);
    }
}

TEST(SodiumEncryptedStore, SettingASymlinkAsideLeavesItsTargetAlone) {
    // The store file, then the key file, is a link to a damaged file elsewhere: the link is moved aside, the
    // file it points to keeps its bytes and its mode.
    for (const char* linked : {"encrypted_store.dat", "encrypted_store.key"}) {
        SCOPED_TRACE(linked);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        {
            SodiumEncryptedStore store(fileKeyOptions(dir.path()));
            store.write("list", "[1]");
        }
        // The target lies in a second temporary folder, so moving the link and touching the target
        // leave traces in different places.
        const QString target = elsewhere.filePath("target");
        const QByteArray damaged("not a store and not a key");
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        // Mode 0644 is wider than owner-only on purpose: permissions set through the link would
        // turn it into 0600, and the mode check below would fail.
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(target, mode));
        const QString link = dir.filePath(linked);
        // QFile::link does not replace an existing file, so the real one has to go first.
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(target, link));

        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_FALSE(store.read("list"));
        // A damaged key file also leaves the data file without its key, so that file may be set
        // aside too. The pattern counts only copies of the linked file.
        const QStringList aside = QDir(dir.path()).entryList({QString(linked) + ".unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        // A copy made by reading through the link would be a plain file; a link here shows that
        // the link itself was renamed.
        EXPECT_TRUE(QFileInfo(dir.filePath(aside.first())).isSymLink());
        EXPECT_EQ(QFile::permissions(target) & kAllBits, mode);
        EXPECT_EQ(fileBytes(target), damaged);
    }
}

// An undamaged data file can be unreadable as well: here the key that sealed it is gone, so the
// store keeps the file aside and starts again under another key.
TEST(SodiumEncryptedStore, FileSealedWithAnotherKeyIsMovedAside) {
    QTemporaryDir dir;
    {
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        store.write("list", "[]");
    }
    ASSERT_TRUE(QFile::remove(dir.path() + "/encrypted_store.key"));  // a new key is made
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    EXPECT_FALSE(store.read("list"));
    EXPECT_EQ(asideFiles(dir.path()).size(), 1);
}

TEST(SodiumEncryptedStore, DamagedKeyFileIsKeptAsideAndReplaced) {
    QTemporaryDir dir;
    {
        // No data file exists in this test, so the single set-aside file counted below has to be
        // the key file.
        QFile key(dir.path() + "/encrypted_store.key");
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("not a key");
    }
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    // A first write needs a key, so the damaged key file must have been replaced by the time this
    // returns.
    store.write("list", "[]");
    EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
    ASSERT_EQ(asideFiles(dir.path()).size(), 1);
    // Kept aside as privately as the key it was: owner read and write only.
    EXPECT_EQ(QFileInfo(dir.path() + "/" + asideFiles(dir.path()).first()).permissions() & kAllBits, kOwnerOnly);
    // A replacement key held only in memory would leave the list closed to this second instance,
    // so the read proves that the key file was written.
    EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(dir.path())).read("list"), QString("[]"));
}

TEST(SodiumEncryptedStore, DeleteAllRemovesEveryKeyForThisAndLaterInstances) {
    QTemporaryDir dir;
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    store.write("list", "[]");
    store.write("other", "x");
    store.deleteAll();
    EXPECT_FALSE(store.read("list"));
    // The data file itself has to be gone, not just emptied of entries, and the aside check below
    // confirms that deleting keeps no copy.
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    SodiumEncryptedStore next(fileKeyOptions(dir.path()));
    EXPECT_FALSE(next.read("list"));
    EXPECT_FALSE(next.read("other"));
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}

TEST(SodiumEncryptedStore, FailedWriteThrowsAndKeepsTheFormerValue) {
    QTemporaryDir dir;
    // The store gets a subfolder so that its whole folder can be renamed away while the temporary
    // folder around it stays in place.
    const QString folder = dir.path() + "/store";
    SodiumEncryptedStore store(fileKeyOptions(folder));
    store.write("list", "[1]");
    // The folder is replaced by a plain file, so no file can be made in it (whatever the user's rights).
    ASSERT_TRUE(QDir(dir.path()).rename("store", "store.moved"));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(store.write("list", "[2]"), CorvaneError);
    // The folder is a plain file at this moment, so the value can come only from memory. A write
    // that changed memory before saving and did not undo it would give [2] here.
    EXPECT_EQ(store.read("list"), QString("[1]"));
    // The blocking file has to be removed before the rename, which needs the name store to be
    // free. The last check then shows that the disk also kept [1].
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir(dir.path()).rename("store.moved", "store"));
    EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(folder)).read("list"), QString("[1]"));
}

// Runs against the session keyring of the test environment (gnome-keyring in a private D-Bus session).
TEST(SodiumEncryptedStore, KeyIsKeptInTheSystemKeyringWhenOneAnswers) {
    QTemporaryDir dir;
    SodiumEncryptedStore::Options o;
    o.folder = dir.path();
    // The temporary folder has a generated name, so this service name is the run's own and entries
    // left by earlier runs do not answer for it.
    o.keyringService = "CORVANE Engine test " + QFileInfo(dir.path()).fileName();
    o.keyringTimeoutMs = 10000;
    {
        SodiumEncryptedStore store(o);
        store.write("list", "[\"k\"]");
        ASSERT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyring)
            << "the keyring did not serve the key: " << store.keyringError().toStdString()
            << " (run under scripts/test-env.sh, which starts D-Bus and an unlocked gnome-keyring)";
        EXPECT_TRUE(store.keyringError().isEmpty());
    }
    // No key file may lie beside the data once the keyring has taken the key. The second instance
    // therefore has only the keyring to open the list with.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/encrypted_store.key"));
    SodiumEncryptedStore again(o);
    EXPECT_EQ(again.read("list"), QString("[\"k\"]"));
    EXPECT_EQ(again.keySource(), SodiumEncryptedStore::KeySource::keyring);
}

// A keyring that answers with something unusable: the key goes to a key file beside the data instead.
TEST(SodiumEncryptedStore, FallsBackToAKeyFileWhenTheKeyringEntryIsUnusable) {
    QTemporaryDir dir;
    SodiumEncryptedStore::Options o;
    o.folder = dir.path();
    o.keyringService = "CORVANE Engine test bad " + QFileInfo(dir.path()).fileName();
    o.keyringTimeoutMs = 10000;
    {
        // QKeychain jobs delete themselves after finishing by default, so there is no delete here,
        // and the error is copied out in the handler instead of being read from the job after the
        // loop.
        auto* job = new QKeychain::WritePasswordJob(o.keyringService);
        // The entry name is the default one from the options, so the store will look up this very
        // entry and find text that is no key.
        job->setKey(o.keyringEntry);
        job->setTextData("not a key");
        QEventLoop loop;
        // Starts as an error, so when the timer ends the loop before the job has finished, the
        // test counts that as no keyring and skips.
        QKeychain::Error error = QKeychain::OtherError;
        // The loop is the context of this connection. Once it is destroyed the handler is
        // disconnected, so a job that finishes after the timeout cannot write to locals that no
        // longer exist.
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
            error = j->error();
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        job->start();
        loop.exec();
        if (error != QKeychain::NoError) GTEST_SKIP() << "no keyring in this environment";
    }
    {
        SodiumEncryptedStore store(o);
        store.write("list", "[]");
        // Falling back is not silent: the write succeeds with a key file, while keyringError still
        // tells why the keyring was not used.
        EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
        EXPECT_FALSE(store.keyringError().isEmpty());
    }
    ASSERT_TRUE(QFileInfo::exists(dir.path() + "/encrypted_store.key"));
    EXPECT_EQ(QFile::permissions(dir.path() + "/encrypted_store.key") & kAllBits, kOwnerOnly);
    // A later instance has to settle on the key file too, since the list was sealed with the key
    // in it.
    SodiumEncryptedStore again(o);
    EXPECT_EQ(again.read("list"), QString("[]"));
    EXPECT_EQ(again.keySource(), SodiumEncryptedStore::KeySource::keyFile);
}

// A store sealed with the keyring's key (no key file beside it) while the keyring gives no key: nothing on disk
// changes (no set-aside copy, no key file, the same bytes), reads and writes fail as "key not at hand", and the
// keyring is asked again by each of them, so once it answers the same run and the next one read the list.
TEST(SodiumEncryptedStore, AStoreSealedWithTheKeyringsKeyWaitsForTheKeyring) {
    struct Case {
        const char* name;
        // Takes the key away after the store was sealed, either through the keyring's state or by
        // spoiling the entry.
        std::function<void(FakeKeyring&)> withdraw;
    };
    const Case cases[] = {
        {"no session bus", [](FakeKeyring& k) { k.state = FakeKeyring::State::unreachable; }},
        {"a session bus without a keyring service", [](FakeKeyring& k) { k.state = FakeKeyring::State::noService; }},
        {"unlock prompt not answered", [](FakeKeyring& k) { k.state = FakeKeyring::State::silent; }},
        {"keyring frozen", [](FakeKeyring& k) { k.state = FakeKeyring::State::frozen; }},
        {"keyring locked", [](FakeKeyring& k) { k.state = FakeKeyring::State::locked; }},
        {"entry is no key", [](FakeKeyring& k) { k.entry = "not a key"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto keyring = std::make_shared<FakeKeyring>();
        {
            SodiumEncryptedStore run1(keyringOptions(dir.path(), keyring));
            run1.write("list", "[\"TK-VRM20\"]");
            run1.write("other", "kept");
            ASSERT_EQ(run1.keySource(), SodiumEncryptedStore::KeySource::keyring);
        }
        const QByteArray sealed = fileBytes(dir.path() + "/encrypted_store.dat");
        // The last case overwrites the entry itself, so the good one is saved here and put back
        // when the keyring recovers.
        const std::optional<QByteArray> entry = keyring->entry;

        c.withdraw(*keyring);
        SodiumEncryptedStore run2(keyringOptions(dir.path(), keyring));
        EXPECT_THROW(run2.read("list"), EncryptedStoreKeyUnavailable);
        // A write without the key must not begin an empty store. The read after it has to fail
        // like the one before, instead of finding [] or nothing.
        EXPECT_THROW(run2.write("list", "[]"), EncryptedStoreKeyUnavailable);
        EXPECT_THROW(run2.read("list"), EncryptedStoreKeyUnavailable);
        // The counter runs on from run1. One read there and one for each of the three calls on
        // run2 give 1 + 3 = 4, so a store that remembered its first failure would fall short.
        EXPECT_GE(keyring->reads, 4) << "asked again each time";
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(run2.keyFilePath()));
        EXPECT_EQ(fileBytes(run2.filePath()), sealed);
        EXPECT_TRUE(run2.setAsidePath().isEmpty());

        // The keyring answers again: this run reads the list and writes next to what was stored.
        keyring->state = FakeKeyring::State::answers;
        keyring->entry = entry;
        EXPECT_EQ(run2.read("list"), QString("[\"TK-VRM20\"]"));
        run2.write("list", "[\"TK-VRM20\",\"TK-VRM40\"]");

        SodiumEncryptedStore run3(keyringOptions(dir.path(), keyring));
        EXPECT_EQ(run3.read("list"), QString("[\"TK-VRM20\",\"TK-VRM40\"]"));
        // run2 wrote only list. Finding other from run1 shows that its write was merged into the
        // stored entries and did not replace them all.
        EXPECT_EQ(run3.read("other"), QString("kept"));
        EXPECT_EQ(run3.keySource(), SodiumEncryptedStore::KeySource::keyring);
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(run3.keyFilePath()));
    }
}

// A keyring that answers "no such entry" for a store sealed with its key has lost the key for good (deleted,
// reset): the store is set aside (kept, owner only) and a new one begins, with a new key in the keyring, instead
// of refusing every later write.
TEST(SodiumEncryptedStore, AKeyringThatLostTheKeySetsTheStoreAsideAndANewOneBegins) {
    QTemporaryDir dir;
    auto keyring = std::make_shared<FakeKeyring>();
    {
        SodiumEncryptedStore run1(keyringOptions(dir.path(), keyring));
        run1.write("list", "[\"TK-VRM20\"]");
    }
    const QByteArray sealed = fileBytes(dir.path() + "/encrypted_store.dat");
    // The fake still answers, but now with no entry. Unlike a locked or unreachable keyring, this
    // means that waiting will not bring the key back.
    keyring->entry.reset();

    SodiumEncryptedStore run2(keyringOptions(dir.path(), keyring));
    // Returns nothing instead of throwing EncryptedStoreKeyUnavailable, which would make the
    // caller wait for a key that no longer exists.
    EXPECT_EQ(run2.read("list"), std::nullopt);
    ASSERT_FALSE(run2.setAsidePath().isEmpty());
    EXPECT_EQ(fileBytes(run2.setAsidePath()), sealed);
    EXPECT_EQ(QFile::permissions(run2.setAsidePath()) & kAllBits, kOwnerOnly);
    run2.write("list", "[\"TK-VRM40\"]");
    EXPECT_EQ(run2.keySource(), SodiumEncryptedStore::KeySource::keyring);
    EXPECT_TRUE(keyring->entry.has_value());
    EXPECT_FALSE(QFileInfo::exists(run2.keyFilePath()));

    SodiumEncryptedStore run3(keyringOptions(dir.path(), keyring));
    EXPECT_EQ(run3.read("list"), QString("[\"TK-VRM40\"]"));
    // Still one copy, the one run2 made: run3 opened the new store with the new key.
    EXPECT_EQ(asideFiles(dir.path()).size(), 1);
}

// The keyring's entry deleted while a run holds the key: the next write stores it again (in the keyring, or in a key
// file when the keyring does not take it), so the next start opens what was written instead of setting it aside.
TEST(SodiumEncryptedStore, AnEntryDeletedDuringTheRunIsStoredAgainByTheNextWrite) {
    // Reads behave as in the base class while writes can be refused, so a test can have an entry
    // that is missing and cannot be restored.
    struct Keyring : FakeKeyring {
        bool refuseWrites = false;
        Answer write(const QByteArray& text, int timeoutMs) override {
            // Returning before the base class is called leaves the entry as it was, which the
            // nullopt check for the refusing case relies on.
            if (refuseWrites) return {Answer::Kind::failed, {}, QStringLiteral("refused")};
            return FakeKeyring::write(text, timeoutMs);
        }
    };
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "the keyring refuses it: a key file" : "the keyring takes it again");
        QTemporaryDir dir;
        auto keyring = std::make_shared<Keyring>();
        // run1 has to outlive the deletion, because it still holds the key in memory. A fresh
        // instance would find no entry and set the store aside.
        SodiumEncryptedStore run1(keyringOptions(dir.path(), keyring));
        run1.write("list", "[\"A\"]");
        const std::optional<QByteArray> entry = keyring->entry;
        keyring->entry.reset();
        keyring->refuseWrites = refuse;
        run1.write("list", "[\"A\",\"B\"]");
        if (refuse) {
            EXPECT_EQ(keyring->entry, std::nullopt);
            EXPECT_TRUE(QFileInfo::exists(run1.keyFilePath()));
            EXPECT_EQ(run1.keySource(), SodiumEncryptedStore::KeySource::keyFile);
        } else {
            EXPECT_EQ(keyring->entry, entry) << "the same key, stored again";
            EXPECT_FALSE(QFileInfo::exists(run1.keyFilePath()));
        }
        // In the refusing case the keyring is still empty, so run2 can open the list only through
        // the key file. In the other case it has only the restored entry.
        SodiumEncryptedStore run2(keyringOptions(dir.path(), keyring));
        EXPECT_EQ(run2.read("list"), QString("[\"A\",\"B\"]"));
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
    }
}

// Where the key lives follows from the files: a key file is made only for a new store the keyring does not take,
// a store with a key file keeps using it without asking the keyring, and nothing asks the keyring (or shows its
// prompt) before there is a file to open or a first write.
TEST(SodiumEncryptedStore, AKeyFileIsMadeOnlyForANewStoreTheKeyringDoesNotTake) {
    struct Case {
        const char* name;
        FakeKeyring::State state;
        // True when a store with its own key file exists before the keyring comes into play.
        bool keyFileBefore;
        // Where the key has to be after the write, and still be for the next instance.
        SodiumEncryptedStore::KeySource source;
    };
    const Case cases[] = {
        {"new store, keyring answers", FakeKeyring::State::answers, false, SodiumEncryptedStore::KeySource::keyring},
        {"new store, no session bus", FakeKeyring::State::unreachable, false,
         SodiumEncryptedStore::KeySource::keyFile},
        {"new store, keyring silent", FakeKeyring::State::silent, false, SodiumEncryptedStore::KeySource::keyFile},
        {"store with a key file, keyring answers", FakeKeyring::State::answers, true,
         SodiumEncryptedStore::KeySource::keyFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // This temporary runs with the keyring off, so it leaves a data file and a key file for
        // the case to start from.
        if (c.keyFileBefore) SodiumEncryptedStore(fileKeyOptions(dir.path())).write("list", "[\"A\"]");
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->state = c.state;
        {
            SodiumEncryptedStore store(keyringOptions(dir.path(), keyring));
            // Only new stores are read here; one with a key file already holds a list, and its
            // read would return a value.
            if (!c.keyFileBefore) {
                EXPECT_FALSE(store.read("list"));
                EXPECT_EQ(keyring->reads, 0) << "reading a store that does not exist needs no key";
            }
            store.write("other", "x");
            EXPECT_EQ(store.keySource(), c.source);
        }
        EXPECT_EQ(QFileInfo::exists(dir.path() + "/encrypted_store.key"),
                  c.source == SodiumEncryptedStore::KeySource::keyFile);
        if (c.keyFileBefore) {
            // The sum is 0 only when both counters are, so the keyring was neither read nor
            // written although it would have answered.
            EXPECT_EQ(keyring->reads + keyring->writes, 0);
        }
        // From here the keyring answers in every case, including those where it did not before. A
        // store that began with a key file has to stay with it, or the source would differ from
        // the expected one.
        keyring->state = FakeKeyring::State::answers;
        SodiumEncryptedStore again(keyringOptions(dir.path(), keyring));
        EXPECT_EQ(again.read("other"), QString("x"));
        EXPECT_EQ(again.keySource(), c.source);
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
    }
}

// With the keyring's key at hand, a file that still cannot be decrypted is set aside as before.
TEST(SodiumEncryptedStore, AFileTheKeyringsKeyCannotOpenIsSetAside) {
    QTemporaryDir dir;
    auto keyring = std::make_shared<FakeKeyring>();
    SodiumEncryptedStore(keyringOptions(dir.path(), keyring)).write("list", "[1]");
    const QByteArray sealed = fileBytes(dir.path() + "/encrypted_store.dat");
    // Base64 turns 32 bytes into 44 characters, a well-formed key. It therefore fails at
    // decryption, which leads to a set-aside, while an entry that is no key makes the store wait.
    keyring->entry = QByteArray(32, 'k').toBase64();  // a key, but not the one the file was sealed with
    SodiumEncryptedStore store(keyringOptions(dir.path(), keyring));
    EXPECT_FALSE(store.read("list"));
    ASSERT_EQ(asideFiles(dir.path()).size(), 1);
    EXPECT_EQ(fileBytes(store.setAsidePath()), sealed);
    // The entry is a usable key even though it did not fit the old file, so the new store is
    // sealed with it and needs no key file.
    store.write("list", "[2]");
    EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyring);
    EXPECT_FALSE(QFileInfo::exists(store.keyFilePath()));
}

// Every set-aside is told, with why: the report names the cause the message bar gives.
TEST(SodiumEncryptedStore, EverySetAsideIsReportedWithItsCause) {
    using Why = StorageReport::SetAside;
    struct Case {
        const char* name;
        bool keyFile;  // sealed with a key file (else with the keyring's key)
        std::function<void(const QString& dir, FakeKeyring&)> damage;
        // The cause the report has to name after the store is opened again.
        Why told;
    };
    // ASSERT inside a lambda returns from the lambda only: a failed open marks the test as failed,
    // but the case goes on.
    const auto writeKeyFile = [](const QString& dir, const QByteArray& text) {
        QFile f(dir + "/encrypted_store.key");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // otherKey is expected for a wrong key file and for a wrong entry, so it tells that a good key
    // did not fit, not where it came from. keyFileGone is expected even when the keyring answers
    // without an entry, so the store has to tell a file sealed with a key file from one sealed
    // with the keyring's key.
    const Case cases[] = {
        {"the key file of another install", true,
         [&](const QString& dir, FakeKeyring&) { writeKeyFile(dir, QByteArray(32, 'o').toBase64()); }, Why::otherKey},
        {"a damaged key file", true, [&](const QString& dir, FakeKeyring&) { writeKeyFile(dir, "garbage"); },
         Why::damagedKeyFile},
        {"the key file deleted, no keyring service", true,
         [](const QString& dir, FakeKeyring& k) {
             QFile::remove(dir + "/encrypted_store.key");
             k.state = FakeKeyring::State::noService;
         },
         Why::keyFileGone},
        {"the key file deleted, the keyring answers", true,
         [](const QString& dir, FakeKeyring&) { QFile::remove(dir + "/encrypted_store.key"); }, Why::keyFileGone},
        {"the keyring's entry deleted", false, [](const QString&, FakeKeyring& k) { k.entry.reset(); },
         Why::keyringEntryGone},
        {"another key in the keyring's entry", false,
         [](const QString&, FakeKeyring& k) { k.entry = QByteArray(32, 'k').toBase64(); }, Why::otherKey},
        {"not a list file", false,
         [](const QString& dir, FakeKeyring&) {
             QFile f(dir + "/encrypted_store.dat");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // A zip archive begins with these four bytes, so the file is turned away although the
             // keyring still holds the right key.
             f.write("PK\x03\x04 some other file");
         },
         Why::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto keyring = std::make_shared<FakeKeyring>();
        // The state during the first write decides where the key goes: with no service it lands in
        // a key file, otherwise in the keyring.
        keyring->state = c.keyFile ? FakeKeyring::State::noService : FakeKeyring::State::answers;
        SodiumEncryptedStore(keyringOptions(dir.path(), keyring)).write("list", "[1]");
        // This has to come before the damage, because one case sets noService itself and a later
        // reset would undo it.
        keyring->state = FakeKeyring::State::answers;
        c.damage(dir.path(), *keyring);
        // The report is shared by the whole process. Without this, a cause left by the case before
        // could pass for the result of this one.
        storageReport().reset();
        SodiumEncryptedStore store(keyringOptions(dir.path(), keyring));
        EXPECT_EQ(store.read("list"), std::nullopt);
        EXPECT_FALSE(store.setAsidePath().isEmpty());
        EXPECT_EQ(storageReport().setAsideBecause(), std::optional<Why>(c.told));
        EXPECT_EQ(storageReport().trouble(), StorageReport::Trouble::listSetAside);
    }
    // Leaves no trouble behind for tests that run later in the same process.
    storageReport().reset();
}

// A file that may not be read now (no permission: a list left by a run under sudo; a folder in its place) is never
// set aside nor written over: reads and writes fail as "not read yet", the report names the file, and once it
// reads again the same store opens it.
TEST(SodiumEncryptedStore, AFileThatCannotBeReadNowIsLeftAndReadAgain) {
    struct Case {
        const char* name;
        const char* file;
        // The errno value the simulated read fails with: EACCES has to be told as noPermission and
        // EIO as ioError.
        int error;
        StorageReport::ReadFailure told;
    };
    const Case cases[] = {
        {"list refused", "encrypted_store.dat", EACCES, StorageReport::ReadFailure::noPermission},
        {"key file refused", "encrypted_store.key", EACCES, StorageReport::ReadFailure::noPermission},
        {"key file read fails", "encrypted_store.key", EIO, StorageReport::ReadFailure::ioError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        SodiumEncryptedStore(fileKeyOptions(dir.path())).write("list", "[1]");
        // Both files are remembered so that the checks below can show that neither the failed read
        // nor the refused write changed them.
        const QByteArray sealed = fileBytes(dir.path() + "/encrypted_store.dat");
        const QByteArray key = fileBytes(dir.path() + "/encrypted_store.key");
        storageReport().reset();
        // The failure has to last over the read and the write below, until the call with 0 ends
        // it. The last argument names the one file that fails.
        AtomicFile::failReadsForTests(-1, c.error, QStringLiteral("/") + c.file);
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_THROW(store.read("list"), EncryptedStoreReadFailed);
        // Going ahead would put [2] over a list that was not read, so the write has to fail for
        // the same reason as the read.
        EXPECT_THROW(store.write("list", "[2]"), EncryptedStoreReadFailed);
        EXPECT_EQ(storageReport().trouble(StorageReport::File::deviceList), StorageReport::Trouble::readFailed);
        EXPECT_EQ(storageReport().readFailure(StorageReport::File::deviceList), c.told);
        EXPECT_EQ(storageReport().readFailedPath(StorageReport::File::deviceList), dir.path() + "/" + c.file);
        // Ended before the last read, which uses the same instance to show that an earlier failure
        // is not remembered.
        AtomicFile::failReadsForTests(0);
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
        EXPECT_EQ(fileBytes(dir.path() + "/encrypted_store.dat"), sealed);
        EXPECT_EQ(fileBytes(dir.path() + "/encrypted_store.key"), key);
        EXPECT_EQ(store.read("list"), QString("[1]")) << "read again once it can be";
    }
    {
        SCOPED_TRACE("a folder where the list should be");
        QTemporaryDir dir;
        // A folder under the data file's name gives a real failure with no simulated error. The
        // store has to leave it in place instead of renaming it as it does a damaged file.
        ASSERT_TRUE(QDir(dir.path()).mkdir("encrypted_store.dat"));
        storageReport().reset();
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_THROW(store.read("list"), EncryptedStoreReadFailed);
        EXPECT_EQ(storageReport().readFailure(StorageReport::File::deviceList), StorageReport::ReadFailure::isFolder);
        EXPECT_TRUE(QFileInfo(dir.path() + "/encrypted_store.dat").isDir());
    }
    storageReport().reset();
}

// The list of today's format (no record of its key) reads as before: with a key file beside it, with that key;
// without one, with the keyring's; and without either while no keyring service answers, it waits untouched.
TEST(SodiumEncryptedStore, AListWithoutAKeyRecordReadsAsBefore) {
    // Seals a file by hand in the layout without a key record: header, nonce, then the encrypted
    // JSON with its tag. The store itself is not used, so the test does not depend on what it
    // writes now.
    const auto sealFormat1 = [](const QString& path, const std::array<unsigned char, 32>& key, const QByteArray& json) {
        // sodium_init gives 0 the first time and 1 when the library is already set up, so only a
        // negative result is a failure. It has to run before the random bytes are drawn.
        ASSERT_GE(sodium_init(), 0);
        const unsigned char header[] = {'C', 'V', 'E', 'S', 1};
        // For the 20 bytes of JSON used below, this is 5 for the header, 24 for the nonce, 20 for
        // the text and 16 for the tag, 65 in all.
        QByteArray out(int(sizeof header + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + json.size() +
                           crypto_aead_xchacha20poly1305_ietf_ABYTES), Qt::Uninitialized);
        auto* bytes = reinterpret_cast<unsigned char*>(out.data());
        std::memcpy(bytes, header, sizeof header);
        // A nonce must not be used twice with one key, so it is drawn at random. It is stored in
        // the clear before the sealed text because decryption needs it.
        randombytes_buf(bytes + sizeof header, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
        unsigned long long sealed = 0;
        // The header goes in as additional data: it stays readable, yet a change to it makes
        // decryption fail. The nonce is read from the output buffer, where it was just placed, so
        // the two steps cannot be swapped.
        crypto_aead_xchacha20poly1305_ietf_encrypt(bytes + sizeof header + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
                                                   &sealed, reinterpret_cast<const unsigned char*>(json.constData()),
                                                   json.size(), header, sizeof header, nullptr, bytes + sizeof header,
                                                   key.data());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out);
    };
    std::array<unsigned char, 32> key{};
    // Gives 32 different fixed bytes: 1, 8, 15 and so on up to 31 * 7 + 1 = 218, which still fits
    // in a byte.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    // The same base64 text serves as the content of the key file and as the keyring's entry.
    const QByteArray encoded = QByteArray(reinterpret_cast<const char*>(key.data()), 32).toBase64();
    for (const bool keyFile : {true, false}) {
        SCOPED_TRACE(keyFile ? "with a key file" : "with the keyring's key");
        QTemporaryDir dir;
        // The sealed text is one JSON object with entry names as its keys. The value is a string
        // that holds JSON itself, so its quotes are escaped once for JSON and again for C++.
        sealFormat1(dir.path() + "/encrypted_store.dat", key, "{\"list\":\"[\\\"OLD\\\"]\"}");
        auto keyring = std::make_shared<FakeKeyring>();
        if (keyFile) {
            QFile f(dir.path() + "/encrypted_store.key");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(encoded);
        } else {
            keyring->state = FakeKeyring::State::noService;
            // This instance meets the old list with neither source of the key at hand. It has to
            // fail without leaving a trace, or the next instance would not find the list as it
            // was.
            SodiumEncryptedStore waiting(keyringOptions(dir.path(), keyring));
            EXPECT_THROW(waiting.read("list"), EncryptedStoreKeyUnavailable);
            EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(waiting.keyFilePath()));
            keyring->state = FakeKeyring::State::answers;
            keyring->entry = encoded;
        }
        SodiumEncryptedStore store(keyringOptions(dir.path(), keyring));
        EXPECT_EQ(store.read("list"), QString("[\"OLD\"]"));
        store.write("list", "[\"OLD\",\"NEW\"]");
        // Another instance reads what was written over the old file, so the key that opened the
        // old list has to be the one still in place.
        EXPECT_EQ(SodiumEncryptedStore(keyringOptions(dir.path(), keyring)).read("list"), QString("[\"OLD\",\"NEW\"]"));
        EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
    }
}

// The in-memory variant has two switches that make calls fail on request. EXPECT_THROW also
// accepts types derived from CorvaneError, so the exact type is left open.
TEST(InMemoryEncryptedStore, StoresAndFailsOnRequest) {
    InMemoryEncryptedStore store;
    store.write("list", "[]");
    EXPECT_EQ(store.read("list"), QString("[]"));
    store.failReads = true;
    EXPECT_THROW(store.read("list"), CorvaneError);
    store.failWrites = true;
    EXPECT_THROW(store.write("list", "x"), CorvaneError);
    // Only reads are switched back on. They give [] again, which shows that the refused write of x
    // left the stored value alone.
    store.failReads = false;
    EXPECT_EQ(store.read("list"), QString("[]"));
}
