// The message bar of a page: one bar at a time, its duration on the fake clock, its button, dismissal.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "view/common/message_bar_host_widget.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"

namespace {

struct Page {
    ScopedFakeScheduler clock;
    QWidget page;
    MessageBarHostWidget* host;
    Page() {
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        page.resize(800, 600);
        host = new MessageBarHostWidget(&page);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
};

MessageBar bar(const QString& text, int seconds = 5, QString action = {}, std::function<void()> onAction = {}) {
    MessageBar b;
    b.text = text;
    b.durationS = seconds;
    b.actionLabel = std::move(action);
    b.onAction = std::move(onAction);
    return b;
}

TEST(MessageBarHostWidget, StaysForItsDurationAtTheBottom) {
    for (int seconds : {5, 10}) {
        Page p;
        p.host->showMessageBar(bar(QStringLiteral("Log download completed."), seconds));
        ASSERT_TRUE(p.host->hasBar());
        EXPECT_EQ(p.host->geometry().bottom(), p.page.height() - 1);
        EXPECT_EQ(p.host->width(), p.page.width());
        p.clock->advance(Millis(seconds * 1000 - 1));
        EXPECT_TRUE(p.host->hasBar()) << seconds;
        p.clock->advance(Millis(1));
        EXPECT_FALSE(p.host->hasBar()) << seconds;
    }
}

TEST(MessageBarHostWidget, ANewBarReplacesTheShowingOneAndKeepsItsOwnTime) {
    Page p;
    p.host->showMessageBar(bar(QStringLiteral("first")));
    p.clock->advance(Millis(4000));
    p.host->showMessageBar(bar(QStringLiteral("second")));
    EXPECT_EQ(p.host->currentText(), QStringLiteral("second"));
    EXPECT_EQ(p.host->shownCount(), 2);
    p.clock->advance(Millis(1500));  // the first bar's time is over; the second stays
    EXPECT_TRUE(p.host->hasBar());
    p.clock->advance(Millis(3500));
    EXPECT_FALSE(p.host->hasBar());
}

TEST(MessageBarHostWidget, ButtonRunsItsActionAndHideDismisses) {
    Page p;
    int pressed = 0;
    p.host->showMessageBar(bar(QStringLiteral("TK : connected"), 5, QStringLiteral("Switching devices"), [&] {
        ++pressed;
        p.host->hideCurrentMessageBar();
    }));
    ASSERT_NE(p.host->actionButton(), nullptr);
    EXPECT_EQ(p.host->currentActionLabel(), QStringLiteral("Switching devices"));
    QTest::mouseClick(p.host->actionButton(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(p.host->hasBar());

    p.host->showMessageBar(bar(QStringLiteral("plain")));
    EXPECT_EQ(p.host->actionButton(), nullptr);
    p.host->hideCurrentMessageBar();
    EXPECT_FALSE(p.host->hasBar());
    p.host->hideCurrentMessageBar();  // nothing showing: no effect
    EXPECT_EQ(MessageBarHostWidget::of(&p.page), p.host);
}

TEST(MessageBarHostWidget, DeviceNamesArePlainText) {
    Page p;
    const QString name = QStringLiteral("<b>TK</b> &amp; co : connected");
    p.host->showMessageBar(bar(name));
    auto* label = p.host->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), name);
}

TEST(MessageBarHostWidget, SwipeDownDismisses) {
    Page p;
    p.host->showMessageBar(bar(QStringLiteral("swipe me")));
    QWidget* w = p.host->barWidget();
    const QPoint start = w->mapTo(&p.page, QPoint(20, 5));
    QTest::mousePress(p.page.windowHandle(), Qt::LeftButton, {}, start);
    QTest::mouseMove(p.page.windowHandle(), start + QPoint(0, 30));
    QTest::mouseRelease(p.page.windowHandle(), Qt::LeftButton, {}, start + QPoint(0, 30));
    EXPECT_FALSE(p.host->hasBar());
}


// One rule for the window: a message raised by any page shows on the host of the topmost page or dialog,
// never under a page pushed over the one that raised it.

struct Window {
    ScopedFakeScheduler clock;
    Navigator nav;
    QWidget* home = nullptr;
    MessageBarHostWidget* homeHost = nullptr;
    Window() {
        Navigator::setTransitionsEnabled(false);
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        nav.resize(800, 600);
        nav.push(std::make_shared<Route>(QStringLiteral("/home"), [this](Route&) {
            home = new QWidget;
            homeHost = new MessageBarHostWidget(home);
            return home;
        }));
        nav.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nav));
    }
    ~Window() { Navigator::setTransitionsEnabled(true); }
    // A pushed page with no host of its own, holding one control.
    QWidget* pushPlainPage() {
        QWidget* control = nullptr;
        nav.push(std::make_shared<Route>(QString(), [&control](Route&) {
            auto* page = new QWidget;
            control = new QWidget(page);
            return page;
        }));
        return control;
    }
};

