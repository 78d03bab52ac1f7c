/*
 * Runs the application's root widget on a clock that the tests move by hand, and checks what it
 * does around its pages: the delayed version check, the theme fade, the heap trim, routes,
 * language changes, the home layout and the consent steps. A typical test sets the shared
 * providers, builds the root, drives it through its navigator and looks at the page on top.
 * Providers outlive the root, so their values are set before it is built and put back where a
 * later test could notice. The file dialog's folder rule is tested without a root.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "repositories/app_settings_repository.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "support/scoped_look.h"
#include "view/common/file_dialog.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/guidance/add_device_screens.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/guidance/guidance_base_screen.h"
#include "view/guidance/pairing_guidance_screens.h"
#include "view/legal/eula_screen.h"
#include "view/legal/privacy_policy_screen.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_widgets.h"
#include "view/shared/legal_widgets.h"
#include "view/shell/my_app.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view/theme/elevated_button.h"
#include "model/managers/corvane_manager.h"
#include "view_model/qor_control_view_model.h"

namespace {

struct CheckLog {
    int calls = 0;
    QString locale;
};
// The check objects belong to whoever calls the factory, so what they saw is kept out here, where
// a test can read it even after the root is gone. SetUp clears it.
CheckLog checks;

// Only records the call and its locale, so no request is made and no notice appears.
class CountingCheck : public VersionCheckService {
public:
    void checkAndNotify(QWidget*, const QString& locale) override {
        ++checks.calls;
        checks.locale = locale;
    }
};

// Each test starts in English and without the privacy agreement. A test that expects a version
// check has to set the agreement before the first frame.
class MyAppTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        checks = {};
        // In place before a test builds its root, so that no root of this fixture gets the real
        // check.
        VersionCheckService::setFactory([] { return std::make_unique<CountingCheck>(); });
        localeProvider().set("en");
        privacyPolicyAgreementNotifier().set(false);
    }
    void TearDown() override {
        VersionCheckService::setFactory(nullptr);
        ShellTest::TearDown();
    }
    // The object name of the page on top. Pages carry their class-like name there, which is what
    // the tests compare with.
    QString top(Navigator* nav) const { return nav->currentRoute()->page()->objectName(); }
    // The text of the page's header, whichever title widget it holds.
    static QString titleOf(const QWidget* page) {
        // An empty result means no header, no title or a title widget of another kind. Two such
        // pages compare as equal, so a caller that compares titles must also make sure that enough
        // of them have text.
        const auto* bar = page->findChild<MyAppBar*>();
        if (!bar || !bar->title()) return {};
        if (auto* t = qobject_cast<ShrinkToFitLabel*>(bar->title())) return t->text();
        if (auto* t = qobject_cast<ScreenTitle*>(bar->title())) return t->text();
        if (auto* t = qobject_cast<TwoLineTitle*>(bar->title())) return t->text();
        return {};
    }
};

TEST_F(MyAppTest, VersionCheckRunsOnce10SecondsAfterTheFirstFrameInThatFramesLanguage) {
    privacyPolicyAgreementNotifier().set(true);
    localeProvider().set("ja");
    // The braces matter: with parentheses this line would declare a function. An empty start name
    // opens no page, so the navigator's stack begins empty and a test pushes what it needs.
    MyApp app{QString()};
    clock->runPending();  // the first frame
    localeProvider().set("en");  // a later language change rebuilds the root
    app.resize(1300, 800);       // and so does a resize
    clock->advance(Millis(9999));
    EXPECT_EQ(checks.calls, 0);
    clock->advance(Millis(1));
    EXPECT_EQ(checks.calls, 1);
    // The language was "ja" at the first frame and "en" when the delay ended, so the locale is
    // taken when the wait starts, not when the check runs.
    EXPECT_EQ(checks.locale, "ja");
    app.rebuild();
    // A minute more after another rebuild shows that a rebuild does not start a second wait.
    clock->advance(Millis(60000));
    EXPECT_EQ(checks.calls, 1);
    EXPECT_TRUE(app.versionCheckDone());
}

// The agreement is read at the first frame only. Three times the delay passes after the user
// agrees, and still nothing runs.
TEST_F(MyAppTest, NoAgreementAtTheFirstFrameMeansNoCheckInThisRun) {
    MyApp app{QString()};
    clock->runPending();
    privacyPolicyAgreementNotifier().set(true);  // the user agrees later
    app.rebuild();
    clock->advance(Millis(30000));
    EXPECT_EQ(checks.calls, 0);
}

TEST_F(MyAppTest, NoCheckWhenTheRootIsGoneBeforeTheDelayEnds) {
    privacyPolicyAgreementNotifier().set(true);
    {
        // The root lives for 5 s of the 10 s delay. The clock then goes on to 15 s, past the
        // moment when the check was due, so a wait that outlived the root would show up as a call.
        MyApp app{QString()};
        clock->runPending();
        clock->advance(Millis(5000));
    }
    clock->advance(Millis(10000));
    EXPECT_EQ(checks.calls, 0);
}

TEST_F(MyAppTest, ThemeChangeFadesOver200Milliseconds) {
    MyApp app{QString()};
    app.resize(800, 600);
    app.show();
    CorvaneModel lumenfall;
    lumenfall.model = Model::tkvrm20x;
    lumenfall.region = Region::lumenfall;
    lumenfall.ledIndex = 3;
    themeDataProvider().holder().set(ThemeDataNotifier::build(&lumenfall));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0xFFEE8481));  // applied at once
    ASSERT_NE(app.themeFade(), nullptr);
    // 100 ms is halfway through the fade. The next step ends at 220 ms, past its 200, and then the
    // overlay may be either deleted or just hidden.
    clock->advance(Millis(100));
    EXPECT_TRUE(app.themeFade() && app.themeFade()->isVisible());
    clock->advance(Millis(120));
    EXPECT_TRUE(!app.themeFade() || !app.themeFade()->isVisible());
    // The theme holder is shared, so the theme for no device is put back for the tests that
    // follow.
    themeDataProvider().holder().set(ThemeDataNotifier::build(nullptr));
}

namespace {
// A patch of the window in the primary colour of the look in use when it paints.
class PrimarySwatch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is read at each paint and not stored, so a picture of the swatch tells which look
    // was in use when it was drawn.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), look().myColorPrimary()); }
};
}  // namespace

// A Lumenfall device's LED index changes its theme's colour: the fade starts from the look before the change,
// as a device switch's does, whatever published the new theme.
TEST_F(MyAppTest, AColourChangeFromTheLedIndexFadesFromTheOldLook) {
    MyApp app{QString()};
    app.resize(800, 600);
    auto* swatch = new PrimarySwatch(&app);
    // Covers x 10 to 50 and y 300 to 340 of the window, so the point (30, 320) that is read below
    // is its centre.
    swatch->setGeometry(10, 300, 40, 40);
    swatch->show();
    auto record = std::make_shared<CorvaneModel>();
    record->model = Model::tkvrm20x;
    record->region = Region::lumenfall;
    record->ledIndex = 0;
    auto& theme = services().theme;
    // The lambda holds a reference to the local pointer, so assigning another record to it is
    // enough to change what the theme reads next.
    theme.setRecordSource([&record] { return std::shared_ptr<const CorvaneModel>(record); });
    app.show();
    // Lets a fade started by the first theme end, so that the colour taken next is the settled one
    // for index 0.
    clock->advance(Millis(300));
    const QColor before = look().myColorPrimary();
    // The picture is in device pixels and the point in logical ones: at a ratio of 1.5, (30, 320)
    // is read at (45, 480).
    auto pixel = [&](const QPixmap& picture) {
        const QImage image = picture.toImage();
        const qreal dpr = picture.devicePixelRatio();
        return image.pixelColor(int(30 * dpr), int(320 * dpr));
    };
    for (int ledIndex : {3, 1}) {
        SCOPED_TRACE(ledIndex);
        // A changed copy takes the place of the record, so a record handed out earlier keeps its
        // old index, as the theme may still hold it for comparison.
        auto changed = std::make_shared<CorvaneModel>(*record);
        changed->ledIndex = ledIndex;
        record = changed;
        // Publishes the new theme at once: the look already has the new colour on the next line,
        // while the overlay still shows the old one.
        theme.updateTheme();
        const QColor after = look().myColorPrimary();
        ASSERT_NE(before.rgb(), after.rgb());
        ASSERT_NE(app.themeFade(), nullptr);
        // Not faded yet: the picture of the look it fades from, whole.
        EXPECT_EQ(pixel(app.themeFade()->grab()).rgb(), before.rgb()) << "the fade starts from the old colour";
        clock->advance(Millis(100));
        EXPECT_TRUE(app.themeFade() && app.themeFade()->isVisible());
        clock->advance(Millis(120));
        EXPECT_TRUE(!app.themeFade() || !app.themeFade()->isVisible());
        // With the overlay gone, the window itself must have been painted again in the new colour.
        EXPECT_EQ(pixel(app.grab()).rgb(), after.rgb());
        // Back to index 0 for the next change.
        auto back = std::make_shared<CorvaneModel>(*record);
        back->ledIndex = 0;
        record = back;
        theme.updateTheme();
        // Going back is a colour change too and may start a fade of its own. It has to be over
        // before the next round, which again expects to start from index 0.
        clock->advance(Millis(300));
    }
    // The source refers to this test's local record, so it is replaced by one that reads the
    // view-model's state before that record goes out of scope.
    theme.setRecordSource([vm = &services().vm] { return vm->state(); });
}

TEST_F(MyAppTest, ABurstOfDeviceEventsGivesOneHeapTrimTwoSecondsAfterItsLastEvent) {
    MyApp app{QString()};
    clock->advance(HeapTrim::settleTime * 2);  // the trim after building
    // The count taken next is only a sound base if no trim is still due from building the root.
    ASSERT_FALSE(app.heapTrim().waiting());
    const int before = app.heapTrim().runs();
    // The callback does nothing with the listeners: passing an event through the manager is by
    // itself enough to start the wait again.
    auto event = [&] { services().manager.fanOut([](CorvaneProtocolListener&) {}); };
    for (int i = 0; i < 20; ++i) {  // reports every 250 ms for 5 s
        event();
        clock->advance(Millis(250));
    }
    EXPECT_EQ(app.heapTrim().runs(), before);  // not while they go on
    // The last event came 250 ms before the loop ended. With a settle time of 2000 ms, 1750
    // remain: this step takes 1749 of them, and the trim comes with the next 1 ms.
    clock->advance(HeapTrim::settleTime - Millis(250) - Millis(1));
    EXPECT_EQ(app.heapTrim().runs(), before);
    clock->advance(Millis(1));
    EXPECT_EQ(app.heapTrim().runs(), before + 1);
    // Without new events no further trim follows, so the trim is not periodic.
    clock->advance(HeapTrim::settleTime * 3);
    EXPECT_EQ(app.heapTrim().runs(), before + 1);
}

TEST_F(MyAppTest, TitleBarShowsTheTitleAboveThePage) {
    // Built without a start name, the root opens its first page itself: the splash, under the name
    // "/".
    MyApp app;
    app.resize(1024, 768);
    EXPECT_EQ(app.titleBar()->height(), 32);
    EXPECT_EQ(app.titleBar()->titleLabel()->text(), "CORVANE Engine");
    EXPECT_EQ(app.titleBar()->titleLabel()->font().pixelSize(), 12);
    bool iconShown = false;
    // The icon is recognised by its picture and its 16 by 16 size, as any label in the bar may
    // hold it.
    for (auto* label : app.titleBar()->findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->size() == QSize(16, 16)) iconShown = true;
    EXPECT_TRUE(iconShown);
    EXPECT_EQ(top(app.navigator()), "Splash");
    EXPECT_EQ(app.navigator()->currentRoute()->name(), "/");
}

TEST_F(MyAppTest, EveryGeneratedRouteOpensItsPageWithoutAName) {
    // Route name and the object name of the page it opens. An _ok and an _ng route share one page
    // class, so the table can't tell them apart; their success flag is checked after the loop.
    const std::pair<const char*, const char*> table[] = {
        {"/home/eula", "EulaScreen"},
        {"/home/privacy_policy", "PrivacyPolicyScreen"},
        {"/home/about_app", "AboutAppScreen"},
        {"/home/product_info", "ProductInfoScreen"},
        {"/home/select_device", "SelectDeviceScreen"},
        {"/home/add_device/top", "AddDeviceTopScreen"},
        {"/home/add_device/usb_select_target_product", "USBSelectTargetProductScreen"},
        {"/home/add_device/ble_add_device", "BluetoothAddDeviceScreen"},
        {"/home/add_device/usb_connect", "USBConnectGuidanceScreen"},
        {"/home/add_device/ready_for_device", "BluetoothDeviceInPairingGuidanceScreen"},
        {"/home/add_device/pairing_guide", "BluetoothiOSPairingGuidanceScreen"},
        {"/home/add_device/search_device", "BluetoothAndroidPairingGuidanceScreen"},
        {"/home/add_device/pairing_complete_ok", "BluetoothAndroidPairingCompleteScreen"},
        {"/home/add_device/pairing_complete_ng", "BluetoothAndroidPairingCompleteScreen"},
        {"/home/add_device/speaker_setting_guidance", "USBSpeakerSettingGuidanceScreen"},
        {"/home/help_website", "HelpWebsiteScreen"},
        {"/home/pairing_guidance/top", "PairingGuidanceTopScreen"},
        {"/home/pairing_guidance/first", "PairingGuidanceFirstScreen"},
        {"/home/pairing_guidance/neckspeaker", "PairingGuidanceNeckSpeakerScreen"},
        {"/home/pairing_guidance/transmitter", "PairingGuidanceTransmitter"},
        {"/home/pairing_guidance/result_ok", "PairingGuidancePairingResult"},
        {"/home/pairing_guidance/result_ng", "PairingGuidancePairingResult"},
        {"/home/pairing_guidance/transmitter_ble", "PairingGuidanceTransmitterBle"},
        {"/home/pairing_guidance/neckspeaker_windows", "PairingGuidanceNeckSpeakerWindowsScreen"},
        {"/home/pairing_guidance/android_top", "PairingGuidanceAndroidTop"},
        {"/home/pairing_guidance/select_transmitter", "PairingGuidanceSelectTransmitter"},
        {"/home/bluetooth_activation", "BluetoothActivateiOS"},
        {"/home/bluetooth_activation2", "BluetoothActivateiOS2"},
    };
    // A route added to the generator without a row here fails the test, so the table stays
    // complete.
    EXPECT_EQ(generatedRouteNames().size(), qsizetype(std::size(table)));
    MyApp app{QString()};
    Navigator* nav = app.navigator();
    nav->pushNamed("/home");
    for (const auto& [name, page] : table) {
        nav->pushNamed(name);
        // Home and the page just opened. The pop at the end of the round brings the stack back to
        // home alone.
        ASSERT_EQ(nav->depth(), 2) << name;
        EXPECT_EQ(top(nav), page) << name;
        // The route does not keep the name it was opened with. This is how a consent page opened
        // from the settings differs from the same page opened as a step under its own name.
        EXPECT_TRUE(nav->currentRoute()->name().isEmpty()) << name;
        EXPECT_EQ(nav->currentRoute()->transition, RouteTransition::slideFromRight);
        EXPECT_EQ(nav->currentRoute()->transitionDuration, Millis(300));
        nav->pop();
    }
    nav->pushNamed("/home/pairing_guidance/result_ok");
    EXPECT_TRUE(dynamic_cast<PairingGuidancePairingResult*>(nav->currentRoute()->page())->success());
    nav->pushNamed("/home/pairing_guidance/result_ng");
    EXPECT_FALSE(dynamic_cast<PairingGuidancePairingResult*>(nav->currentRoute()->page())->success());
    nav->pushNamed("/home/add_device/pairing_complete_ng");
    EXPECT_FALSE(dynamic_cast<BluetoothAndroidPairingCompleteScreen*>(nav->currentRoute()->page())->success());
}

// After a language change every page on the stack, the covered ones too, shows the title a page built in the
// new language shows.
TEST_F(MyAppTest, ALanguageChangeRetitlesEveryPageOnTheStack) {
    MyApp app{QString()};
    Navigator* nav = app.navigator();
    // One below 1024, the width from which the window counts as the wide layout.
    app.resize(1023, 700);
    nav->pushNamed("/home");
    int titled = 0;
    for (const QString& name : generatedRouteNames()) {
        // The round before ended in Japanese, so each one goes back to English before it builds
        // its pages.
        localeProvider().set("en");
        nav->pushNamed(name);
        nav->pushNamed("/home/about_app");
        ASSERT_EQ(nav->depth(), 3) << name.toStdString();
        // The stack is home, the page under test and the about page, so index 1 is covered and
        // index 2 is on top.
        const QWidget* covered = nav->routes()[1]->page();
        const QWidget* onTop = nav->routes()[2]->page();
        const QString english = titleOf(covered);
        localeProvider().set("ja");
        // Lets updates that were queued by the language change finish before the titles are read.
        // They are read before the pops, while both pages are surely still there.
        QApplication::processEvents();
        const QString coveredAfter = titleOf(covered);
        const QString onTopAfter = titleOf(onTop);
        nav->pop();
        nav->pop();
        // A page built only now has never been in English, so its title is the measure for the one
        // that was switched.
        nav->pushNamed(name);
        const QString japanese = titleOf(nav->currentRoute()->page());
        nav->pop();
        EXPECT_EQ(coveredAfter, japanese) << name.toStdString();
        // Compared with a fixed text, so the test does not rest only on comparing pages with each
        // other.
        EXPECT_EQ(onTopAfter, QStringLiteral("このアプリについて"));
        if (english != japanese) ++titled;
    }
    // Most pages have a title that differs between the languages, so the comparison above means something.
    EXPECT_GE(titled, 10);
    localeProvider().set("en");
}

// Qt's own dialogs (the firmware page's file dialog, the standard buttons) speak the application's language,
// from the start and after a switch, and English again after a switch back.
TEST_F(MyAppTest, QtsOwnTextsFollowTheApplicationsLanguage) {
    // Each call asks the translators installed at that moment. When none has the text, Qt returns
    // the source text, which is why the English list is simply the sources.
    const auto qt = [] {
        return QStringList{QCoreApplication::translate("QFileDialog", "Look in:"),
                           QCoreApplication::translate("QFileDialog", "File &name:"),
                           QCoreApplication::translate("QFileDialog", "&Open"),
                           QCoreApplication::translate("QPlatformTheme", "Cancel")};
    };
    const QStringList english{"Look in:", "File &name:", "&Open", "Cancel"};
    // Set before the root is built, to cover an application that starts in Japanese and not just
    // one that is switched.
    localeProvider().set("ja");
    {
        MyApp app{QString()};
        const QStringList started = qt();
        for (int i = 0; i < english.size(); ++i) EXPECT_NE(started[i], english[i]) << english[i].toStdString();
        localeProvider().set("en");
        EXPECT_EQ(qt(), english);
        localeProvider().set("ja");
        EXPECT_EQ(qt(), started);
    }
    // Gone with the root.
    EXPECT_EQ(qt(), english);
    localeProvider().set("en");
}

// The open-file dialog starts in the user's home, then in the folder of the last file opened while it exists;
// never in the process's working folder.
TEST(FileDialogFolder, StartsInTheHomeThenInTheLastFolderUsed) {
    // The name set with setNextFileName is the answer of the next call, and an empty one is a
    // cancelled dialog. Entry 1 of the last request is the folder the dialog was to start in.
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    FileDialog dialog;
    dialog.setNextFileName(QString());
    dialog.getOpenFileName(nullptr, QString(), QString(), QStringLiteral("*.bin"));
    ASSERT_EQ(dialog.lastRequest().size(), 3);
    EXPECT_EQ(dialog.lastRequest()[1], QDir::homePath());
    // Cancelled: still the home.
    dialog.setNextFileName(QString());
    dialog.getOpenFileName(nullptr, QString(), QString(), QStringLiteral("*.bin"));
    EXPECT_EQ(dialog.lastRequest()[1], QDir::homePath());
    // The file itself is never created: the folder is taken from the chosen path, and only the
    // folder has to exist.
    dialog.setNextFileName(chosen.filePath(QStringLiteral("firmware.bin")));
    dialog.getOpenFileName(nullptr, QString(), QString(), QStringLiteral("*.bin"));
    dialog.setNextFileName(QString());
    dialog.getOpenFileName(nullptr, QString(), QString(), QStringLiteral("*.bin"));
    EXPECT_EQ(dialog.lastRequest()[1], QDir(chosen.path()).absolutePath());
    // A folder given is used as it is.
    dialog.setNextFileName(QString());
    // A folder passed in goes before the remembered one, which is still the temporary folder at
    // this point.
    dialog.getOpenFileName(nullptr, QString(), QStringLiteral("/tmp"), QString());
    EXPECT_EQ(dialog.lastRequest()[1], QStringLiteral("/tmp"));
    // The last folder gone: the home again.
    const QString gone = chosen.path();
    // Removes the folder from the disk while it is the remembered one, so the next request finds
    // it missing and falls back.
    chosen.remove();
    dialog.setNextFileName(QString());
    dialog.getOpenFileName(nullptr, QString(), QString(), QString());
    EXPECT_EQ(dialog.lastRequest()[1], QDir::homePath()) << gone.toStdString();
}

TEST_F(MyAppTest, UnknownRouteFailsWithItsName) {
    MyApp app{QString()};
    app.navigator()->pushNamed("/home");
    // An unknown name still opens a route. Its page holds a label with the name instead of the
    // expected content.
    app.navigator()->pushNamed("/home/nothing_here");
    auto* label = app.navigator()->currentRoute()->page()->findChild<QLabel*>("routeError");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Invalid route: /home/nothing_here");
}

TEST_F(MyAppTest, HomeRouteChoosesTheLayoutWhenItIsBuiltAndStartsDiscovery) {
    MyApp app{QString()};
    // The size is given directly, without resizing the window, as the layout is chosen from this
    // value when the home page is built: 1024 gives the tablet page, 800 the phone one.
    SizeExtension::setWindowSize({1024, 768});
    app.navigator()->pushNamed("/home");
    EXPECT_EQ(top(app.navigator()), "HomeTablet");
    EXPECT_EQ(app.navigator()->currentRoute()->name(), "/home");
    EXPECT_EQ(discoveryStarts, 1);
    // The page's message-bar area is where the view-model shows its connection messages.
    auto* host = app.navigator()->currentRoute()->page()->findChild<MessageBarHostWidget*>();
    ASSERT_NE(host, nullptr);
    // The view-model keeps the host as its interface type, so the widget is cast to that type
    // before the pointers are compared.
    EXPECT_EQ(qorControlViewModelProvider().homeContext(), static_cast<MessageBarHost*>(host));
    SizeExtension::setWindowSize({800, 700});
    EXPECT_EQ(top(app.navigator()), "HomeTablet");  // a layout change does not exchange the page
    // A replacement builds a new home page, and this one takes the layout of the size set above.
    app.navigator()->pushReplacementNamed("/home");
    EXPECT_EQ(top(app.navigator()), "Home");
    EXPECT_EQ(discoveryStarts, 1);  // once for the life of the process
}

// The home page keeps the layout it was built in for its life: a resize across 1024 rescales within it and
// never switches the settings list's navigation rule or the design size. The layout's first pages before home
// follow the window.
TEST_F(MyAppTest, AResizeAcross1024KeepsTheHomePagesLayoutAndItsNavigationRule) {
    // The size the home page is built at, the size the window then gets, and what must still hold
    // after that. In the phone layout a tap on a row opens a page and leaves the pane alone; in
    // the wide one the pane changes and home stays on top.
    struct Case {
        QSize built, resized;
        const char* home;
        bool phone;
        QSizeF design;
        const char* row;
        const char* topAfterTap;
        SettingSubDisplay pane;
    } cases[] = {
        // (without a device the list has its device-free rows; they follow the same rule as the others)
        {{900, 800}, {1200, 800}, "Home", true, {700, 1000}, "nav.aboutApp", "AboutAppScreen", SettingSubDisplay::init},
        {{1024, 768}, {900, 800}, "HomeTablet", false, {1024, 768}, "nav.aboutApp", "HomeTablet", SettingSubDisplay::aboutApp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        // The chosen pane is shared state. Without this, a value from before could pass for the
        // result of the tap.
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        {
            MyApp app{QString()};
            app.resize(c.built);
            app.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
            app.navigator()->pushNamed("/home");
            ASSERT_EQ(top(app.navigator()), c.home);
            app.resize(c.resized);
            QCoreApplication::processEvents();
            // The window size does follow the resize; only the layout and the design size stay as
            // they were built.
            EXPECT_EQ(SizeExtension::windowSize().width(), c.resized.width());
            EXPECT_EQ(look().isPhoneScreen(), c.phone);
            EXPECT_EQ(SizeExtension::designSize(), c.design);
            // The desktop home makes its settings section when it is first shown.
            if (!c.phone) navigationProvider().set(NavigationSection::settings);
            QCoreApplication::processEvents();
            auto* list = app.navigator()->currentRoute()->page()->findChild<SettingScreen*>();
            ASSERT_NE(list, nullptr);
            // The cast of a null row stays null, so the check after it also covers a row that is
            // missing.
            auto* row = static_cast<TapArea*>(list->row(c.row));
            ASSERT_NE(row, nullptr);
            row->tap();
            EXPECT_EQ(top(app.navigator()), c.topAfterTap);
            EXPECT_EQ(settingSubDisplayProvider().value(), c.pane);
        }
        navigationProvider().set(NavigationSection::control);
        // The home page is gone: the layout follows the window again.
        EXPECT_EQ(look().isPhoneScreen(), c.resized.width() < 1024);
    }
    settingSubDisplayProvider().set(SettingSubDisplay::init);
}

TEST_F(MyAppTest, EveryPopClearsThePairingFlagAndReplacementDoesNot) {
    MyApp app{QString()};
    Navigator* nav = app.navigator();
    nav->pushNamed("/home");
    nav->pushNamed("/home/pairing_guidance/top");
    // Opening the pairing guidance sets the flag. No test code does it here.
    EXPECT_TRUE(globalState().pairingGuidanceOpen);
    // A replacement takes a route away without a pop, so moving on within the guidance keeps the
    // flag.
    nav->pushReplacementNamed("/home/pairing_guidance/first");
    EXPECT_TRUE(globalState().pairingGuidanceOpen);
    nav->pushNamed("/home/about_app");
    nav->pop();  // any route
    EXPECT_FALSE(globalState().pairingGuidanceOpen);
    // Set by hand, as the pop before has cleared it and opening a dialog does not set it.
    globalState().pairingGuidanceOpen = true;
    nav->showDialog([] { return new QLabel("d"); });
    nav->pop();  // a dialog is a route too
    EXPECT_FALSE(globalState().pairingGuidanceOpen);
}

TEST_F(MyAppTest, ConsentPagesStoreAndMoveOnOnlyUnderTheirOwnNames) {
    // Agreeing stores the version of the look in use. The scope is opened before the root is
    // built, so the version holds for the root's whole life.
    ScopedLook version(Look().withAppVersion("1.0.0(1)"));
    MyApp app{QString()};
    Navigator* nav = app.navigator();
    auto& settings = AppSettingsRepository::instance();

    nav->pushNamed("/home");
    nav->pushNamed("/home/eula");  // reading mode
    auto* eula = dynamic_cast<EulaScreen*>(nav->currentRoute()->page());
    ASSERT_NE(eula, nullptr);
    EXPECT_FALSE(eula->isConsentStep());
    // Opened under /home, the page does nothing on agreement: no version is stored and the stack
    // stays as it is.
    eula->agree();
    EXPECT_FALSE(settings.getEulaAgreedVersion().has_value());
    EXPECT_EQ(nav->depth(), 2);

    nav->pushNamed("/home/privacy_policy");  // settings mode: the box stores the answer at once
    auto* pp = dynamic_cast<PrivacyPolicyScreen*>(nav->currentRoute()->page());
    ASSERT_NE(pp, nullptr);
    EXPECT_TRUE(pp->agreeBox()->isChecked());  // nothing stored: ticked
    // The stored "false" comes back further down, as the starting state of the box in the consent
    // step.
    pp->agreeBox()->setChecked(false);
    EXPECT_EQ(settings.getPrivacyPolicyAgreement(), false);
    EXPECT_EQ(nav->depth(), 3);  // the page stays open

    // The consent steps.
    nav->popUntil("/home");
    // Home is all that is left after popUntil, so replacing it makes the consent page the only
    // route. Each step then replaces the one before, and the depth is 1 at the end.
    nav->pushReplacementNamed("/eula");
    // The earlier page went with popUntil, so the pointer is taken again from the current route.
    eula = dynamic_cast<EulaScreen*>(nav->currentRoute()->page());
    ASSERT_TRUE(eula && eula->isConsentStep());
    eula->agree();
    EXPECT_EQ(settings.getEulaAgreedVersion(), QString("1.0.0(1)"));
    EXPECT_EQ(nav->currentRoute()->name(), "/privacy_policy");
    pp = dynamic_cast<PrivacyPolicyScreen*>(nav->currentRoute()->page());
    ASSERT_NE(pp, nullptr);
    EXPECT_FALSE(pp->agreeBox()->isChecked());  // starts from the stored answer
    // Agreeing stores true although the box is not ticked, tells the notifier that the version
    // check depends on, and opens home.
    pp->agree();
    EXPECT_EQ(settings.getPrivacyPolicyAgreement(), true);
    EXPECT_TRUE(privacyPolicyAgreementNotifier().value());
    EXPECT_EQ(nav->currentRoute()->name(), "/home");
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(MyAppTest, FirstStartGoesFromTheSplashThroughBothConsentStepsToHome) {
    ScopedLook version(Look().withAppVersion("2.0.0(7)"));
    // No start name, so the run begins at the splash. With no agreement stored, the splash leads
    // to the licence step and not straight to home.
    MyApp app;
    app.resize(1024, 768);
    Navigator* nav = app.navigator();
    clock->advance(Millis(5000));  // the splash's animation has run
    ASSERT_EQ(nav->currentRoute()->name(), "/eula");
    // The real buttons are pressed here, so their connection to the agreement is covered as well,
    // not just the methods.
    dynamic_cast<EulaScreen*>(nav->currentRoute()->page())->agreeButton()->click();
    ASSERT_EQ(nav->currentRoute()->name(), "/privacy_policy");
    nav->currentRoute()->page()->findChild<ElevatedButton*>("agreeButton")->click();
    EXPECT_EQ(nav->currentRoute()->name(), "/home");
    EXPECT_EQ(top(nav), "HomeTablet");
    // Splash and consent steps have all been replaced, so no way leads back to them from home.
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(AppSettingsRepository::instance().getEulaAgreedVersion(), QString("2.0.0(7)"));
    EXPECT_EQ(AppSettingsRepository::instance().getPrivacyPolicyAgreement(), true);
    // Discovery begins with the home page, and going through the consent steps does not start it a
    // second time.
    EXPECT_EQ(discoveryStarts, 1);
}

}  // namespace
