// The reset latch: once engaged, the stores refuse everything but their own clearing, and clearing the
// encrypted store leaves nothing of it behind (set-aside copies, key file).
#include "platform/reset_latch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"

namespace {
struct LatchReleased {
    ~LatchReleased() { releaseResetLatchForTesting(); }
};

SodiumEncryptedStore::Options fileKeyOptions(const QString& dir) {
    SodiumEncryptedStore::Options o;
    o.folder = dir;
    o.useKeyring = false;
    return o;
}
}  // namespace

TEST(ResetLatch, PreferencesRefuseWritesAndRemovalsButClearAndSyncStillWork) {
    LatchReleased release;
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    InMemoryPreferencesStore memory;
    QSettingsPreferencesStore file(path);
    for (PreferencesStore* store : std::initializer_list<PreferencesStore*>{&memory, &file}) {
        store->setString("language", "ja");
        store->setInt("windowWidth", 800);
    }
    engageResetLatch();
    for (PreferencesStore* store : std::initializer_list<PreferencesStore*>{&memory, &file}) {
        store->setString("language", "en");
        store->setBool("privacyPolicyAgreement", true);
        store->setDouble("x", 1.5);
        store->remove("windowWidth");
        EXPECT_EQ(store->getString("language"), QString("ja"));
        EXPECT_FALSE(store->contains("privacyPolicyAgreement"));
        EXPECT_FALSE(store->contains("x"));
        EXPECT_EQ(store->getInt("windowWidth"), 800);
        store->clear();
        store->setInt("windowWidth", 1024);  // the window size at the end of the run
        store->sync();
        EXPECT_FALSE(store->contains("language"));
        EXPECT_FALSE(store->contains("windowWidth"));
    }
    clock->runPending();
    EXPECT_TRUE(QSettingsPreferencesStore(path).getString("language") == std::nullopt);
    EXPECT_FALSE(QSettingsPreferencesStore(path).contains("windowWidth"));
}

TEST(ResetLatch, EncryptedStoreWritesNothingOnceEngaged) {
    LatchReleased release;
    QTemporaryDir dir;
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    InMemoryEncryptedStore memory;
    store.write("list", "[1]");
    memory.write("list", "[1]");
    engageResetLatch();
    store.deleteAll();
    memory.deleteAll();
    store.write("list", "[2]");  // a registry save that was still due
    memory.write("list", "[2]");
    EXPECT_FALSE(store.read("list"));
    EXPECT_FALSE(QFile::exists(store.filePath()));
    EXPECT_TRUE(memory.values.isEmpty());
}

TEST(SodiumEncryptedStore, DeleteAllRemovesTheSetAsideCopiesAndTheKeyFile) {
    QTemporaryDir dir;
    {
        SodiumEncryptedStore store(fileKeyOptions(dir.path()));
        store.write("list", "[1]");
    }
    // An unreadable data file and a damaged key file, both set aside by the next instance.
    {
        QFile f(dir.filePath("encrypted_store.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage");
        QFile k(dir.filePath("encrypted_store.key"));
        ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
        k.write("not a key");
    }
    SodiumEncryptedStore store(fileKeyOptions(dir.path()));
    store.write("list", "[2]");
    ASSERT_EQ(QDir(dir.path()).entryList({"*.unreadable-*"}, QDir::Files).size(), 2);
    QFile unrelated(dir.filePath("other.txt"));
    ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();

    store.deleteAll();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"other.txt"});
    // The store still works afterwards, with a new key.
    store.write("list", "[3]");
    EXPECT_EQ(SodiumEncryptedStore(fileKeyOptions(dir.path())).read("list"), QString("[3]"));
}
