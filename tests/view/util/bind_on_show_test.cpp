// Following the record: a page binds at once while it can be seen, once when it shows otherwise (a hidden
// section, a closed window), never while its window is hidden, and its bind learns only the fields that
// changed since its last bind.
#include <QApplication>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "view/util/bind_on_show.h"

namespace {

CorvaneModelPtr withVolume(double volume, double bass = 3) {
    auto m = std::make_shared<CorvaneModel>();
    m->volume = volume;
    m->bassLevel = bass;
    return m;
}

struct Binds {
    int count = 0;
    RecordChanges last;
    double volume = -1;
};

class RecordFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack.resize(200, 100);
        stack.addWidget(shownPage);
        stack.addWidget(page);
        stack.setCurrentWidget(shownPage);
        follower = new RecordFollower(page, holder, [this](const CorvaneModel& m, const RecordChanges& c) {
            ++binds.count;
            binds.last = c;
            binds.volume = m.volume;
        });
        follower->bindNow();
        stack.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
        binds.count = 0;
    }

    StateHolder<CorvaneModelPtr> holder{[] { return withVolume(1); }};
    QStackedWidget stack;
    QWidget* shownPage = new QWidget;
    QWidget* page = new QWidget;
    RecordFollower* follower = nullptr;
    Binds binds;
};

TEST_F(RecordFollowerTest, AHiddenPageBindsOnceWhenItShowsWithEverythingThatChanged) {
    holder.set(withVolume(2));
    holder.set(withVolume(3, 4));
    holder.set(withVolume(4, 4));
    EXPECT_EQ(binds.count, 0);
    EXPECT_TRUE(follower->pending());

    stack.setCurrentWidget(page);
    EXPECT_EQ(binds.count, 1);
    EXPECT_EQ(binds.volume, 4);
    EXPECT_TRUE(binds.last.has(&CorvaneModel::volume));
    EXPECT_TRUE(binds.last.has(&CorvaneModel::bassLevel));
    EXPECT_FALSE(binds.last.has(&CorvaneModel::chatVolume, &CorvaneModel::name, &CorvaneModel::corvaneDevice));

    // Shown: every record at once, with its own changes only; an equal copy changes nothing.
    holder.set(withVolume(5, 4));
    EXPECT_EQ(binds.count, 2);
    EXPECT_TRUE(binds.last.has(&CorvaneModel::volume));
    EXPECT_FALSE(binds.last.has(&CorvaneModel::bassLevel));
    holder.set(withVolume(5, 4));
    EXPECT_EQ(binds.count, 3);
    EXPECT_TRUE(binds.last.none());

    // Hidden again and shown with nothing new: no bind.
    stack.setCurrentWidget(shownPage);
    stack.setCurrentWidget(page);
    EXPECT_EQ(binds.count, 3);
}

TEST_F(RecordFollowerTest, AClosedWindowBindsNothingUntilItShowsAgain) {
    stack.setCurrentWidget(page);
    stack.close();
    for (int v = 10; v < 20; ++v) holder.set(withVolume(v));
    EXPECT_EQ(binds.count, 0);
    stack.show();
    EXPECT_EQ(binds.count, 1);
    EXPECT_EQ(binds.volume, 19);
}

TEST_F(RecordFollowerTest, RebindAllHandsEveryFieldAndWaitsForTheShowToo) {
    follower->rebindAll();
    EXPECT_EQ(binds.count, 0);
    stack.setCurrentWidget(page);
    EXPECT_EQ(binds.count, 1);
    EXPECT_TRUE(binds.last.has(&CorvaneModel::uuid, &CorvaneModel::primaryColorSettings));
    EXPECT_TRUE(binds.last.has(&CorvaneModel::corvaneDevice));
}

TEST(RecordFollowerUnshown, APageWhoseWindowNeverShowedBindsAtOnce) {
    StateHolder<CorvaneModelPtr> holder{[] { return withVolume(1); }};
    QWidget page;
    Binds binds;
    auto* follower = new RecordFollower(&page, holder, [&](const CorvaneModel& m, const RecordChanges& c) {
        ++binds.count;
        binds.last = c;
        binds.volume = m.volume;
    });
    follower->bindNow();
    EXPECT_EQ(binds.count, 1);
    EXPECT_TRUE(binds.last.has(&CorvaneModel::volume, &CorvaneModel::name));
    holder.set(withVolume(7));
    EXPECT_EQ(binds.count, 2);
    EXPECT_EQ(binds.volume, 7);
}

}  // namespace
