// Every action the user takes that stores something (save the device list, save a setting, Init App) under every
// fault a disk, the process or the keyring can bring. Each row ends in one of two ways, asserted on the stored
// files and on the screen: the action's promise is kept on disk, or the failure is shown and the old data is
// intact. The log download has its rows beside the other download tests (tests/view_model), with the same faults.
#include <sys/stat.h>

#include <unistd.h>

#include <csignal>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "model/repositories/corvane_list_manager.h"
#include "platform/atomic_file.h"
#include "platform/clean_exit.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/reset_latch.h"
#include "platform/storage_report.h"
#include "platform/write_leftovers.h"
#include "services/device_objects.h"
#include "state/providers.h"
#include "support/fake_keyring.h"
#include "support/keyring_control.h"
#include "support/small_filesystem.h"
#include "platform/single_instance.h"
#include "view/shell/second_session_notice.h"
#include "view/about/about_app.h"
#include "view/about/init_app_dialog.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/storage_notice.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view/theme/elevated_button.h"
#include "view/util/window_service.h"

namespace {
enum class Action { saveList, saveSetting, initApp };

struct Row {
    Action action;
    Fault fault;
};

const char* actionName(Action a) {
    switch (a) {
    case Action::saveList: return "saveList";
    case Action::saveSetting: return "saveSetting";
    case Action::initApp: return "initApp";
    }
    return "?";
}

const QString kSaveFailed = QStringLiteral(
    "Your changes could not be saved. Check the free space and that the app's folders can be written; the app saves "
    "them again with the next change.");
const QString kHeld =
    QStringLiteral("The device list cannot be saved while the keyring is locked. Unlock the keyring to save it.");
const QString kHeldPrompting = QStringLiteral(
    "The device list is not saved yet: the keyring is asking for its password. Answer the keyring's prompt to save it.");
const QString kHeldFrozen = QStringLiteral(
    "The device list is not saved yet: the keyring does not answer. It is kept in the app and saved as soon as the "
    "keyring answers again.");
const QString kHeldNoService = QStringLiteral(
    "The device list is kept for a session with the keyring: its key is in the keyring, and no keyring service runs in "
    "this session. The stored list is left as it is and opens again in a session with the keyring; this run's devices "
    "are kept in the app meanwhile. \"Init App\" starts a new device list instead.");
const QString kSetAsideKeyFileGone = QStringLiteral(
    "The key file of the stored device list is gone (it was deleted), so the list cannot be opened. It was set aside "
    "and a new device list begins.");
const QString kSetAsideOtherKey = QStringLiteral(
    "The stored device list was sealed with another key (the list or key file of another user or installation), so it "
    "cannot be opened. It was set aside and a new device list begins.");
QString noPermission(const QString& path) {
    return QStringLiteral("The device list is not saved yet: the app may not read ") + path +
           QStringLiteral(" (no permission). The file is left as it is and nothing is saved over it; once it can be "
                          "read, the next save keeps its devices and this run's.");
}
const QString kSetAsideNoEntry = QStringLiteral(
    "The keyring no longer holds the key of the stored device list (its entry was deleted), so the list cannot be "
    "opened. It was set aside and a new device list begins.");
const QString kSaveFailedNoSpace = QStringLiteral(
    "Your changes could not be saved: the disk is full. Free some space; the app saves them again with the next change.");
const QString kSaveFailedSizeLimit = QStringLiteral(
    "Your changes could not be saved: the file would be larger than the file-size limit this session was started with "
    "(ulimit -f). Start the app without that limit; it saves them again with the next change.");
const QString kSettingsNoPermission = QStringLiteral(
    "The settings file cannot be read (no permission). The app runs with default settings and does not write over the "
    "file; make it readable to keep your changes.");
const QString kReadFailed = QStringLiteral(
    "A file of the app could not be read (disk error). It is left as it is, and nothing is saved over it.");
const QString kComplete =
    QStringLiteral("App initialization is complete.\nThe app will now close. Please launch the app again.");
const QString kNotComplete = QStringLiteral(
    "App initialization could not be completed.\nThe app will now close. Please launch the app again and try Init "
    "App once more.");
const QString kSettingsName = QStringLiteral("CORVANE Engine.ini");
const QString kListName = QStringLiteral("encrypted_store.dat");
const QString kKeyName = QStringLiteral("encrypted_store.key");

bool realKeyring(Fault f) {
    return f == Fault::keyringLocked || f == Fault::keyringNoEntry || f == Fault::entryDeletedMidRun ||
           f == Fault::frozenResumed;
}

// The list of the earlier run was sealed with a key file (no keyring took its key then).
bool keyFileList(Fault f) {
    return f == Fault::keyFileNoPermission || f == Fault::keyFileOfAnotherInstall || f == Fault::keyFileGoneNoKeyring;
}

CorvaneModelPtr device(const QString& uuid) {
    auto m = std::make_shared<CorvaneModel>();
    m->uuid = uuid;
    m->name = uuid + QStringLiteral("-name");
    m->model = Model::tkvrm40;
    m->soundMode = m->getSoundMode(0);
    m->customEq = CustomEq::defaults(*m);
    return m;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class UserActionFaultsTest : public ShellTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        storageReport().reset();
        releaseResetLatchForTesting();
        const Fault f = GetParam().fault;
        if (f == Fault::readOnlyFolder && !(data.canMakeReadOnly() && config.canMakeReadOnly()))
            GTEST_SKIP() << "a read-only folder needs a tmpfs mount (root) or a non-root user; neither here";
        if (realKeyring(f) && !keyring_control::available())
            GTEST_SKIP() << "no Secret Service on the session bus: run under scripts/test-env.sh";
        if (realKeyring(f)) {
            ASSERT_TRUE(keyring_control::unlock());
            options.keyring = nullptr;  // the system keyring
            options.keyringEntry = QStringLiteral("faults-%1-%2").arg(actionName(GetParam().action), faultName(f));
            keyring_control::deleteEntry(options.keyringService, options.keyringEntry);
        } else {
            options.keyring = fake;
        }
        options.folder = data.folder();
        // A stopped daemon is waited for a moment only, so the row does not hold the shared keyring long.
        if (f == Fault::frozenResumed) options.keyringTimeoutMs = 400;
        if (keyFileList(f)) fake->state = FakeKeyring::State::noService;

        // What an earlier run left: two known speakers, sealed with the keyring's key, and two settings.
        {
            SodiumEncryptedStore earlier(options);
            CorvaneListManager list(earlier);
            list.registerModel(device("A"));
            list.registerModel(device("B"));
            list.save();
            ASSERT_EQ(earlier.keySource(), keyFileList(f) ? SodiumEncryptedStore::KeySource::keyFile
                                                          : SodiumEncryptedStore::KeySource::keyring);
        }
        fake->state = FakeKeyring::State::answers;
        {
            QSettingsPreferencesStore earlier(settingsPath());
            earlier.setString("language", "en");
            earlier.setInt("windowWidth", 800);
            earlier.sync();
            ASSERT_TRUE(earlier.isSynced());
        }
        oldList = bytesOf(listPath());
        oldSettings = bytesOf(settingsPath());

        // The screen: the home route with the about page reachable, and the storage notice on it.
        configureRoutes(nav, services());
        nav.resize(1024, 768);
        nav.pushNamed("/home");
        nav.show();
        localeProvider().set("en");
        notice = new StorageNotice(storageReport(), &nav);
        // As main has it: a save held for the keyring is tried again when the keyring may answer otherwise.
        retryHeldSavesOnKeyringChanges(&nav);
        AboutApp::exiter() = [this](int code) { exits.push_back(code); };
    }

