/*
 * Checks how the program starts and how its window behaves. The sequence tests give initializeApp
 * a recorder with preset stored answers and compare the order of the calls it leaves. One of them
 * runs in a child process with a real store, registry and signal. The window tests register one
 * frameless window with the process-wide window service, then let initWindowManager size it from
 * the stored settings, so sizes have to be stored before that call.
 */
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "model/repositories/corvane_list_manager.h"
#include "platform/clean_exit.h"
#include "platform/encrypted_store.h"
#include "repositories/window_settings_repository.h"
#include "support/fake_keyring.h"
#include "support/scoped_look.h"
#include "view/shell/initialize_app.h"
#include "view/shell/my_app.h"
#include "view/shell/shell_fixture.h"
#include "view/shell/window_rules.h"
#include "view/util/app_window.h"
#include "view/util/window_service.h"

namespace {

// Records the order of the steps; stored values as a test sets them.
class FakeSteps : public StartupSteps {
public:
    // Only steps that append here show up in the comparisons; the stored answers and the build
    // number are read without a trace, so the tests do not fix when those reads happen.
    QStringList calls;
    std::optional<bool> agreement;
    std::optional<QString> eulaVersion;
    QString version = "1.0.1", build = "2";

    void preferencesInit() override { calls << "preferences"; }
    void initWindowManager() override { calls << "window"; }
    QString platformVersion() override { calls << "version"; return version; }
    QString platformBuildNumber() override { return build; }
    std::optional<bool> storedPrivacyPolicyAgreement() override { return agreement; }
    std::optional<QString> storedEulaAgreedVersion() override { return eulaVersion; }
    void removePrivacyPolicyAgreement() override { calls << "removeAgreement"; agreement.reset(); }
    void startFirmwareDownload() override { calls << "firmwareDownload"; }
    void loadDeviceList() override { calls << "deviceList"; }
    void initWavFile() override { calls << "wav"; }
};

// Version 1.0.1 and build 2 join to 1.0.1(2), the form the agreed version is stored in. The
// removal is called even though nothing is stored, and it comes after the device list.
TEST(InitializeApp, FirstStartRunsTheStepsInOrderWithoutDownload) {
    FakeSteps steps;
    initializeApp(steps);
    EXPECT_EQ(look().appVersion(), "1.0.1(2)");
    EXPECT_EQ(steps.calls, (QStringList{"preferences", "window", "version", "deviceList", "removeAgreement", "wav"}));
}

TEST(InitializeApp, StandingAgreementForThisVersionFetchesTheFirmwareFilesBeforeTheDeviceList) {
    FakeSteps steps;
    steps.agreement = true;
    steps.eulaVersion = "1.0.1(2)";
    initializeApp(steps);
    EXPECT_EQ(steps.calls, (QStringList{"preferences", "window", "version", "firmwareDownload", "deviceList", "wav"}));
    EXPECT_EQ(steps.agreement, true);
}

// 1.0.0(1) is not 1.0.1(2), so the stored yes no longer counts. The download has to be skipped
// before the device list is loaded, although the removal itself comes later.
TEST(InitializeApp, AgreementForAnotherVersionIsWithdrawnAndNothingIsFetched) {
    FakeSteps steps;
    steps.agreement = true;
    steps.eulaVersion = "1.0.0(1)";
    initializeApp(steps);
    EXPECT_FALSE(steps.calls.contains("firmwareDownload"));
    EXPECT_EQ(steps.calls, (QStringList{"preferences", "window", "version", "deviceList", "removeAgreement", "wav"}));
    EXPECT_FALSE(steps.agreement.has_value());
}

// The version matches here, so only the answer itself can stop the download. The stored false must
// survive, or the refusal would look like no answer at all.
TEST(InitializeApp, DeclinedAgreementStaysAndFetchesNothing) {
    FakeSteps steps;
    steps.agreement = false;
    steps.eulaVersion = "1.0.1(2)";
    initializeApp(steps);
    EXPECT_FALSE(steps.calls.contains("firmwareDownload"));
    EXPECT_FALSE(steps.calls.contains("removeAgreement"));
    EXPECT_EQ(steps.agreement, false);
}

// A signal while the device list waits for a keyring that does not answer: the wait ends at once (not when the
// keyring's time is up), the steps after it are not run, the saves due then are written once, and the stored
// list is left as it was. Run in a child process: the end request is process-wide.
int signalDuringTheKeyringWait() {
    QTemporaryDir dir;
    class FrozenKeyring : public KeyringAccess {
    public:
        // The time runs down inside a nested loop, so timers and queued events are still handled
        // while the caller is blocked; that is how the signal can arrive during the wait.
        Answer read(int timeoutMs) override {
            QEventLoop loop;  // as the system keyring waits: a nested loop until the answer or the time is up
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            return {Answer::Kind::noAnswer, {}, QStringLiteral("no answer")};
        }
        Answer write(const QByteArray&, int) override { return {Answer::Kind::noAnswer, {}, {}}; }
        Answer remove(int) override { return {Answer::Kind::noAnswer, {}, {}}; }
    };
    SodiumEncryptedStore::Options options;
    options.folder = dir.path();
    options.keyring = std::make_shared<FakeKeyring>();
    {
        // A store with an answering keyring writes the list first. Its scope closes before the
        // file is read back and before a second store opens the same folder.
        SodiumEncryptedStore run1(options);
        run1.write(CorvaneListManager::listKey, QStringLiteral("[]"));
    }
    QFile file(dir.path() + QStringLiteral("/encrypted_store.dat"));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const QByteArray before = file.readAll();
    file.close();

    options.keyring = std::make_shared<FrozenKeyring>();
    // Two minutes against the limit of 60000 ms further down: a wait that ran its full time could
    // not pass.
    options.keyringTimeoutMs = 120000;
    SodiumEncryptedStore store(options);
    CorvaneListManager registry(store);
    int saves = 0;
    // Counts the saves while doing a real flush. The load was cut short by then, so this flush
    // must leave the stored file as it was.
    CleanExit cleanExit([&] {
        ++saves;
        registry.flushPendingSave();
    });
    if (!cleanExit.signalsCaught()) return 3;

    class Steps : public FakeSteps {
    public:
        explicit Steps(CorvaneListManager& r) : registry(r) {}
        void loadDeviceList() override {
            calls << "deviceList";
            // Armed before load() blocks, so the timer fires about 50 ms later, inside the
            // keyring's loop. Armed after load(), it would come too late to interrupt the wait.
            QTimer::singleShot(50, [] { std::raise(SIGTERM); });
            registry.load();
        }
        CorvaneListManager& registry;
    } steps(registry);
    QElapsedTimer elapsed;
    elapsed.start();
    initializeApp(steps);
    const qint64 took = elapsed.elapsed();
    if (!file.open(QIODevice::ReadOnly)) return 4;
    const bool untouched = file.readAll() == before;
    std::fprintf(stderr, "took %lld ms, steps %s, saves %d, ending %d, untouched %d\n", took,
                 qPrintable(steps.calls.join(',')), saves, CleanExit::endRequested(), untouched);
    // With no stored answer a full run would go on to removeAgreement and wav; a list that stops
    // at deviceList shows that neither ran.
    const bool stoppedAfterTheWait = steps.calls == QStringList({"preferences", "window", "version", "deviceList"});
    return took < 60000 && stoppedAfterTheWait && saves == 1 && CleanExit::endRequested() && untouched ? 0 : 1;
}

TEST(InitializeApp, ASignalDuringTheKeyringWaitEndsStartUpAfterTheWait) {
    // In this style the child is started anew and runs just this test, instead of carrying on from
    // a fork of the parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(signalDuringTheKeyringWait()), ::testing::ExitedWithCode(0), "");
}

// Each side is judged by itself: 300 is under the minimum width of 320 and gives way to 1024,
// while its height of 600 is kept. Exactly 320 by 480 is accepted, and values that are not finite
// count as missing.
TEST(WindowRules, StoredSizeToContentWindowAndMinimum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> w, h;
        QSizeF screen, content;
    } cases[] = {
        {std::nullopt, std::nullopt, {}, {1024, 768}},
        {300, 600, {}, {1024, 600}},
        {800, 400, {}, {800, 768}},
        {320, 480, {}, {320, 480}},
        {900.5, 700.25, {}, {900.5, 700.25}},
        {nan, 700, {}, {1024, 700}},
        {inf, -inf, {}, {1024, 768}},
        {5000, 3000, {1920, 1050}, {1920, 1050}},  // larger than the screen
        {1500, 900, {1920, 1050}, {1500, 900}},
        // A screen of 1366 x 768 at a scale of 1.5 is 910.67 x 512 logical pixels: 911 would be 1367 pixels.
        {std::nullopt, std::nullopt, {1366 / 1.5, 768 / 1.5}, {910, 512}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowRules::contentSize(c.w, c.h, c.screen), c.content)
            << c.w.value_or(-1) << "x" << c.h.value_or(-1);
    // The frame allowance is 16 by 9: 1024 + 16 = 1040 and 768 + 9 = 777; likewise 320 by 480
    // gives 336 by 489.
    EXPECT_EQ(WindowRules::windowSize({1024, 768}), QSizeF(1040, 777));
    EXPECT_EQ(WindowRules::windowSize({320, 480}), WindowRules::minimumWindowSize());
    EXPECT_EQ(WindowRules::minimumWindowSize(), QSizeF(336, 489));
}

class WindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windowService().setWindow(&window);
    }
    void TearDown() override {
        // The window is a member and is destroyed after this, so the service must let go of it
        // first.
        windowService().setWindow(nullptr);
        ShellTest::TearDown();
    }
    AppWindow window;
};

