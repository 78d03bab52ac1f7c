// The home page's message bar: one bar at a time, its duration on the fake clock, its button, dismissal.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "view/common/message_bar_host_widget.h"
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

}  // namespace