    void TearDown() override {
        keyring_control::thaw();
        AboutApp::exiter() = [](int) {};
        releaseResetLatchForTesting();
        AtomicFile::failNextForTests(AtomicFile::Step::none);
        SmallFilesystem::healReads();
        corvaneListManager() = CorvaneListManager(fallbackStore);
        setEncryptedStore(nullptr);
        BasePreferencesRepository::setSharedStore(&prefs);
        setPreferencesStore(&prefs);
        settings.reset();
        list.reset();
        storageReport().reset();
        if (realKeyring(GetParam().fault) && keyring_control::available()) {
            keyring_control::unlock();
            keyring_control::deleteEntry(options.keyringService, options.keyringEntry);
        }
        ShellTest::TearDown();
    }

    QString listPath() const { return data.filePath(kListName); }
    QString settingsPath() const { return config.filePath(kSettingsName); }

    // This run's stores, as start-up opens them; the disk fails the reads of the one named, and the reads of the
    // data file named refused are refused (no permission) until healReads().
    enum class Damaged { none, settings, list, settingsRefused };
    void start(Damaged damaged = Damaged::none, const QString& refused = {}) {
        if (damaged == Damaged::settings) SmallFilesystem::failReads();
        if (damaged == Damaged::settingsRefused) SmallFilesystem::refuseReadsOf(kSettingsName);
        settings = std::make_unique<QSettingsPreferencesStore>(settingsPath());
        if (damaged != Damaged::settingsRefused) SmallFilesystem::healReads();
        if (!refused.isEmpty()) SmallFilesystem::refuseReadsOf(refused);
        setPreferencesStore(settings.get());
        BasePreferencesRepository::setSharedStore(settings.get());
        if (damaged == Damaged::list) SmallFilesystem::failReads();
        list = std::make_unique<SodiumEncryptedStore>(options);
        setEncryptedStore(list.get());
        corvaneListManager() = CorvaneListManager(*list);
        corvaneListManager().load();
    }

