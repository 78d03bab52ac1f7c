/*
 * Drives the about page with mouse clicks and direct calls, then checks the outcome in the state
 * holders, the two stores and the widget tree. The fixture gives each test an in-memory encrypted
 * store, a navigator with routes, known holder values and a recorder in place of the process exit.
 * Some tests open the page through its route, others build it straight from the services. Timed
 * behaviour is stepped on the clock by hand, and deferred deletions are flushed by hand before
 * widgets are looked up again.
 */
#include <optional>
// The about page: its rows, the language panel in both interfaces, the notice switch and its run-time flag,
// the diagnostic gesture on the fake clock, and Init App with its latch.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/reset_latch.h"
#include "state/preferences_service.h"
#include "state/providers.h"
#include "view/about/about_app.h"
#include "view/about/init_app_dialog.h"
#include "view/common/animated_blink.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_switch_list_tile.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view/theme/elevated_button.h"
#include "view/shell/services_with.h"
#include "services/device_objects.h"

namespace {
// The process-wide hooks point into this object while a test runs: the encrypted store at secure,
// the exit handler at exits. TearDown must therefore detach both before the members are destroyed.
class AboutAppTest : public ShellTest {
protected:
    // The base set-up comes first, since the steps after it use the services and the shared
    // providers. The holders are then put at fixed values: English for the text checks, no
    // lumenfall edition seen so that the mascot rows start hidden, the notice on and diagnostics
    // off.
    void SetUp() override {
        ShellTest::SetUp();
        setEncryptedStore(&secure);
        BasePreferencesRepository::init();
        configureRoutes(nav, services());
        nav.resize(1024, 768);
        nav.pushNamed("/home");
        nav.show();
        localeProvider().set("en");
        editionsConnectedNotifier().find(Model::tkvrm20x, Region::lumenfall)->set(false);
        speakerSettingNoticeProvider().set(true);
        diagnosticProvider().set(false);
        // Records the exit code instead of ending the test process, so a test can check both the
        // code and the moment it arrives.
        AboutApp::exiter() = [this](int code) { exits.push_back(code); };
    }
    // The exit handler captured this, so it is replaced by one that does nothing. The reset latch
    // is released because a completed Init App leaves it set, and later tests could not write to
    // the stores.
    void TearDown() override {
        AboutApp::exiter() = [](int) {};
        releaseResetLatchForTesting();
        setEncryptedStore(nullptr);
        ShellTest::TearDown();
    }
    // Goes through the route, so the page sits on top of the home route as it does in the app.
    // EXPECT_EQ does not stop the test, and the result is null when the screen holds no AboutApp.
    AboutApp* open() {
        nav.pushNamed("/home/about_app");
        clock->runPending();
        auto* screen = nav.currentRoute()->page();
        EXPECT_EQ(screen->objectName(), "AboutAppScreen");
        return screen->findChild<AboutApp*>();
    }
    // Names come in object-tree order, not by position on the screen. isVisibleTo(about) asks
    // whether a row would show if the page did, so hidden rows are left out without depending on
    // the window's own visibility.
    QStringList rowNames(AboutApp* about) {
        QStringList names;
        for (QWidget* w : about->findChildren<QWidget*>()) {
            const QString n = w->objectName();
            if (n.endsWith("Row") && w->parent() && w->isVisibleTo(about)) names << n;
        }
        return names;
    }
    // Clicks near the left edge at half height, then deletes what the click sent to deleteLater().
    // Without that flush a replaced widget could still be found by name in the next check.
    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() / 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* child(AboutApp* a, const char* name) { return a->findChild<QWidget*>(name); }

    InMemoryEncryptedStore secure;
    Navigator nav;
    std::vector<int> exits;
};
}  // namespace

TEST_F(AboutAppTest, RowsInOrderWithTheMascotRowsOnlyOnceALumenfallWasSeen) {
    AboutApp* about = open();
    ASSERT_NE(about, nullptr);
    const QStringList base{"appNameRow", "appVersionRow", "noticeRow", "eulaRow", "privacyPolicyRow", "initAppRow"};
    EXPECT_EQ(rowNames(about), base);
    editionsConnectedNotifier().find(Model::tkvrm20x, Region::lumenfall)->set(true);  // also with no device connected now
    // The rows are rebuilt on the change; the old ones must be gone before the names are
    // collected, or they could be listed as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rowNames(about), (QStringList{"appNameRow", "appVersionRow", "noticeRow", "pombitAppearanceRow",
                                            "pombitAnimationRow", "eulaRow", "privacyPolicyRow", "initAppRow"}));
    pombitMenuHighlightProvider().highlight();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* blink = about->findChild<AnimatedBlink*>("pombitAppearanceBlink");
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->blinking());
    clock->advance(PombitMenuHighlightNotifier::highlightTime);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The blink is looked up again rather than read through the earlier pointer, which may be
    // stale once deferred deletions have run.
    EXPECT_FALSE(about->findChild<AnimatedBlink*>("pombitAppearanceBlink")->blinking());
}

