#include "model/repositories/corvane_list_manager.h"

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "platform/corvane_error.h"
#include "platform/encrypted_store.h"
#include "platform/reset_latch.h"
#include "platform/scheduler.h"
#include "platform/storage_report.h"
#include "support/fake_keyring.h"

namespace {
CorvaneModelPtr record(const QString& uuid, const QString& name = {}, double volume = 0) {
    auto m = std::make_shared<CorvaneModel>();
    m->uuid = uuid;
    m->name = name;
    m->volume = volume;
    return m;
}

std::vector<QString> uuids(const std::vector<CorvaneModelPtr>& list) {
    std::vector<QString> out;
    for (const auto& m : list) out.push_back(m->uuid);
    return out;
}

class CorvaneListManagerTest : public ::testing::Test {
protected:
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
};
}  // namespace

TEST_F(CorvaneListManagerTest, LooksUpUuidsWithoutRegardToCase) {
    registry.registerModel(record("abc", "first"));
    registry.registerModel(record("Dev-2", "second"));
    const std::pair<const char*, const char*> found[] = {
        {"abc", "first"}, {"ABC", "first"}, {"aBc", "first"}, {"DEV-2", "second"}, {"dev-2", "second"}};
    for (auto [uuid, name] : found) {
        EXPECT_TRUE(registry.has(uuid)) << uuid;
        EXPECT_EQ(registry.get(uuid)->name, QString(name)) << uuid;
    }
    for (const char* uuid : {"abd", "abc ", "dev2"}) {
        EXPECT_FALSE(registry.has(uuid)) << uuid;
        try {
            registry.get(uuid);
            ADD_FAILURE() << "no error for " << uuid;
        } catch (const CorvaneStateError& e) {
            EXPECT_STREQ(e.what(), "No element");
        }
    }
}

TEST_F(CorvaneListManagerTest, EmptyUuidMeansTheSelectedDeviceForGetOnly) {
    // Empty registry: nothing is there, whatever the uuid.
    for (const char* uuid : {"", "abc"}) EXPECT_FALSE(registry.has(uuid)) << uuid;
    EXPECT_THROW(registry.get(""), CorvaneRangeError);
    EXPECT_THROW(registry.get("abc"), CorvaneStateError);

    registry.registerModel(record("A", "a"));
    registry.registerModel(record("B", "b"));
    EXPECT_FALSE(registry.has(""));  // only a record with an empty uuid would match
    const std::pair<int, const char*> selected[] = {{0, "A"}, {1, "B"}};
    for (auto [index, uuid] : selected) {
        registry.selectedIndex = index;
        EXPECT_EQ(registry.get("")->uuid, QString(uuid));
    }
    for (int index : {2, -1, 1000}) {
        registry.selectedIndex = index;
        EXPECT_THROW(registry.get(""), CorvaneRangeError) << index;
    }

    registry.registerModel(record("", "nameless"));
    EXPECT_TRUE(registry.has(""));
}

TEST_F(CorvaneListManagerTest, RegisterAppendsReplacesOrRenames) {
    registry.registerModel(record("A", "Desk", 3));
    registry.registerModel(record("B", "Sofa", 5));

    // Unknown uuids are appended whatever replace says.
    registry.registerModel(record("C", "c"), false);
    registry.registerModel(record("D", "d"), true);
    EXPECT_EQ(uuids(registry.list()), (std::vector<QString>{"A", "B", "C", "D"}));

    // Known uuid without replace: only the name is taken, at the same place.
    const CorvaneModelPtr before = registry.get("A");
    registry.registerModel(record("a", "Renamed", 16));
    const CorvaneModelPtr renamed = registry.get("A");
    EXPECT_EQ(renamed->name, QString("Renamed"));
    EXPECT_EQ(renamed->uuid, QString("A"));
    EXPECT_EQ(renamed->volume, 3);
    EXPECT_EQ(before->name, QString("Desk"));  // the old record was copied, not changed

    // Known uuid with replace: the given record takes the stored one's place.
    const CorvaneModelPtr replacement = record("b", "New", 9);
    registry.registerModel(replacement, true);
    EXPECT_EQ(registry.list()[1], replacement);
    EXPECT_EQ(uuids(registry.list()), (std::vector<QString>{"A", "b", "C", "D"}));

    registry.registerModel(nullptr);
    EXPECT_EQ(registry.list().size(), 4u);
}