    // What a next run reads from the list (nothing when it cannot be opened).
    std::optional<QStringList> storedUuids() {
        SodiumEncryptedStore next(options);
        try {
            const auto text = next.read(CorvaneListManager::listKey);
            QStringList uuids;
            if (!text) return uuids;
            for (const auto& r : nlohmann::json::parse(text->toStdString())) uuids << QString::fromStdString(r["uuid"]);
            uuids.sort();
            return uuids;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::optional<QString> storedSetting(const QString& key) const {
        if (!QFile::exists(settingsPath())) return std::nullopt;
        QSettings s(settingsPath(), QSettings::IniFormat);
        const QVariant v = s.value(key);
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    }

    QString bar() const {
        MessageBarHostWidget* host = MessageBarHostWidget::of(&nav);
        return host && host->hasBar() ? host->currentText() : QString();
    }

    QStringList leftovers(const SmallFilesystem& fs) const {
        QStringList names;
        for (const QString& n : fs.entries())
            if (n.contains(QStringLiteral(".new-")) || n.contains(QStringLiteral(".render-"))) names << n;
        return names;
    }

    // The signal as the system sends it, handled as the application handles it.
    void sigterm() {
        ::raise(SIGTERM);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The run would end here. The loops of the rows after this one must run again: the application's exec
        // clears what the signal's exit() left.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // The reset flow through its dialogs, up to the end notice; gives its text.
    QString initApp() {
        nav.pushNamed("/home/about_app");
        clock->runPending();
        auto* about = nav.currentRoute()->page()->findChild<AboutApp*>();
        if (!about) return QStringLiteral("<no about page>");
        about->startInitApp();
        clock->runPending();
        auto* confirm = dynamic_cast<InitAppDialog*>(nav.currentRoute()->page());
        if (!confirm) return QStringLiteral("<no confirmation>");
        confirm->okButton()->click();
        clock->runPending();
        auto* end = dynamic_cast<EndAppDialog*>(nav.currentRoute()->page());
        if (!end) return QStringLiteral("<no end notice>");
        QString text;
        for (QLabel* l : end->findChildren<QLabel*>())
            if (l->text().contains(QLatin1Char('\n'))) text = l->text();
        endDialog = end;
        return text;
    }

    void closeEndNotice() {
        if (endDialog) endDialog->okButton()->click();
        clock->runPending();
    }

    SmallFilesystem config;
    SmallFilesystem data;
    std::shared_ptr<FakeKeyring> fake = std::make_shared<FakeKeyring>();
    SodiumEncryptedStore::Options options;
    InMemoryEncryptedStore fallbackStore;
    std::unique_ptr<QSettingsPreferencesStore> settings;
    std::unique_ptr<SodiumEncryptedStore> list;
    QByteArray oldList;
    QByteArray oldSettings;
    Navigator nav;
    StorageNotice* notice = nullptr;
    QPointer<EndAppDialog> endDialog;
    std::vector<int> exits;
    // As main has it: the saves due are written on SIGTERM, and SIGXFSZ is ignored.
    CleanExit cleanExit{&writePendingSaves};
};

const QStringList kOld{"A", "B"};
const QStringList kOldAndNew{"A", "B", "C"};

}  // namespace

TEST_P(UserActionFaultsTest, ThePromiseIsKeptOrTheFailureShownWithTheOldDataIntact) {
    const Row row = GetParam();
    const Fault fault = row.fault;
    SCOPED_TRACE(std::string(actionName(row.action)) + " x " + faultName(fault));

    if (row.action == Action::saveList) {
        if (fault == Fault::keyringLocked) {
            ASSERT_TRUE(keyring_control::lock());
        }
        if (fault == Fault::keyringNoEntry) keyring_control::deleteEntry(options.keyringService, options.keyringEntry);
        if (fault == Fault::keyringNoService) fake->state = FakeKeyring::State::noService;
        if (fault == Fault::noSessionBus) fake->state = FakeKeyring::State::unreachable;
        if (fault == Fault::keyringPrompting) fake->state = FakeKeyring::State::silent;
        if (fault == Fault::frozenResumed) {
            ASSERT_TRUE(keyring_control::freeze());
        }
        if (fault == Fault::keyFileOfAnotherInstall) {
            QFile key(data.filePath(kKeyName));
            ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            key.write(QByteArray(32, 'o').toBase64());
        }
        if (fault == Fault::keyFileGoneNoKeyring) {
            ASSERT_TRUE(QFile::remove(data.filePath(kKeyName)));
            fake->state = FakeKeyring::State::noService;
        }
        if (fault == Fault::keyringFrozen) fake->state = FakeKeyring::State::frozen;
        if (fault == Fault::daemonReplacedMidRun) fake->state = FakeKeyring::State::locked;
        start(fault == Fault::ioErrorOnRead ? Damaged::list : Damaged::none,
              fault == Fault::listNoPermission ? kListName : fault == Fault::keyFileNoPermission ? kKeyName : QString());
        auto& registry = corvaneListManager();
        registry.registerModel(device("C"));  // a speaker met in this run
        switch (fault) {
        case Fault::none:
            registry.save();
            EXPECT_EQ(storedUuids(), kOldAndNew);
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::fullAtFirstWrite:
        case Fault::fullAtLaterWrite: {
            QByteArray before = oldList;
            if (fault == Fault::fullAtLaterWrite) {
                registry.save();
                ASSERT_EQ(storedUuids(), kOldAndNew);
                before = bytesOf(listPath());
                registry.registerModel(device("D"));
            }
            data.fillLeavingPages(0);
            data.whileFull([&] { registry.save(); });
            EXPECT_EQ(bytesOf(listPath()), before);
            // Told as what it is: no room (a tmpfs filled up), or the size limit that stands in for it.
            EXPECT_EQ(bar(), data.isTmpfs() ? kSaveFailedNoSpace : kSaveFailedSizeLimit);
            EXPECT_TRUE(registry.savePending()) << "still due";
            data.makeRoom();
            registry.save();
            EXPECT_EQ(bar(), QString()) << "the bar goes with the first save that succeeds";
            EXPECT_TRUE(storedUuids()->contains("C"));
            break;
        }
        case Fault::readOnlyFolder:
            data.makeReadOnly();
            registry.save();
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(bar(), kSaveFailed);
            break;
        case Fault::fileSizeLimit:
            SmallFilesystem::whileFileSizeLimited(oldList.size() / 2, [&] { registry.save(); });
            EXPECT_EQ(bytesOf(listPath()), oldList) << "the process lives on and the list is intact";
            EXPECT_EQ(bar(), kSaveFailedSizeLimit) << "a size limit, not a full disk";
            break;
        case Fault::ioErrorOnRead:
            registry.save();
            SmallFilesystem::healReads();
            EXPECT_EQ(bytesOf(listPath()), oldList) << "left where it is, nothing written over it";
            EXPECT_EQ(data.entries(), QStringList{kListName}) << "never set aside as foreign";
            EXPECT_EQ(bar(), kReadFailed);
            // Once the disk reads again, the next save takes the stored speakers in.
            registry.save();
            EXPECT_EQ(storedUuids(), kOldAndNew);
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::killedMidWrite: {
            EXPECT_TRUE(SmallFilesystem::killedMidWrite([&] { registry.save(); }));
            EXPECT_EQ(bytesOf(listPath()), oldList);
            const QStringList left = leftovers(data);
            ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
            EXPECT_EQ(modeOf(data.filePath(left[0])), 0600);
            // The next start removes what the killed write left, and only that.
            removeWriteLeftovers({{data.folder(), {}}}, QDateTime::currentDateTime());
            EXPECT_EQ(leftovers(data), QStringList());
            EXPECT_EQ(storedUuids(), kOld);
            break;
        }
        case Fault::sigtermMidAction:
            ASSERT_TRUE(registry.savePending());
            sigterm();
            EXPECT_EQ(storedUuids(), kOldAndNew) << "the save that was due is written on the way out";
            break;
        case Fault::keyringLocked:
        case Fault::keyringPrompting:
        case Fault::keyringFrozen:
        case Fault::daemonReplacedMidRun:
            registry.save();
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(data.entries(), QStringList{kListName}) << "nothing set aside, no key file";
            EXPECT_EQ(bar(), fault == Fault::keyringPrompting ? kHeldPrompting
                             : fault == Fault::keyringFrozen  ? kHeldFrozen
                                                              : kHeld);
            if (fault == Fault::keyringLocked) {
                // Unlocked by the user: the stored speakers and this run's are all kept.
                ASSERT_TRUE(keyring_control::unlock());
                registry.save();
            } else {
                // The keyring answers again (its prompt answered, its service running again or replaced by one
                // that is unlocked): the held save resumes by itself, nothing else is asked of the user.
                fake->state = FakeKeyring::State::answers;
                if (fault == Fault::daemonReplacedMidRun) keyringWatch().ownerChangedForTests();
                else Q_EMIT keyringWatch().changed();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(storedUuids(), kOldAndNew);
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::keyringNoService:
        case Fault::noSessionBus:
            // A keyring not running in this session has not lost the key: the list sealed with it stays as it
            // is (same bytes, no key file made for it), told, and the next start with the keyring opens it whole.
            registry.save();
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(data.entries(), QStringList{kListName}) << "nothing set aside, no key file";
            EXPECT_EQ(bar(), kHeldNoService);
            EXPECT_TRUE(registry.savePending()) << "held, not dropped";
            storageReport().reset();  // a new process
            fake->state = FakeKeyring::State::answers;
            start();
            EXPECT_EQ(storedUuids(), kOld);
            EXPECT_EQ(corvaneListManager().list().size(), 2u) << "every known speaker is back";
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::frozenResumed: {
            // The daemon stopped: the save is held and told; once it runs on, the held save lands by itself.
            registry.save();
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(data.entries(), QStringList{kListName}) << "nothing set aside, no key file";
            EXPECT_EQ(bar(), kHeldFrozen);
            ASSERT_TRUE(keyring_control::thaw());
            QDeadlineTimer deadline(15000);
            while (!deadline.hasExpired() && (registry.savePending() || !bar().isEmpty()))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_FALSE(registry.savePending()) << "resumed without another change";
            EXPECT_EQ(storedUuids(), kOldAndNew);
            EXPECT_EQ(bar(), QString());
            break;
        }
        case Fault::listNoPermission:
        case Fault::keyFileNoPermission: {
            // The file may not be read: it is neither filed away nor written over, and the bar names it.
            const QString refused = fault == Fault::listNoPermission ? listPath() : data.filePath(kKeyName);
            const QStringList files = data.entries();
            registry.save();
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(data.entries(), files) << "nothing set aside, nothing made";
            EXPECT_EQ(bar(), noPermission(refused));
            EXPECT_TRUE(registry.savePending());
            // The owner is put right while the app runs: the next save keeps the stored speakers and this run's.
            SmallFilesystem::healReads();
            registry.registerModel(device("D"));
            registry.save();
            EXPECT_EQ(storedUuids(), (QStringList{"A", "B", "C", "D"}));
            SodiumEncryptedStore next(options);
            EXPECT_EQ(next.read(CorvaneListManager::unreadableKey), std::nullopt) << "nothing filed away";
            EXPECT_EQ(data.entries(), files);
            EXPECT_EQ(bar(), QString());
            break;
        }
        case Fault::keyFileOfAnotherInstall:
        case Fault::keyFileGoneNoKeyring:
            // The right key is at hand and does not open the list, or its key file is gone: set aside and told why.
            EXPECT_EQ(bar(), fault == Fault::keyFileOfAnotherInstall ? kSetAsideOtherKey : kSetAsideKeyFileGone);
            registry.save();
            EXPECT_EQ(data.entries().filter("unreadable").size(), 1);
            EXPECT_EQ(bytesOf(data.filePath(data.entries().filter(kListName + ".unreadable").value(0))), oldList);
            EXPECT_EQ(storedUuids(), QStringList{"C"});
            break;
        case Fault::keyringNoEntry:
            // The key is gone for good: the old list is kept aside, told, and a new one is saved.
            registry.save();
            EXPECT_EQ(data.entries().filter("unreadable").size(), 1);
            EXPECT_EQ(storedUuids(), QStringList{"C"});
            EXPECT_EQ(bar(), kSetAsideNoEntry);
            break;
        case Fault::entryDeletedMidRun:
            registry.save();
            ASSERT_EQ(storedUuids(), kOldAndNew);
            // The entry goes while the run holds the key in memory; the next save stores it again.
            keyring_control::deleteEntry(options.keyringService, options.keyringEntry);
            ASSERT_EQ(keyring_control::items(options.keyringService, options.keyringEntry), (std::pair<int, int>{0, 0}));
            registry.registerModel(device("D"));
            registry.save();
            EXPECT_EQ(keyring_control::items(options.keyringService, options.keyringEntry), (std::pair<int, int>{1, 0}));
            EXPECT_EQ(storedUuids(), (QStringList{"A", "B", "C", "D"})) << "the next start opens what was written";
            EXPECT_EQ(data.entries(), QStringList{kListName}) << "nothing set aside";
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::secondSession: {
            // This run holds its runtime folder and the stores' folders; a second session on the same home with
            // another runtime folder must not run on them.
            QTemporaryDir runtime1, runtime2;
            const QStringList stores{config.folder(), data.folder()};
            SingleInstance first(QStringList{runtime1.path()}, stores, std::chrono::milliseconds(300));
            ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
            SingleInstance second(QStringList{runtime2.path()}, stores, std::chrono::milliseconds(300));
            EXPECT_EQ(second.claim(), SingleInstance::Claim::otherSession);
            const QString holder = QStringLiteral("pid %1 on host %2").arg(::getpid()).arg(QSysInfo::machineHostName());
            EXPECT_EQ(second.otherHolder(), holder);
            EXPECT_TRUE(secondSessionRefusalText(second.otherHolder(), QStringLiteral("en")).contains(holder));
            // The second holds nothing, wrote nothing; this run's save lands as before.
            EXPECT_TRUE(QFile::exists(runtime2.filePath("corvane-engine.lock")) == false);
            EXPECT_EQ(bytesOf(listPath()), oldList);
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings);
            registry.save();
            EXPECT_EQ(storedUuids(), kOldAndNew);
            EXPECT_EQ(bar(), QString());
            break;
        }
        default:
            GTEST_SKIP() << "not a fault of the list";
        }
        return;
    }

    if (row.action == Action::saveSetting) {
        start(fault == Fault::ioErrorOnRead        ? Damaged::settings
              : fault == Fault::settingsUnreadable ? Damaged::settingsRefused
                                                   : Damaged::none);
        auto change = [&](int width) {
            settings->setInt("windowWidth", width);
            clock->runPending();
        };
        switch (fault) {
        case Fault::none:
            change(1200);
            EXPECT_EQ(storedSetting("windowWidth"), QString("1200"));
            EXPECT_EQ(modeOf(settingsPath()), 0600);
            EXPECT_EQ(bar(), QString());
            EXPECT_EQ(leftovers(config), QStringList());
            break;
        case Fault::fullAtFirstWrite:
        case Fault::fullAtLaterWrite: {
            QByteArray before = oldSettings;
            if (fault == Fault::fullAtLaterWrite) {
                change(1200);
                before = bytesOf(settingsPath());
            }
            config.fillLeavingPages(0);
            config.whileFull([&] { change(1300); });
            EXPECT_EQ(bytesOf(settingsPath()), before);
            EXPECT_EQ(bar(), config.isTmpfs() ? kSaveFailedNoSpace : kSaveFailedSizeLimit);
            config.makeRoom();
            change(1400);
            EXPECT_EQ(storedSetting("windowWidth"), QString("1400"));
            EXPECT_EQ(bar(), QString());
            break;
        }
        case Fault::readOnlyFolder:
            config.makeReadOnly();
            change(1200);
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings);
            EXPECT_EQ(bar(), kSaveFailed);
            break;
        case Fault::fileSizeLimit:
            SmallFilesystem::whileFileSizeLimited(oldSettings.size() / 2, [&] { change(123456789); });
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings);
            EXPECT_EQ(bar(), kSaveFailedSizeLimit) << "a size limit, not a full disk";
            break;
        case Fault::ioErrorOnRead:
            SmallFilesystem::failReads();  // the disk still fails the file's reads
            change(1200);
            SmallFilesystem::healReads();
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings) << "left where it is, nothing written over it";
            EXPECT_EQ(config.entries().filter("unreadable"), QStringList()) << "never set aside as foreign";
            EXPECT_EQ(bar(), kReadFailed);
            // Read again before the next write once the disk gives it: what it held is kept, the bar goes.
            change(1300);
            EXPECT_EQ(storedSetting("language"), QString("en"));
            EXPECT_EQ(storedSetting("windowWidth"), QString("1300"));
            EXPECT_EQ(bar(), QString());
            break;
        case Fault::settingsUnreadable: {
            // Defaults in memory, the file untouched, and the screen says so while the file stays unreadable.
            EXPECT_EQ(settings->getString("language"), std::nullopt);
            change(1200);
            EXPECT_EQ(settings->getInt("windowWidth"), 1200) << "kept for the run";
            SmallFilesystem::healReads();
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings) << "never written over with defaults";
            EXPECT_EQ(config.entries().filter("unreadable"), QStringList()) << "never set aside as foreign";
            EXPECT_EQ(bar(), kSettingsNoPermission);
            // Told again on a page that comes to the top (the splash replaced by the licence page, say).
            nav.pushReplacementNamed("/home/about_app");
            clock->runPending();
            EXPECT_EQ(bar(), kSettingsNoPermission) << "on the page that took the top";
            localeProvider().set("ja");
            EXPECT_EQ(notice->text(), QStringLiteral("設定ファイルを読み込めません（アクセス権がありません）。アプリは既定の設定で動作し、"
                                                     "ファイルを上書きしません。変更を残すには、ファイルを読み込めるようにしてください。"));
            localeProvider().set("en");
            // Readable again: the next change reads it, keeps what it held under this run's change, and the bar goes.
            change(1300);
            EXPECT_EQ(storedSetting("language"), QString("en"));
            EXPECT_EQ(storedSetting("windowWidth"), QString("1300"));
            EXPECT_EQ(bar(), QString());
            break;
        }
        case Fault::killedMidWrite: {
            EXPECT_TRUE(SmallFilesystem::killedMidWrite([&] {
                settings->setString("language", QString(4096, QLatin1Char('j')));
                settings->sync();
            }));
            EXPECT_EQ(bytesOf(settingsPath()), oldSettings);
            const QStringList left = leftovers(config);
            ASSERT_FALSE(left.isEmpty());
            // Every copy of the settings text is private (QSettings' own lock file beside it holds only a pid).
            for (const QString& n : left)
                if (!n.endsWith(".lock")) {
                    EXPECT_EQ(modeOf(config.filePath(n)), 0600) << n.toStdString();
                }
            removeWriteLeftovers({{config.folder(), {kSettingsName}}}, QDateTime::currentDateTime());
            EXPECT_EQ(leftovers(config), QStringList());
            EXPECT_EQ(storedSetting("language"), QString("en"));
            break;
        }
        case Fault::sigtermMidAction:
            settings->setInt("windowWidth", 1200);  // its write waits for the next turn
            sigterm();
            EXPECT_EQ(storedSetting("windowWidth"), QString("1200"));
            break;
        default:
            GTEST_SKIP() << "the settings do not use the keyring";
        }
        return;
    }

    // Init App.
    if (fault == Fault::keyringNoEntry) keyring_control::deleteEntry(options.keyringService, options.keyringEntry);
    if (fault == Fault::killedMidWrite) {
        // A copy of the list and of the settings that an earlier run was killed writing.
        SodiumEncryptedStore earlier(options);
        CorvaneListManager l(earlier);
        l.load();
        l.registerModel(device("C"));
        ASSERT_TRUE(SmallFilesystem::killedMidWrite([&] { l.save(); }, oldList.size() + 16));
        ASSERT_EQ(leftovers(data).size(), 1);
    }
    // A settings file an earlier run set aside as not a settings file: Init App removes it too.
    const QString settingsAside = settingsPath() + QStringLiteral(".unreadable-20260101T000000000");
    {
        QFile aside(settingsAside);
        ASSERT_TRUE(aside.open(QIODevice::WriteOnly));
        aside.write("\x01not settings");
    }
    start(fault == Fault::ioErrorOnRead        ? Damaged::settings
          : fault == Fault::settingsUnreadable ? Damaged::settingsRefused
                                               : Damaged::none);
    SmallFilesystem::healReads();
    if (fault == Fault::keyringLocked) {
        ASSERT_TRUE(keyring_control::lock());
    }
    if (fault == Fault::keyringNoService) fake->state = FakeKeyring::State::noService;
    if (fault == Fault::readOnlyFolder) {
        data.makeReadOnly();
        config.makeReadOnly();
    }
    if (fault == Fault::fullAtFirstWrite) {
        data.fillLeavingPages(0);
        config.fillLeavingPages(0);
    }
    if (fault == Fault::fullAtLaterWrite) GTEST_SKIP() << "Init App writes once (the empty settings)";
    QString text;
    if (fault == Fault::fileSizeLimit)
        SmallFilesystem::whileFileSizeLimited(1, [&] { text = initApp(); });
    else if (fault == Fault::fullAtFirstWrite)
        config.whileFull([&] { data.whileFull([&] { text = initApp(); }); });
    else
        text = initApp();

    const bool fails = fault == Fault::readOnlyFolder || fault == Fault::keyringLocked;
    EXPECT_EQ(text, fails ? kNotComplete : kComplete);
    if (fault == Fault::sigtermMidAction) {
        // A device authenticates while the notice waits, then the session ends: nothing comes back.
        corvaneListManager().registerModel(device("C"));
        sigterm();
        EXPECT_TRUE(exits.empty());
    } else {
        closeEndNotice();
        EXPECT_EQ(exits, std::vector<int>{fails ? 1 : 0});
    }
    if (fault == Fault::readOnlyFolder) {
        EXPECT_EQ(bytesOf(listPath()), oldList);
        EXPECT_EQ(bytesOf(settingsPath()), oldSettings);
        EXPECT_EQ(storedUuids(), kOld) << "the list that stayed can still be opened: its key stayed too";
        return;
    }
    EXPECT_FALSE(QFile::exists(listPath()));
    EXPECT_EQ(config.entries().filter("unreadable"), QStringList()) << "every copy set aside goes";
    EXPECT_EQ(data.entries().filter("unreadable"), QStringList());
    EXPECT_EQ(storedSetting("language"), std::nullopt);
    EXPECT_EQ(storedSetting("windowWidth"), std::nullopt);
    EXPECT_EQ(leftovers(data), QStringList());
    EXPECT_EQ(leftovers(config), QStringList());
    if (fault == Fault::keyringLocked) {
        EXPECT_EQ(keyring_control::items(options.keyringService, options.keyringEntry).second, 1)
            << "the entry behind the lock could not be removed: said so";
    } else if (fault == Fault::keyringNoEntry) {
        EXPECT_EQ(keyring_control::items(options.keyringService, options.keyringEntry), (std::pair<int, int>{0, 0}));
    } else if (fault != Fault::keyringNoService) {
        EXPECT_FALSE(fake->entry.has_value()) << "the keyring's entry of the list's key is removed too";
    }
}