TEST_F(AboutAppTest, LanguagePanelTextsInBothInterfacesAndTheChoiceIsStored) {
    // Expected texts for one interface language: the header names the current language, the other
    // two are the panel's choices. With "ja" the header and the Japanese row both read
    // "日本語/Japanese", and the English row reads "英語/English".
    struct Case {
        const char* locale;
        const char* header;
        const char* ja;
        const char* en;
    };
    for (const Case& c : {Case{"en", "English/英語", "Japanese/日本語", "English/英語"},
                          Case{"ja", "日本語/Japanese", "日本語/Japanese", "英語/English"}}) {
        SCOPED_TRACE(c.locale);
        localeProvider().update(c.locale);
        AboutApp about(aboutOf(services()));
        about.setLanguagePanelExpanded(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(about.findChild<QLabel*>("languageCurrent")->text(), c.header);
        EXPECT_EQ(about.findChild<QWidget*>("language_ja")->findChild<QLabel*>()->text(), c.ja);
        EXPECT_EQ(about.findChild<QWidget*>("language_en")->findChild<QLabel*>()->text(), c.en);
        EXPECT_NE(about.findChild<QWidget*>(QString("language_") + c.locale)->findChild<QWidget*>("radioSelected"), nullptr);
    }
    // The loop ended with the locale at "ja", so choosing English here is a real change and not a
    // repeat of the current value.
    AboutApp about(aboutOf(services()));
    about.setLanguagePanelExpanded(true);
    click(about.findChild<QWidget*>("language_en"));
    EXPECT_EQ(localeProvider().value(), "en");
    EXPECT_EQ(prefs.getString("language"), QString("en"));
}

TEST_F(AboutAppTest, NoticeSwitchStoresTheValueAndSetsTheShownFlagToItsOpposite) {
    AboutApp about(aboutOf(services()));
    // Starts at true so that switching the notice on has to clear it; the click afterwards
    // switches the notice off and must set it again.
    globalState().speakerSettingDialogShown = true;
    about.setNotice(true);
    EXPECT_EQ(prefs.getBool("speakerSettingNotice"), true);
    EXPECT_FALSE(globalState().speakerSettingDialogShown);  // may show again in this run
    click(about.findChild<MySwitchListTile*>("noticeRow"));
    EXPECT_EQ(prefs.getBool("speakerSettingNotice"), false);
    EXPECT_TRUE(globalState().speakerSettingDialogShown);
}

// The count is judged when the window closes, not at the moment the right tap arrives: one tap
// more than diagnosticTapCount leaves the mode off, just as one tap fewer does.
TEST_F(AboutAppTest, ExactlyTheTapCountInOneWindowSwitchesDiagnosticModeOn) {
    struct Case {
        int taps;
        bool phone;
        bool on;
    };
    for (const Case& c : {Case{AboutApp::diagnosticTapCount, false, true}, Case{AboutApp::diagnosticTapCount + 1, false, false},
                          Case{AboutApp::diagnosticTapCount - 1, false, false}, Case{AboutApp::diagnosticTapCount, true, true}}) {
        SCOPED_TRACE(c.taps);
        diagnosticProvider().set(false);
        QWidget home;
        auto* host = new MessageBarHostWidget(&home);
        auto* about = new AboutApp(aboutOf(services()), &home);
        home.resize(600, 800);
        // Pins the 600x800 layout for the phone case only, and releases it at the end of the
        // iteration so the next case starts unpinned.
        std::optional<LayoutPin> layout;
        if (c.phone) layout.emplace(ScreenLayout::forWindow({600, 800}));
        for (int i = 0; i < c.taps; ++i) click(about->findChild<QWidget*>("appNameValue"));
        // Taps on the label and on the version row are not counted.
        click(about->findChild<QWidget*>("appNameRow"));
        click(about->findChild<QWidget*>("appVersionRow"));
        EXPECT_EQ(about->tapCount(), c.taps);
        // The clicks do not move the clock, so one millisecond before the window's end nothing may
        // have switched. The last millisecond closes the window, which sets the mode and returns
        // the count to 0.
        clock->advance(AboutApp::diagnosticTapWindow - Millis(1));
        EXPECT_FALSE(diagnosticProvider().value());
        clock->advance(Millis(1));
        EXPECT_EQ(diagnosticProvider().value(), c.on);
        EXPECT_EQ(about->tapCount(), 0);
        // The message bar is expected only when the mode went on in the phone layout; the first
        // case switches it on without a bar.
        EXPECT_EQ(host->hasBar(), c.on && c.phone);
        if (host->hasBar()) {
            EXPECT_EQ(host->currentText(), "Diagnostic functionality has been activated.");
        }
    }
}

TEST_F(AboutAppTest, InitAppCancelKeepsEverythingOkClearsBothStoresAndEnds) {
    prefs.setString("language", "en");
    prefs.setBool("privacyPolicyAgreement", true);
    secure.values.insert("list", "[{\"uuid\":\"A\"}]");
    AboutApp* about = open();
    about->startInitApp();
    clock->runPending();
    auto* dialog = dynamic_cast<InitAppDialog*>(nav.currentRoute()->page());
    ASSERT_NE(dialog, nullptr);
    // A click outside the dialog must not close it, so the user has to choose one of its buttons.
    EXPECT_FALSE(nav.currentRoute()->barrierDismissible);
    dialog->cancelButton()->click();
    clock->runPending();
    EXPECT_EQ(prefs.getString("language"), QString("en"));
    EXPECT_TRUE(secure.values.contains("list"));
    EXPECT_TRUE(exits.empty());

    about->startInitApp();
    clock->runPending();
    dynamic_cast<InitAppDialog*>(nav.currentRoute()->page())->okButton()->click();
    clock->runPending();
    EXPECT_FALSE(prefs.contains("language"));
    EXPECT_FALSE(prefs.contains("privacyPolicyAgreement"));
    EXPECT_TRUE(secure.values.isEmpty());
    auto* end = dynamic_cast<EndAppDialog*>(nav.currentRoute()->page());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(exits.empty());  // the process ends once the notice is closed

    // While the notice waits, a device authenticates again: its registry save and the window size write nothing.
    corvaneListManager().save();
    prefs.setInt("windowWidth", 1200);
    EXPECT_TRUE(secure.values.isEmpty());
    EXPECT_FALSE(prefs.contains("windowWidth"));

    end->okButton()->click();
    clock->runPending();
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(AboutAppTest, ReadsAndWritesTheHoldersItIsHandedNotTheProcessWideOnes) {
    const PageServices run = services();
    GlobalStateManager ownState(&prefs);
    // Built on the same preferences object as the other tests use, so the checks below compare the
    // holders' values rather than the stored ones.
    StateHolders own(ownState, [] { return QStringLiteral("en"); });
    // Copies the running services and replaces only the state holders and the global state; the
    // clock and the rest stay shared.
    const PageServices handed = servicesWith(run, {.state = &own, .globalState = &ownState});
    own.locale.set("en");
    own.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->set(true);
    own.speakerSettingNotice.set(true);
    own.diagnostic.set(false);
    globalState().speakerSettingDialogShown = false;

    AboutApp about(aboutOf(handed));
    EXPECT_NE(child(&about, "pombitAppearanceRow"), nullptr) << "the mascot rows follow the handed holder";
    own.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->set(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child(&about, "pombitAppearanceRow"), nullptr) << "and its changes";

    // Both sides start from the same values, notice on and shown flag false, so a write to the
    // wrong holder would show up in one of the four checks.
    about.setNotice(false);
    EXPECT_FALSE(own.speakerSettingNotice.value());
    EXPECT_TRUE(ownState.speakerSettingDialogShown);
    EXPECT_TRUE(speakerSettingNoticeProvider().value());
    EXPECT_FALSE(globalState().speakerSettingDialogShown);

    about.chooseLanguage("ja");
    EXPECT_EQ(own.locale.value(), "ja");
    EXPECT_EQ(localeProvider().value(), "en");

    for (int i = 0; i < AboutApp::diagnosticTapCount; ++i) about.tapAppName();
    clock->advance(AboutApp::diagnosticTapWindow);
    EXPECT_TRUE(own.diagnostic.value());
    EXPECT_FALSE(diagnosticProvider().value());
}