TEST_F(CorvaneListManagerTest, RenamingTheEmptyUuidRecordLeavesTheSelectedRecordAlone) {
    registry.registerModel(record("A", "a", 7));
    registry.registerModel(record("", "old"));
    registry.selectedIndex = 0;  // the selected device is A
    registry.registerModel(record("", "new"));
    const auto list = registry.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->uuid, QString("A"));
    EXPECT_EQ(list[0]->name, QString("a"));
    EXPECT_EQ(list[1]->uuid, QString(""));
    EXPECT_EQ(list[1]->name, QString("new"));
    EXPECT_EQ(list[1]->volume, 0);
}

TEST_F(CorvaneListManagerTest, ListIsACopy) {
    registry.registerModel(record("A"));
    auto copy = registry.list();
    copy.push_back(record("B"));
    copy[0] = record("Z");
    EXPECT_EQ(uuids(registry.list()), (std::vector<QString>{"A"}));
}

TEST_F(CorvaneListManagerTest, SaveThenLoadGivesTheRecordsBackDisconnected) {
    auto connected = std::make_shared<CorvaneModel>(*record("TX-1", "Main", 12.5));
    connected->transmitterConnectionState = QorConnectionState::ready;
    connected->neckspeakerConnected = true;
    connected->firstNeckspeakerConnected = true;
    connected->secondNeckspeakerConnected = true;
    connected->isFirstNeckspeakerMain = false;
    connected->numConnectedNeckSpeakers = 2;
    connected->underUsbBusReset = true;
    connected->model = Model::tkvrm40;
    connected->region = Region::lumenfall;
    connected->soundModeOrder = {2, 0, 1};
    connected->leftPrimaryColor = CorvaneColor::fromArgb(0xFFFF0000u);
    registry.registerModel(connected);
    registry.registerModel(record("tx-2", "Second"));
    registry.save();

    const auto stored = nlohmann::json::parse(store.values.value("list").toStdString());
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["uuid"], "TX-1");
    EXPECT_EQ(stored[0]["transmitterConnectionState"], "ready");

    CorvaneListManager next(store);
    next.selectedIndex = 1;
    next.load();
    EXPECT_EQ(next.selectedIndex, 1);
    const auto list = next.list();
    ASSERT_EQ(uuids(list), (std::vector<QString>{"TX-1", "tx-2"}));
    const CorvaneModel& first = *list[0];
    EXPECT_EQ(first.transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_FALSE(first.neckspeakerConnected);
    EXPECT_FALSE(first.firstNeckspeakerConnected);
    EXPECT_FALSE(first.secondNeckspeakerConnected);
    EXPECT_TRUE(first.isFirstNeckspeakerMain);
    EXPECT_EQ(first.numConnectedNeckSpeakers, 0);
    EXPECT_FALSE(first.underUsbBusReset);
    EXPECT_FALSE(first.corvaneDevice);
    // Stored settings come back as they were.
    EXPECT_EQ(first.name, QString("Main"));
    EXPECT_EQ(first.volume, 12.5);
    EXPECT_EQ(first.model, Model::tkvrm40);
    EXPECT_EQ(first.region, Region::lumenfall);
    EXPECT_EQ(first.soundModeOrder, (std::vector<int64_t>{2, 0, 1}));
    EXPECT_EQ(first.leftPrimaryColor.toArgb(), 0xFFFF0000u);
    EXPECT_TRUE(list[1]->isFirstNeckspeakerMain);
}

TEST_F(CorvaneListManagerTest, SaveWritesTheListAsItStoodWhenCalled) {
    registry.registerModel(record("A"));
    registry.save();
    registry.registerModel(record("B"));
    EXPECT_EQ(nlohmann::json::parse(store.values.value("list").toStdString()).size(), 1u);
    registry.save();
    EXPECT_EQ(nlohmann::json::parse(store.values.value("list").toStdString()).size(), 2u);

    store.failWrites = true;
    registry.registerModel(record("C"));
    EXPECT_NO_THROW(registry.save());
    EXPECT_EQ(registry.list().size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(store.values.value("list").toStdString()).size(), 2u);
}

