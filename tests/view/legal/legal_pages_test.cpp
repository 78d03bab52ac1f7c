// The consent pages through the real routes: the licence text by stored language and its marker, the
// agreed version stored before the privacy step, the privacy answers and what they fetch, the settings box.
#include <QApplication>
#include <QLabel>

#include "platform/browser_opener.h"
#include "repositories/app_settings_repository.h"
#include "state/providers.h"
#include "support/scoped_look.h"
#include "view/common/message_bar_host_widget.h"
#include "view/legal/eula_screen.h"
#include "view/legal/privacy_policy_address.h"
#include "view/legal/privacy_policy_screen.h"
#include "view/shell/initialize_app.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view/theme/elevated_button.h"

namespace {
// Puts the real route table on a navigator of its own and swaps the two outward effects for
// something countable: a firmware download becomes a counter and an opened address a recorded
// entry. The tests then press real buttons and read the repository, the notifier and these
// records.
class ConsentTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        configureRoutes(nav, services());
        nav.resize(1024, 768);
        // The starter holds a pointer to this fixture, so TearDown has to take it away again
        // before the fixture is destroyed.
        setFirmwareDownloadStarter([this] { ++downloads; });
        // Starts the live answer at false, so a true seen later can be put down to the button
        // pressed in the test.
        privacyPolicyAgreementNotifier().set(false);
        browserOpener().setRecordingForTesting(true);
    }
    // Clears the hooks first and runs the base tear-down last, the reverse of SetUp. This also
    // runs after a failed ASSERT, so a test that installs an asset reader need not remove it
    // itself.
    void TearDown() override {
        setFirmwareDownloadStarter(nullptr);
        EulaScreen::setAssetReaderForTesting(nullptr);
        browserOpener().setRecordingForTesting(false);
        ShellTest::TearDown();
    }
    template <class T>
    T* top() {
        // Gives null when the top page is of another type, so callers assert the result before
        // using it. At least one route must have been pushed, because the current route is
        // dereferenced unchecked.
        return dynamic_cast<T*>(nav.currentRoute()->page());
    }
    // This version is the one the licence step is expected to store. As a member it is built
    // before SetUp, and being declared ahead of nav it outlives the pages nav holds.
    ScopedLook ownLook{Look().withAppVersion(QStringLiteral("3.1.0(12)"))};
    Navigator nav;
    int downloads = 0;
};

// Records the agreed version at the moment the privacy page replaces the licence page.
struct VersionAtReplace : RouteObserver {
    // Stays empty when no replacement happens, so comparing it with a version string also fails if
    // the privacy page never replaced the licence page.
    std::optional<QString> seen;
    void didReplace(Route*, Route*) override { seen = AppSettingsRepository::instance().getEulaAgreedVersion(); }
};
}  // namespace

TEST_F(ConsentTest, LicenceTextFollowsTheStoredLanguageAndIsSplitAtTheMarker) {
    EXPECT_EQ(EulaScreen::assetPath(services().appSettings), "assets/eula_windows_ja.txt");  // nothing stored
    AppSettingsRepository::instance().setLanguage("en");
    EXPECT_EQ(EulaScreen::assetPath(services().appSettings), "assets/eula_windows_en.txt");
    AppSettingsRepository::instance().setLanguage("ja");
    EXPECT_EQ(EulaScreen::assetPath(services().appSettings), "assets/eula_windows_ja.txt");

    // Our own texts hold the marker exactly once, in both languages.
    for (const char* lang : {"ja", "en"}) {
        AppSettingsRepository::instance().setLanguage(lang);
        EulaScreen page(services().appSettings);
        // Text on both sides shows that the marker stands inside the licence and not at one end.
        // The text is split at a marker, so a second one would turn up in the part after the
        // button.
        EXPECT_FALSE(page.textBeforeButton().trimmed().isEmpty()) << lang;
        EXPECT_FALSE(page.textAfterButton().trimmed().isEmpty()) << lang;
        EXPECT_FALSE(page.textAfterButton().contains(EulaScreen::marker)) << lang;
    }

    // The replacement reader ignores the path and gives the same text for any language. Without a
    // marker there is nothing to split at: the whole text goes before the button and the rest is
    // empty, so no licence text is lost.
    EulaScreen::setAssetReaderForTesting([](const QString&) { return QStringLiteral("whole text, no marker"); });
    EulaScreen page(services().appSettings);
    EXPECT_EQ(page.textBeforeButton(), "whole text, no marker");
    EXPECT_TRUE(page.textAfterButton().isEmpty());
}

// The observer reads the repository while the page is being replaced. Checking the stored version
// after the click would also pass if it were written too late, once the privacy page was already
// up.
TEST_F(ConsentTest, AgreeAndStartUsingStoresTheVersionBeforeThePrivacyStep) {
    VersionAtReplace observer;
    nav.addObserver(&observer);
    nav.pushNamed("/eula");
    auto* eula = top<EulaScreen>();
    ASSERT_TRUE(eula && eula->isConsentStep());
    // isVisible() is true only when the parents are shown too, so the navigator is shown before
    // the button is checked. The heading is asked isHidden() instead, which tells whether it was
    // itself hidden.
    nav.show();
    EXPECT_TRUE(eula->agreeButton()->isVisible());
    EXPECT_FALSE(eula->findChild<QWidget*>("eulaHeading")->isHidden());
    eula->agreeButton()->click();
    EXPECT_EQ(observer.seen, QString("3.1.0(12)"));
    EXPECT_EQ(nav.currentRoute()->name(), "/privacy_policy");
    // Still one route: the privacy page took the licence page's place, so there is no licence page
    // beneath it to go back to.
    EXPECT_EQ(nav.depth(), 1);
    // The observer is a local and nav is a member that outlives it, so it must be taken off the
    // list before the test returns.
    nav.removeObserver(&observer);
}