namespace {
std::vector<Row> rows() {
    const Fault all[] = {Fault::none,           Fault::fullAtFirstWrite, Fault::fullAtLaterWrite, Fault::readOnlyFolder,
                         Fault::fileSizeLimit,  Fault::ioErrorOnRead,    Fault::killedMidWrite,   Fault::sigtermMidAction,
                         Fault::keyringLocked,  Fault::keyringNoEntry,   Fault::keyringNoService};
    // Faults of one action only: the keyring's answers and the second session to the list, the unreadable
    // settings file to the settings and Init App.
    const Fault listOnly[] = {Fault::keyringPrompting,     Fault::keyringFrozen,          Fault::secondSession,
                              Fault::entryDeletedMidRun,   Fault::daemonReplacedMidRun,   Fault::noSessionBus,
                              Fault::frozenResumed,        Fault::listNoPermission,       Fault::keyFileNoPermission,
                              Fault::keyFileOfAnotherInstall, Fault::keyFileGoneNoKeyring};
    std::vector<Row> out;
    for (Action a : {Action::saveList, Action::saveSetting, Action::initApp}) {
        for (Fault f : all) {
            if (a == Action::saveSetting && (realKeyring(f) || f == Fault::keyringNoService)) continue;
            if (a == Action::initApp && f == Fault::fullAtLaterWrite) continue;
            out.push_back({a, f});
        }
        if (a == Action::saveList)
            for (Fault f : listOnly) out.push_back({a, f});
        else
            out.push_back({a, Fault::settingsUnreadable});
    }
    return out;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Rows, UserActionFaultsTest, ::testing::ValuesIn(rows()), [](const auto& info) {
    return std::string(actionName(info.param.action)) + "_" + faultName(info.param.fault);
});