TEST_F(CorvaneListManagerTest, UnreadableStoredListLeavesItEmptyAndIsKeptAsideOnTheNextSave) {
    const std::pair<const char*, const char*> cases[] = {
        {"not JSON", "[{\"uuid\":"},
        {"object, not array", "{\"uuid\":\"A\"}"},
        {"element of the wrong type", "[{\"uuid\":\"A\"},{\"uuid\":5}]"},
        {"element not an object", "[{\"uuid\":\"A\"},7]"},
        {"enum name of another case", "[{\"uuid\":\"A\",\"region\":\"Lumenfall\"}]"},
    };
    for (auto [name, text] : cases) {
        SCOPED_TRACE(name);
        InMemoryEncryptedStore s;
        s.values.insert("list", text);
        CorvaneListManager r(s);
        r.registerModel(record("stale"));
        storageReport().reset();
        r.load();
        EXPECT_TRUE(r.list().empty());
        EXPECT_EQ(s.values.value("list"), QString(text));  // nothing rewritten by the load
        EXPECT_EQ(storageReport().setAsideBecause(), std::optional(StorageReport::SetAside::damaged)) << "told";

        r.registerModel(record("NEW"));
        r.save();
        EXPECT_EQ(s.values.value("list.unreadable"), QString(text));
        EXPECT_EQ(nlohmann::json::parse(s.values.value("list").toStdString())[0]["uuid"], "NEW");

        // Kept once: later saves leave the kept text as it is.
        s.values.insert("list.unreadable", text);
        r.save();
        EXPECT_EQ(s.values.size(), 2);
    }
    storageReport().reset();
}

TEST_F(CorvaneListManagerTest, NothingStoredIsNotKeptAside) {
    for (const char* text : {"", "[]"}) {
        InMemoryEncryptedStore s;
        if (*text) s.values.insert("list", text);
        CorvaneListManager r(s);
        r.load();
        EXPECT_TRUE(r.list().empty());
        r.save();
        EXPECT_FALSE(s.values.contains("list.unreadable")) << text;
        EXPECT_EQ(s.values.value("list"), QString("[]"));
    }
}

TEST_F(CorvaneListManagerTest, AnEarlierKeptListIsNotOverwritten) {
    store.values.insert("list.unreadable", "older damage");
    store.values.insert("list", "newer damage");
    registry.load();
    registry.save();
    EXPECT_EQ(store.values.value("list.unreadable"), QString("older damage"));
    int kept = 0;
    for (auto it = store.values.begin(); it != store.values.end(); ++it)
        if (it.key().startsWith("list.unreadable-") && it.value() == "newer damage") ++kept;
    EXPECT_EQ(kept, 1);
}

TEST_F(CorvaneListManagerTest, StoreThatCannotBeReadIsNeverOverwrittenBlindly) {
    store.values.insert("list", "[{\"uuid\":\"KNOWN\"}]");
    store.failReads = true;
    registry.load();
    EXPECT_TRUE(registry.list().empty());

    registry.registerModel(record("NEW"));
    registry.save();  // the stored list still cannot be read: it is not replaced
    EXPECT_EQ(store.values.value("list"), QString("[{\"uuid\":\"KNOWN\"}]"));

    store.failReads = false;
    registry.save();  // now it is kept aside first
    EXPECT_EQ(store.values.value("list.unreadable"), QString("[{\"uuid\":\"KNOWN\"}]"));
    EXPECT_EQ(nlohmann::json::parse(store.values.value("list").toStdString())[0]["uuid"], "NEW");
}