TEST_F(ConsentTest, AgreeStoresTrueAndFetchesOnceDisagreeStoresFalseAndFetchesNothing) {
    struct Case {
        const char* button;
        bool stored;
        int fetches;
    };
    for (const Case& c : {Case{"agreeButton", true, 1}, Case{"disagreeButton", false, 0}}) {
        SCOPED_TRACE(c.button);
        downloads = 0;
        // Empties the stored answers between the cases; otherwise the true stored by the first
        // case would still be there when the second begins.
        prefs.clear();
        nav.pushReplacementNamed("/privacy_policy");
        auto* page = top<PrivacyPolicyScreen>();
        ASSERT_TRUE(page && page->isConsentStep());
        page->findChild<ElevatedButton*>(c.button)->click();
        EXPECT_EQ(AppSettingsRepository::instance().getPrivacyPolicyAgreement(), c.stored);
        // The stored answer and the notifier are two copies of one value and must agree. The
        // notifier still holds true from the first case, so false in the second is a real change.
        EXPECT_EQ(privacyPolicyAgreementNotifier().value(), c.stored);
        EXPECT_EQ(downloads, c.fetches);
        EXPECT_EQ(nav.currentRoute()->name(), "/home");
    }
}

// The same page class serves two routes: /privacy_policy is the consent step with buttons, and
// /home/privacy_policy the settings page with a box that acts on each click.
TEST_F(ConsentTest, SettingsModeBoxStartsTickedWhenNothingIsStoredAndStoresEveryChange) {
    nav.pushNamed("/home");
    nav.pushNamed("/home/privacy_policy");
    auto* page = top<PrivacyPolicyScreen>();
    ASSERT_TRUE(page && !page->isConsentStep());
    nav.show();
    EXPECT_TRUE(page->agreeBox()->isVisible());
    EXPECT_FALSE(page->agreeButton()->isVisible());
    EXPECT_TRUE(page->agreeBox()->isChecked());

    page->agreeBox()->click();  // untick: false at once, nothing fetched
    EXPECT_EQ(AppSettingsRepository::instance().getPrivacyPolicyAgreement(), false);
    EXPECT_EQ(downloads, 0);
    page->agreeBox()->click();  // tick again: true, the version files are asked for
    EXPECT_EQ(AppSettingsRepository::instance().getPrivacyPolicyAgreement(), true);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(nav.depth(), 2);  // the page stays

    nav.pop();
    // Written straight to the repository after the first page is gone, so the new page can have
    // the unticked state only from what it reads when it is built.
    AppSettingsRepository::instance().setPrivacyPolicyAgreement(false);
    nav.pushNamed("/home/privacy_policy");
    EXPECT_FALSE(top<PrivacyPolicyScreen>()->agreeBox()->isChecked());  // the stored answer
}

// The address follows localeProvider(), the interface language, whereas the licence text above
// follows the language stored in the settings. The two sources are set separately.
TEST_F(ConsentTest, ThePolicyOpensInTheBrowserInTheInterfaceLanguage) {
    for (const char* lang : {"ja", "en"}) {
        localeProvider().set(lang);
        // Each round starts with an empty record, so a size of 1 means that this click opened
        // exactly one address.
        browserOpener().clearOpenedUrls();
        PrivacyPolicyScreen page(services().appSettings, services().state);
        page.browserButton()->click();
        ASSERT_EQ(browserOpener().openedUrls().size(), 1) << lang;
        const QUrl url = browserOpener().openedUrls().first();
        EXPECT_EQ(url.scheme(), "https");
        EXPECT_EQ(url.path(), QString(lang) == "ja" ? PrivacyPolicyAddress::japanesePath : PrivacyPolicyAddress::englishPath);
    }
    localeProvider().set("en");
}

// A message bar shown on the privacy step (a storage trouble, say) never lies over its buttons: at every window
// height the two buttons stay in sight and can be pressed.
TEST_F(ConsentTest, AMessageBarLeavesThePrivacyButtonsInSight) {
    nav.show();
    for (const QSize size : {QSize(1024, 768), QSize(800, 600), QSize(336, 489)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        nav.resize(size);
        nav.pushReplacementNamed("/privacy_policy");
        auto* page = top<PrivacyPolicyScreen>();
        ASSERT_TRUE(page);
        // Lets the new size and the replaced page settle before anything is measured; positions
        // read earlier could belong to the old layout.
        QApplication::processEvents();
        MessageBarHostWidget* host = MessageBarHostWidget::of(page);
        ASSERT_TRUE(host);
        MessageBar bar;
        bar.text = QStringLiteral("Your changes could not be saved. Check the free space and that the app's folders can "
                                  "be written; the app saves them again with the next change.");
        // Keeps the bar from timing out while the rectangles are compared.
        bar.durationS = MessageBar::untilDismissed;
        host->showMessageBar(bar);
        QApplication::processEvents();
        ASSERT_TRUE(host->hasBar());
        // Both the bar and the buttons are mapped into the page's coordinates, because rectangles
        // taken relative to different parents cannot be compared. QRect::intersects needs a shared
        // pixel, so a bar that ends right above a button passes.
        const QRect barRect(host->barWidget()->mapTo(page, QPoint(0, 0)), host->barWidget()->size());
        for (ElevatedButton* b : {page->agreeButton(), page->disagreeButton()}) {
            ASSERT_TRUE(b->isVisible());
            const QRect r(b->mapTo(page, QPoint(0, 0)), b->size());
            EXPECT_FALSE(barRect.intersects(r)) << b->objectName().toStdString();
        }
        host->hideCurrentMessageBar();
    }
}
