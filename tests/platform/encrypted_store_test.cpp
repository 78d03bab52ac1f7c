#include "platform/encrypted_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>

#include "platform/corvane_error.h"

namespace {
SodiumEncryptedStore::Options fileKeyOptions(const QString& dir) {
    SodiumEncryptedStore::Options o;
    o.folder = dir;
    o.useKeyring = false;
    return o;
}

QStringList asideFiles(const QString& dir) {
    return QDir(dir).entryList({"*.unreadable-*"}, QDir::Files);
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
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
        store.write("other", QString::fromUtf8("日本語"));
        store.write("list", secret + " ");  // replaces
        EXPECT_EQ(store.read("list"), secret + " ");
        EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
    }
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
    EXPECT_FALSE(raw.contains("ABC-123"));
    EXPECT_FALSE(raw.contains("list"));
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}

TEST(SodiumEncryptedStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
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
            QFile f(dir.path() + "/encrypted_store.dat");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        EXPECT_FALSE(store.read("list"));
        const QStringList aside = asideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(QDir(dir.path()).filePath(aside.first()), store.setAsidePath());
        QFile kept(store.setAsidePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);  // the damaged bytes are kept as they were

        // The store works on: a new write is readable by the next instance.
        store.write("list", "[]");
        EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(dir.path())).read("list"), QString("[]"));
        EXPECT_EQ(asideFiles(dir.path()).size(), 1);
    }
}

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
        QFile key(dir.path() + "/encrypted_store.key");
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("not a key");
    }
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    store.write("list", "[]");
    EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
    ASSERT_EQ(asideFiles(dir.path()).size(), 1);
    // Kept aside as privately as the key it was: owner read and write only.
    EXPECT_EQ(QFileInfo(dir.path() + "/" + asideFiles(dir.path()).first()).permissions() & kAllBits, kOwnerOnly);
    EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(dir.path())).read("list"), QString("[]"));
}

TEST(SodiumEncryptedStore, DeleteAllRemovesEveryKeyForThisAndLaterInstances) {
    QTemporaryDir dir;
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    store.write("list", "[]");
    store.write("other", "x");
    store.deleteAll();
    EXPECT_FALSE(store.read("list"));
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    SodiumEncryptedStore next(fileKeyOptions(dir.path()));
    EXPECT_FALSE(next.read("list"));
    EXPECT_FALSE(next.read("other"));
    EXPECT_TRUE(asideFiles(dir.path()).isEmpty());
}

TEST(SodiumEncryptedStore, FailedWriteThrowsAndKeepsTheFormerValue) {
    QTemporaryDir dir;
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
    EXPECT_EQ(store.read("list"), QString("[1]"));
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir(dir.path()).rename("store.moved", "store"));
    EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(folder)).read("list"), QString("[1]"));
}

// Runs against the session keyring of the test environment (gnome-keyring in a private D-Bus session).
TEST(SodiumEncryptedStore, KeyIsKeptInTheSystemKeyringWhenOneAnswers) {
    QTemporaryDir dir;
    SodiumEncryptedStore::Options o;
    o.folder = dir.path();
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
        auto* job = new QKeychain::WritePasswordJob(o.keyringService);
        job->setKey(o.keyringEntry);
        job->setTextData("not a key");
        QEventLoop loop;
        QKeychain::Error error = QKeychain::OtherError;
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
        EXPECT_EQ(store.keySource(), SodiumEncryptedStore::KeySource::keyFile);
        EXPECT_FALSE(store.keyringError().isEmpty());
    }
    ASSERT_TRUE(QFileInfo::exists(dir.path() + "/encrypted_store.key"));
    EXPECT_EQ(QFile::permissions(dir.path() + "/encrypted_store.key") & kAllBits, kOwnerOnly);
    SodiumEncryptedStore again(o);
    EXPECT_EQ(again.read("list"), QString("[]"));
    EXPECT_EQ(again.keySource(), SodiumEncryptedStore::KeySource::keyFile);
}

TEST(InMemoryEncryptedStore, StoresAndFailsOnRequest) {
    InMemoryEncryptedStore store;
    store.write("list", "[]");
    EXPECT_EQ(store.read("list"), QString("[]"));
    store.failReads = true;
    EXPECT_THROW(store.read("list"), CorvaneError);
    store.failWrites = true;
    EXPECT_THROW(store.write("list", "x"), CorvaneError);
    store.failReads = false;
    EXPECT_EQ(store.read("list"), QString("[]"));
}
