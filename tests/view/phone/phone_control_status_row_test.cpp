// The phone status row binds in place: a record that changes nothing the row shows (a volume step, say)
// neither moves nor resizes the badge, so the row is not laid out and repainted for every record.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "view/common/my_tooltip.h"
#include "view/phone/phone_control_status_row.h"
#include "view/util/size_extension.h"

namespace {

struct Counter : QObject {
    int resizes = 0, paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move) ++resizes;
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(PhoneControlStatusRow, ARecordThatChangesNothingShownLeavesTheBadgeAlone) {
    ScopedFakeScheduler clock;
    SizeExtension::setWindowSize({414, 896});
    PhoneControlStatusRow row;
    row.resize(414, int(PhoneControlStatusRow::rowHeight()));
    CorvaneModel record;
    record.currentAudioChannel = AudioChannel::multi;
    record.batteryLevel = 50;
    record.volume = 7;
    row.bind(record, true);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QCoreApplication::processEvents();
    const QRect badgeAt = row.badgeTooltip()->geometry();
    Counter badge;
    row.badgeTooltip()->installEventFilter(&badge);
    for (int v = 8; v < 12; ++v) {
        record.volume = v;
        row.bind(record, true);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(badge.resizes, 0);
    EXPECT_EQ(badge.paints, 0);
    EXPECT_EQ(row.badgeTooltip()->geometry(), badgeAt);
    // A change it shows still places it anew.
    record.currentAudioChannel = AudioChannel::two;
    row.bind(record, true);
    EXPECT_EQ(row.badgeTooltip()->geometry().topLeft(), badgeAt.topLeft());
    EXPECT_GE(row.badgeTooltip()->width(), row.badgeTooltip()->height());
}

}  // namespace