// A stored list whose key is not at hand at load is neither replaced nor set aside: every save asks for it again
// and writes nothing until it has been read; then its records this run did not meet are appended (this run's
// records keep their places and their newer values) and nothing is kept as unreadable.
TEST_F(CorvaneListManagerTest, AStoredListWhoseKeyComesLateIsTakenInBeforeTheFirstWrite) {
    ScopedFakeScheduler clock;
    const QString stored = "[{\"uuid\":\"KNOWN-1\",\"name\":\"one\",\"volume\":3},{\"uuid\":\"KNOWN-2\",\"name\":\"two\"}]";
    store.values.insert("list", stored);
    store.keyUnavailable = true;
    registry.load();
    EXPECT_TRUE(registry.list().empty());

    registry.registerModel(record("NEW"));
    registry.registerModel(record("known-1", "one", 9));  // met again in this run, with a newer value
    registry.save();
    clock->advance(CorvaneListManager::saveDelay);
    registry.flushPendingSave();
    EXPECT_EQ(store.writeCount, 0);

    store.keyUnavailable = false;
    registry.registerModel(record("NEW", "renamed"));
    clock->advance(CorvaneListManager::saveDelay);
    EXPECT_EQ(store.writeCount, 1);
    EXPECT_EQ(uuids(registry.list()), (std::vector<QString>{"NEW", "known-1", "KNOWN-2"}));
    EXPECT_EQ(registry.get("KNOWN-1")->volume, 9);
    EXPECT_FALSE(store.values.contains("list.unreadable"));
    CorvaneListManager next(store);
    next.load();
    EXPECT_EQ(uuids(next.list()), (std::vector<QString>{"NEW", "known-1", "KNOWN-2"}));
    EXPECT_EQ(next.get("NEW")->name, QString("renamed"));
}

TEST_F(CorvaneListManagerTest, ClearEmptiesTheStoredCopyButNotTheMemory) {
    registry.registerModel(record("A"));
    registry.save();
    store.values.insert("list.unreadable", "x");
    registry.clear();
    EXPECT_TRUE(store.values.isEmpty());
    EXPECT_EQ(registry.list().size(), 1u);

    CorvaneListManager next(store);
    next.load();
    EXPECT_TRUE(next.list().empty());
}

TEST_F(CorvaneListManagerTest, NativePairingEndsWithoutChanges) {
    registry.registerModel(record("A"));
    EXPECT_NO_THROW(registry.registerFromNativePairingInfAndConnect());
    EXPECT_EQ(registry.list().size(), 1u);
    EXPECT_EQ(store.writeCount, 0);
}

