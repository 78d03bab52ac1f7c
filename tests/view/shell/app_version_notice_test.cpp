// The update notice of the version check: shown on the current page's message-bar host, in the UI language,
// with the server's message as plain text, the details button with its launch icon and the download page.
#include <QLabel>
#include <QTest>

#include "platform/browser_opener.h"
#include "platform/network_settings.h"
#include "state/providers.h"
#include "support/fake_http_client.h"
#include "support/version_file_fixtures.h"
#include "view/common/icon_glyph.h"
#include "view/common/message_bar_host_widget.h"
#include "view/shell/app_version_check_service.h"
#include "view/shell/shell_fixture.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"

namespace {

// The builder runs when the route makes its page. The page gets the route's name as its object
// name, and a host, if asked for, is the page's child and is deleted with it.
RoutePtr page(const QString& name, bool withHost) {
    return std::make_shared<Route>(name, [name, withHost](Route&) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(name);
        if (withHost) new MessageBarHostWidget(w);
        return w;
    });
}

// The network settings, the browser opener and the locale are shared by the whole process, so both
// SetUp and TearDown put them back. The navigator is shown and exposed before a check runs, since
// a hidden one gets no notice.
class AppVersionNoticeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        networkSettings().reset();
        networkSettings().setSalt(vfix::kSalt);
        networkSettings().setVersionHost("versions.test");
        networkSettings().setSupportHost("support.test");
        browserOpener().setRecordingForTesting(true);
        localeProvider().set("en");
        nav.resize(1024, 768);
        nav.push(page("/home", true));
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    }
    void TearDown() override {
        browserOpener().setRecordingForTesting(false);
        networkSettings().reset();
        localeProvider().set("en");
        ShellTest::TearDown();
    }
    // The answer is tied to this exact address, which follows from the version host given in
    // SetUp. Version 99.0 counts as newer than the running app, so a check finds an update.
    void offer(const QString& jp, const QString& en) {
        http.answer(QStringLiteral("https://versions.test/vovizoz/CORVANE/qor_windows_version.json"),
                    {200, vfix::appVersionFile("99.0", jp, en), {}});
    }
    // Looked up again on each call, because the host depends on the page that is current at that
    // moment. The cast is needed as nav is const inside a const method.
    MessageBarHostWidget* host() const { return AppVersionCheckService::hostFor(const_cast<Navigator*>(&nav)); }
    // The service is a temporary and is gone before the queued work runs, so that work must not
    // need it. Several rounds let a step queued by an earlier step run too.
    void runCheck(const QString& locale) {
        AppVersionCheckService().checkAndNotify(&nav, locale);
        for (int i = 0; i < 5; ++i) clock->runPending();
    }

    FakeHttpClient http;
    Navigator nav;
};

TEST_F(AppVersionNoticeTest, EnglishNoticeWithTheDetailsButton) {
    offer("新版あり", "<b>Faster pairing</b>");
    runCheck("en");
    MessageBarHostWidget* h = host();
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->hasBar());
    // The English notice puts a space before the server's message. The Japanese one adds it
    // directly.
    EXPECT_EQ(h->currentText(), QStringLiteral("A new version of the app is available. Click \"Click here for details\" to "
                                               "see the contents. <b>Faster pairing</b>"));
    // Markup from the server shows as typed.
    for (QLabel* l : h->barWidget()->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_EQ(h->currentActionLabel(), "Click here for details");
    ASSERT_TRUE(h->actionIcon());
    EXPECT_EQ(h->actionIcon()->codepoint(), MaterialIcons::launch);
    EXPECT_DOUBLE_EQ(h->actionIcon()->iconSize(), SizeExtension::wMax(20));
    // White at alpha 0xE6, which is 230 of 255 or about 90 % opaque.
    EXPECT_EQ(h->actionIcon()->color().rgba(), 0xE6FFFFFFu);

    QTest::mouseClick(h->actionButton(), Qt::LeftButton);
    ASSERT_EQ(browserOpener().openedUrls().size(), 1);
    EXPECT_EQ(browserOpener().openedUrls().first().toString(),
              "https://support.test/support/global/cs/audio/download/qor/download/index.html");
    // The bar stays until its 10 s are over.
    EXPECT_TRUE(h->hasBar());
    // 9999 ms and then 1 ms make exactly 10000, so both sides of the limit are checked.
    clock->advance(Millis(9999));
    EXPECT_TRUE(h->hasBar());
    clock->advance(Millis(1));
    EXPECT_FALSE(h->hasBar());
}

TEST_F(AppVersionNoticeTest, JapaneseNoticeRunsIntoItsMessage) {
    localeProvider().set("ja");
    offer("新版あり", "New");
    runCheck("ja");
    ASSERT_TRUE(host() && host()->hasBar());
    EXPECT_EQ(host()->currentText(),
              QStringLiteral("アプリの最新バージョンがあります。内容については「詳細はコチラ」からご覧ください。新版あり"));
    EXPECT_EQ(host()->currentActionLabel(), QStringLiteral("詳細はコチラ"));
    QTest::mouseClick(host()->actionButton(), Qt::LeftButton);
    ASSERT_EQ(browserOpener().openedUrls().size(), 1);
    // The Japanese details page has a path of its own, not just another language under the English
    // one.
    EXPECT_EQ(browserOpener().openedUrls().first().toString(), "https://support.test/support/software/qor/download/index.html");
}

TEST_F(AppVersionNoticeTest, OnTheCurrentPageAndNotForAHiddenContext) {
    offer("", "x");
    // A page without a message bar of its own on top: the notice shows on it all the same (one is made there),
    // not under it on the home page.
    nav.push(page("/home/about_app", false));
    runCheck("en");
    ASSERT_TRUE(host());
    EXPECT_TRUE(host()->hasBar());
    // The host made for a page without one belongs to the route's container, not to the page
    // widget.
    EXPECT_EQ(host()->parentWidget(), nav.currentRoute()->container());
    nav.pop();
    nav.hide();
    runCheck("en");
    ASSERT_TRUE(host());
    EXPECT_FALSE(host()->hasBar());
    nav.show();
    // The check skipped while hidden leaves nothing behind that would hold back this one.
    runCheck("en");
    EXPECT_TRUE(host()->hasBar());
}

}  // namespace