TEST_F(WindowTest, StoredContentSizeRoundTripsThroughTheFramelessWindow) {
    auto& repo = WindowSettingsRepository::instance();
    // Inside the test screen (the offscreen screen is 800 by 800).
    repo.setWindowWidth(780);
    repo.setWindowHeight(700);
    for (int start = 0; start < 3; ++start) {
        initWindowManager();
        auto* app = new MyApp(QString());
        window.setContent(app);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(window.windowTitle(), "CORVANE Engine");
        EXPECT_EQ(window.size(), QSize(780, 700)) << "start " << start;
        // No frame is added here: the minimum is the bare content's, not the 336 by 489 of the
        // window rules.
        EXPECT_EQ(window.minimumSize(), QSize(320, 480));
        app->onWindowResize();
        EXPECT_EQ(repo.getWindowWidth(), 780.0) << "start " << start;  // it does not grow at every start
        EXPECT_EQ(repo.getWindowHeight(), 700.0);
    }
}

TEST_F(WindowTest, AStoredSizeLargerThanTheScreenOpensAtTheScreenSize) {
    WindowSettingsRepository::instance().setWindowWidth(5000);
    WindowSettingsRepository::instance().setWindowHeight(3000);
    initWindowManager();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(window.size(), screen);
}

TEST_F(WindowTest, TheFirstPagesAreBuiltForTheWindowsSize) {
    WindowSettingsRepository::instance().setWindowWidth(600);
    WindowSettingsRepository::instance().setWindowHeight(780);
    // A size that differs from the stored 600 by 780 goes in first, so the phone layout can come
    // only from initWindowManager, which runs before MyApp is built.
    SizeExtension::setWindowSize({1024, 768});
    initWindowManager();
    MyApp app{QString()};
    EXPECT_TRUE(look().isPhoneScreen());
    EXPECT_EQ(SizeExtension::designSize(), QSizeF(700, 1000));
}