// The whole path to disk: the list written by one run is read back by the next through the encrypted file.
TEST(CorvaneListManagerOnDisk, NextRunReadsTheSavedListFromTheEncryptedFile) {
    QTemporaryDir dir;
    SodiumEncryptedStore::Options options;
    options.folder = dir.path();
    options.useKeyring = false;
    {
        SodiumEncryptedStore store(options);
        CorvaneListManager registry(store);
        registry.load();
        auto first = std::make_shared<CorvaneModel>(*record("USB-1", "Desk", 4));
        first->transmitterConnectionState = QorConnectionState::ready;
        registry.registerModel(first);
        registry.registerModel(record("USB-2", QString::fromUtf8("リビング")));
        registry.save();
    }
    SodiumEncryptedStore store(options);
    CorvaneListManager registry(store);
    registry.load();
    ASSERT_EQ(uuids(registry.list()), (std::vector<QString>{"USB-1", "USB-2"}));
    EXPECT_EQ(registry.get("usb-1")->volume, 4);
    EXPECT_EQ(registry.get("usb-1")->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_EQ(registry.get("USB-2")->name, QString::fromUtf8("リビング"));

    registry.clear();
    CorvaneListManager afterReset(store);
    afterReset.load();
    EXPECT_TRUE(afterReset.list().empty());
}

// Three runs on the encrypted file, the first and last with the keyring, the second without one that gives the
// key (no session bus, no keyring service on it, or a prompt nobody answers): the second run's device stays in memory, nothing is set aside and
// no key file is made, and the third run reads the list. A keyring that answers later in the second run gets
// that run's devices written next to the stored ones, by the clean exit also when nothing changed after the
// refused save.
TEST(CorvaneListManagerOnDisk, ARunWithoutTheKeyringLosesNothing) {
    struct Case {
        const char* name;
        FakeKeyring::State run2;
        bool backDuringRun2;
        std::vector<QString> run3;
        bool changeAfterBack = true;
    };
    const Case cases[] = {
        {"no session bus", FakeKeyring::State::unreachable, false, {"TK-VRM20"}},
        {"no keyring service on the bus", FakeKeyring::State::noService, false, {"TK-VRM20"}},
        {"a keyring service starts late in run 2", FakeKeyring::State::noService, true, {"TK-VRM40", "TK-VRM20"}},
        {"unlock prompt not answered", FakeKeyring::State::silent, false, {"TK-VRM20"}},
        {"keyring answers late in run 2", FakeKeyring::State::silent, true, {"TK-VRM40", "TK-VRM20"}},
        {"keyring answers late in run 2, no change after", FakeKeyring::State::silent, true, {"TK-VRM40", "TK-VRM20"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFakeScheduler clock;
        QTemporaryDir dir;
        auto keyring = std::make_shared<FakeKeyring>();
        SodiumEncryptedStore::Options options;
        options.folder = dir.path();
        options.keyring = keyring;
        {
            SodiumEncryptedStore store(options);
            CorvaneListManager run1(store);
            run1.load();
            run1.registerModel(record("TK-VRM20", "Desk", 4));
            run1.flushPendingSave();
        }
        keyring->state = c.run2;
        {
            SodiumEncryptedStore store(options);
            CorvaneListManager run2(store);
            run2.load();
            EXPECT_TRUE(run2.list().empty());
            run2.registerModel(record("TK-VRM40", "Kitchen"));
            clock->advance(CorvaneListManager::saveDelay);
            if (c.backDuringRun2) keyring->state = FakeKeyring::State::answers;
            if (c.changeAfterBack) run2.registerModel(record("TK-VRM40", "Kitchen", 2), true);
            run2.flushPendingSave();  // the clean exit
        }
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.unreadable-*"}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/encrypted_store.key"));
        keyring->state = FakeKeyring::State::answers;
        SodiumEncryptedStore store(options);
        CorvaneListManager run3(store);
        run3.load();
        EXPECT_EQ(uuids(run3.list()), c.run3);
        EXPECT_EQ(run3.get("TK-VRM20")->volume, 4);
    }
}

// A keyring that answers and holds no key for the stored list: the old list is kept aside on disk, this run
// starts a new list and saves it, and the next run reads it (a keyring that does not answer keeps waiting, above).
TEST(CorvaneListManagerOnDisk, AKeyringThatLostTheKeyStartsANewListThatIsSaved) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    auto keyring = std::make_shared<FakeKeyring>();
    SodiumEncryptedStore::Options options;
    options.folder = dir.path();
    options.keyring = keyring;
    {
        SodiumEncryptedStore store(options);
        CorvaneListManager run1(store);
        run1.load();
        run1.registerModel(record("TK-VRM20", "Desk"));
        run1.flushPendingSave();
    }
    keyring->entry.reset();  // the keyring was reset
    {
        SodiumEncryptedStore store(options);
        CorvaneListManager run2(store);
        run2.load();
        EXPECT_TRUE(run2.list().empty());
        run2.registerModel(record("TK-VRM40", "Kitchen"));
        clock->advance(CorvaneListManager::saveDelay);
        EXPECT_FALSE(run2.savePending());
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"encrypted_store.dat.unreadable-*"}, QDir::Files).size(), 1);
    SodiumEncryptedStore store(options);
    CorvaneListManager run3(store);
    run3.load();
    EXPECT_EQ(uuids(run3.list()), std::vector<QString>{"TK-VRM40"});
}

// Two copies running at once (no single-instance lock could be had anywhere): each takes in what the other saved
// before it writes, so a save of one never drops the other's devices.
TEST(CorvaneListManagerOnDisk, TwoCopiesWithoutALockKeepEachOthersDevices) {
    ScopedFakeScheduler clock;
    QTemporaryDir dir;
    SodiumEncryptedStore::Options options;
    options.folder = dir.path();
    options.useKeyring = false;
    {
        SodiumEncryptedStore store(options);
        CorvaneListManager earlier(store);
        earlier.load();
        earlier.registerModel(record("SN-OLD", "Known"));
        earlier.flushPendingSave();
    }
    SodiumEncryptedStore storeA(options);
    SodiumEncryptedStore storeB(options);
    CorvaneListManager a(storeA);
    CorvaneListManager b(storeB);
    a.setSharedWithOtherCopies(true);
    b.setSharedWithOtherCopies(true);
    a.load();
    b.load();
    a.registerModel(record("SN-A", "A"));
    a.flushPendingSave();
    b.registerModel(record("SN-B", "B"));
    b.flushPendingSave();
    a.registerModel(record("SN-A", "A", 7), true);  // a change on A after B saved
    a.flushPendingSave();

    SodiumEncryptedStore next(options);
    CorvaneListManager run(next);
    run.load();
    EXPECT_EQ(uuids(run.list()), (std::vector<QString>{"SN-OLD", "SN-A", "SN-B"}));
    EXPECT_EQ(run.get("SN-A")->volume, 7);
}

