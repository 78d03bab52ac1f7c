// The overlaid scroll bar mirrors the area's own bar: range, page step (the handle's length) and value, after
// every change of the area's size, in both directions.
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "view/common/overlay_scroll_bar.h"

namespace {

TEST(OverlayScrollBar, MirrorsTheAreasBarAfterEveryResize) {
    ScopedFakeScheduler clock;
    QScrollArea area;
    auto* content = new QWidget;
    content->setMinimumHeight(1200);
    area.setWidget(content);
    area.setWidgetResizable(true);
    OverlayScrollBar* overlay = OverlayScrollBar::attach(&area);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(OverlayScrollBar::attach(&area), overlay);  // once per area
    area.resize(300, 500);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Taller, shorter, and back: the page step changes with the view while the range changes with it too.
    for (int h : {500, 800, 420, 500, 1300, 500}) {
        area.resize(300, h);
        QApplication::processEvents();
        clock->runPending();
        const QScrollBar* own = area.verticalScrollBar();
        SCOPED_TRACE(h);
        EXPECT_EQ(overlay->minimum(), own->minimum());
        EXPECT_EQ(overlay->maximum(), own->maximum());
        EXPECT_EQ(overlay->pageStep(), own->pageStep());
        EXPECT_EQ(overlay->pageStep(), area.viewport()->height());
        // Shown only while the content is taller than the view, over the view's right edge.
        EXPECT_EQ(overlay->isVisible(), own->maximum() > 0);
        if (overlay->isVisible()) {
            EXPECT_EQ(overlay->geometry().right(), area.viewport()->geometry().right());
        }
    }
    // Scrolled to the end, then made taller: the value is the area's, never held to the old range.
    area.resize(300, 400);
    QApplication::processEvents();
    clock->runPending();
    overlay->setValue(overlay->maximum());
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    area.resize(300, 700);
    QApplication::processEvents();
    clock->runPending();
    EXPECT_EQ(overlay->value(), area.verticalScrollBar()->value());
    EXPECT_EQ(overlay->pageStep(), area.verticalScrollBar()->pageStep());
}

}  // namespace