TEST_F(WindowTest, EveryResizeStoresTheContentSize) {
    initWindowManager();
    window.setContent(new MyApp(QString()));
    window.resize(1000, 740);
    QCoreApplication::processEvents();
    window.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowSettingsRepository::instance().getWindowWidth(), 900.0);
    EXPECT_EQ(WindowSettingsRepository::instance().getWindowHeight(), 700.0);
}

TEST_F(WindowTest, CloseIsHeldBackWhileAskedAndTheListenerIsTold) {
    // On the stack, so it has to be removed from the service before the test returns.
    struct CloseListener : WindowListener {
        int closes = 0;
        void onWindowClose() override { ++closes; }
    } listener;
    initWindowManager();
    windowService().addListener(&listener);
    windowService().setPreventClose(true);
    windowService().close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(listener.closes, 1);
    // With the hold lifted the close goes through, and the listener is not told a second time.
    windowService().setPreventClose(false);
    windowService().close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(listener.closes, 1);
    windowService().removeListener(&listener);
}

TEST_F(WindowTest, MaximiseButtonTogglesBetweenMaximisedAndNormal) {
    initWindowManager();
    auto* app = new MyApp(QString());
    window.setContent(app);
    auto* max = app->titleBar()->button(TitleBarButton::Kind::maximize);
    ASSERT_NE(max, nullptr);
    max->click();
    EXPECT_TRUE(windowService().isMaximized());
    max->click();
    EXPECT_FALSE(windowService().isMaximized());
}

TEST_F(WindowTest, EdgesOfTheFramelessWindowResizeIt) {
    initWindowManager();
    window.resize(400, 500);
    // In a window of 400 by 500 the last column is 399 and the last row 499. The point (2, 2) lies
    // near two edges and gives both, (200, 150) is near none.
    EXPECT_EQ(window.edgesAt({2, 2}), Qt::LeftEdge | Qt::TopEdge);
    EXPECT_EQ(window.edgesAt({200, 150}), Qt::Edges());
    EXPECT_EQ(window.edgesAt({399, 150}), Qt::RightEdge);
    EXPECT_EQ(window.edgesAt({398, 499}), Qt::RightEdge | Qt::BottomEdge);
    window.showMaximized();
    EXPECT_EQ(window.edgesAt({2, 2}), Qt::Edges());  // a maximised window does not resize from its edges
    window.showNormal();
}

TEST_F(WindowTest, ExitWritesThePreferencesOnceAndOnlyWhatIsNotOnDisk) {
    prefs.setString(QStringLiteral("language"), QStringLiteral("ja"));
    // Counted after the change, so the one write expected next is the exit's own. Without a
    // running loop exitApplication returns and the test goes on.
    const int before = prefs.syncCount();
    exitApplication(0);
    EXPECT_EQ(prefs.syncCount(), before + 1);
    // The loop's end writes the saves again (aboutToQuit): nothing changed since, so nothing is written.
    writePendingSaves();
    EXPECT_EQ(prefs.syncCount(), before + 1);
    prefs.setString(QStringLiteral("language"), QStringLiteral("en"));
    writePendingSaves();
    EXPECT_EQ(prefs.syncCount(), before + 2);
}

}  // namespace