// The stored list follows every change a restart must see: one write per burst, saveDelay after the last change
// (at most saveDelayMax after the first), none when the stored text would not change, none during a reset.
TEST(CorvaneListManagerSaveRule, ChangesAreWrittenOnceShortlyAfterTheLastOfABurst) {
    using Change = std::function<void(CorvaneListManager&)>;
    // Record "A" as a loaded record stands (run-time state reset), so only the cases' changes differ.
    static const auto a = [](const QString& name, double volume = 0) {
        auto m = std::make_shared<CorvaneModel>(*record("A", name, volume));
        m->isFirstNeckspeakerMain = true;
        return CorvaneModelPtr(m);
    };
    struct Case {
        const char* what;
        Change change;
        bool written;
    } cases[] = {
        {"a device becomes known", [](CorvaneListManager& r) { r.registerModel(record("NEW", "new")); }, true},
        {"a record is renamed", [](CorvaneListManager& r) { r.registerModel(a("renamed")); }, true},
        {"a stored value changes", [](CorvaneListManager& r) { r.registerModel(a("a", 7), true); }, true},
        {"the same record again", [](CorvaneListManager& r) { r.registerModel(a("a"), true); }, false},
        {"a save is only asked for", [](CorvaneListManager& r) { r.requestSave(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeScheduler clock;
        InMemoryEncryptedStore store;
        {
            CorvaneListManager first(store);
            first.registerModel(a("a"));
            first.save();
        }
        const QString before = store.values.value("list");
        CorvaneListManager registry(store);
        registry.load();
        const int writes = store.writeCount;
        c.change(registry);
        clock->advance(CorvaneListManager::saveDelay - Millis(1));
        EXPECT_EQ(store.writeCount, writes) << "not before the delay";
        clock->advance(Millis(1));
        EXPECT_EQ(store.writeCount, writes + (c.written ? 1 : 0));
        EXPECT_EQ(store.values.value("list") != before, c.written);
        EXPECT_FALSE(registry.savePending());
        clock->advance(Millis(60000));
        EXPECT_EQ(store.writeCount, writes + (c.written ? 1 : 0)) << "one write per burst";
    }
}

TEST(CorvaneListManagerSaveRule, ABurstWaitsForItsEndButNoLongerThanTheMaximum) {
    ScopedFakeScheduler clock;
    InMemoryEncryptedStore store;
    CorvaneListManager registry(store);
    registry.load();
    // A change every half second: the write waits for a quiet moment, yet comes saveDelayMax after the first.
    for (int i = 0; i < 30; ++i) {
        registry.registerModel(record("A", "a", i), true);
        clock->advance(Millis(500));
        if (Millis(500 * (i + 1)) < CorvaneListManager::saveDelayMax) { EXPECT_EQ(store.writeCount, 0) << i; }
    }
    EXPECT_EQ(store.writeCount, 1) << "one write at the maximum delay";
    clock->advance(CorvaneListManager::saveDelay);
    EXPECT_EQ(store.writeCount, 2) << "and one after the burst ended";
    CorvaneListManager next(store);
    next.load();
    EXPECT_EQ(next.get("A")->volume, 29) << "the last value is stored";
}

TEST(CorvaneListManagerSaveRule, CleanExitWritesAtOnceAndAResetWritesNothing) {
    ScopedFakeScheduler clock;
    InMemoryEncryptedStore store;
    CorvaneListManager registry(store);
    registry.load();
    registry.registerModel(record("A", "a"));
    registry.flushPendingSave();
    EXPECT_EQ(store.writeCount, 1) << "the exit writes what is due";
    registry.flushPendingSave();
    clock->advance(Millis(60000));
    EXPECT_EQ(store.writeCount, 1) << "and nothing is due afterwards";

    // During a reset neither the timer nor the exit writes.
    registry.registerModel(record("B", "b"));
    engageResetLatch();
    clock->advance(Millis(60000));
    registry.registerModel(record("C", "c"));
    registry.flushPendingSave();
    registry.save();
    releaseResetLatchForTesting();
    EXPECT_EQ(store.writeCount, 1);
    EXPECT_FALSE(store.values.value("list").contains("\"B\""));
}