TEST(MessageBarHostRule, AMessageShowsOnTheTopmostPageOrDialogWhoeverRaisedIt) {
    Window w;
    // Home on top: its own host.
    EXPECT_EQ(MessageBarHostWidget::of(w.home), w.homeHost);

    // A pushed page without a host (product information, about): a host is made on it, and the home page's
    // host (the view-model's place) hands its messages up to it.
    QWidget* control = w.pushPlainPage();
    MessageBarHostWidget* pageHost = MessageBarHostWidget::of(control);
    ASSERT_NE(pageHost, nullptr);
    EXPECT_NE(pageHost, w.homeHost);
    EXPECT_EQ(pageHost->parentWidget(), w.nav.currentRoute()->container());
    EXPECT_EQ(MessageBarHostWidget::of(w.home), pageHost);  // raised by the page underneath: still on top
    w.homeHost->showMessageBar(bar(QStringLiteral("Blinking")));
    EXPECT_FALSE(w.homeHost->hasBar());
    ASSERT_TRUE(pageHost->hasBar());
    EXPECT_EQ(pageHost->currentText(), "Blinking");
    EXPECT_TRUE(pageHost->isVisible());
    EXPECT_EQ(pageHost->geometry().bottom(), w.nav.height() - 1);
    // Dismissal through the home page's host reaches the bar that shows.
    w.homeHost->hideCurrentMessageBar();
    EXPECT_FALSE(pageHost->hasBar());

    // A dialog over the page: the message is on the dialog's barrier, over everything.
    w.nav.showDialog([] { return new QWidget; });
    MessageBarHostWidget* dialogHost = MessageBarHostWidget::of(control);
    ASSERT_NE(dialogHost, nullptr);
    EXPECT_NE(dialogHost, pageHost);
    EXPECT_EQ(dialogHost->parentWidget(), w.nav.currentRoute()->container());
    w.homeHost->showMessageBar(bar(QStringLiteral("Offline")));
    EXPECT_TRUE(dialogHost->hasBar());
    EXPECT_FALSE(pageHost->hasBar());

    // Back on the home page: its own host again, once per host (no second host is made).
    w.nav.pop();
    w.nav.pop();
    EXPECT_EQ(MessageBarHostWidget::of(w.home), w.homeHost);
    w.homeHost->showMessageBar(bar(QStringLiteral("Connected")));
    EXPECT_TRUE(w.homeHost->hasBar());
    EXPECT_EQ(w.home->findChildren<MessageBarHostWidget*>().size(), 1);
}

// A dialog closing under the bar it showed hands the bar to the page beneath: text, button and the rest of its
// time go along; a host without a bar hands nothing.
TEST(MessageBarHostRule, AHandedBarKeepsItsButtonAndTheRestOfItsTime) {
    Window w;
    w.nav.showDialog([] { return new QWidget; });
    MessageBarHostWidget* dialogHost = MessageBarHostWidget::of(w.home);
    ASSERT_NE(dialogHost, w.homeHost);
    int pressed = 0;
    w.homeHost->showMessageBar(bar(QStringLiteral("Failed"), 4, QStringLiteral("Retry"), [&] { ++pressed; }));
    ASSERT_TRUE(dialogHost->hasBar());
    w.clock->advance(Millis(2500));

    w.nav.pop();
    dialogHost->handBarTo(MessageBarHostWidget::of(w.home));
    EXPECT_FALSE(dialogHost->hasBar());
    ASSERT_TRUE(w.homeHost->hasBar());
    EXPECT_TRUE(w.homeHost->isVisible());
    EXPECT_EQ(w.homeHost->currentText(), QStringLiteral("Failed"));
    ASSERT_NE(w.homeHost->actionButton(), nullptr);
    QTest::mouseClick(w.homeHost->actionButton(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    w.clock->advance(Millis(1499));
    EXPECT_TRUE(w.homeHost->hasBar());
    w.clock->advance(Millis(1));
    EXPECT_FALSE(w.homeHost->hasBar());

    dialogHost->handBarTo(w.homeHost);
    EXPECT_FALSE(w.homeHost->hasBar());
}

TEST(MessageBarHostRule, OutsideANavigatorTheNearestPageHostShows) {
    Page p;
    auto* inner = new QWidget(&p.page);
    auto* deeper = new QWidget(inner);
    EXPECT_EQ(MessageBarHostWidget::of(deeper), p.host);
    QWidget lone;
    EXPECT_EQ(MessageBarHostWidget::of(&lone), nullptr);
}

}  // namespace
