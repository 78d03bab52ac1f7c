#include "platform/scheduler.h"

#include <algorithm>
#include <memory>

#include "platform/input_burst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <gtest/gtest.h>

TEST(FakeScheduler, RunsTasksInTimeOrderIncludingOnesScheduledWhileAdvancing) {
    FakeScheduler s;
    std::vector<int> order;
    s.singleShot(Millis(30), nullptr, [&] { order.push_back(30); });
    s.singleShot(Millis(10), nullptr, [&] {
        order.push_back(10);
        s.singleShot(Millis(5), nullptr, [&] { order.push_back(15); });
    });
    s.advance(Millis(29));
    EXPECT_EQ(order, (std::vector<int>{10, 15}));
    s.advance(Millis(1));
    EXPECT_EQ(order, (std::vector<int>{10, 15, 30}));
    EXPECT_EQ(s.now(), Millis(30));
}

TEST(FakeScheduler, PeriodicCancelAndContext) {
    FakeScheduler s;
    int ticks = 0;
    auto h = s.periodic(Millis(100), nullptr, [&] { ++ticks; });
    s.advance(Millis(350));
    EXPECT_EQ(ticks, 3);
    h.cancel();
    s.advance(Millis(1000));
    EXPECT_EQ(ticks, 3);

    int ran = 0;
    auto* ctx = new QObject;
    s.singleShot(Millis(10), ctx, [&] { ++ran; });
    delete ctx;
    s.advance(Millis(20));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(FakeScheduler, AThrowingTaskIsContained) {
    FakeScheduler s;
    int after = 0;
    s.singleShot(Millis(1), nullptr, [] { throw std::runtime_error("x"); });
    s.singleShot(Millis(2), nullptr, [&] { ++after; });
    s.advance(Millis(5));
    EXPECT_EQ(after, 1);
}

TEST(QtScheduler, SingleShotFiresAndCancelStopsIt) {
    QtScheduler s;
    bool fired = false, cancelledFired = false;
    s.singleShot(Millis(5), nullptr, [&] { fired = true; });
    auto h = s.singleShot(Millis(5), nullptr, [&] { cancelledFired = true; });
    h.cancel();
    EXPECT_FALSE(h.isActive());
    QElapsedTimer t;
    t.start();
    while (!fired && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
    EXPECT_FALSE(cancelledFired);
}

TEST(QtScheduler, ADeadlineNeverFiresEarly) {
    // A coarse timer of 500 ms may fire from 475 ms on; a deadline (a reply check, the pause before a request
    // is repeated) is precise, so a reply that arrives just inside it is never counted as missing.
    QtScheduler s;
    for (const Millis delay : {Millis(60), Millis(500)}) {
        QElapsedTimer t;
        t.start();
        qint64 firedAt = -1;
        s.deadline(delay, nullptr, [&] { firedAt = t.elapsed(); });
        while (firedAt < 0 && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_GE(firedAt, delay.count());
    }
    EXPECT_EQ(QtScheduler::timerType(Millis(3000), true), Qt::PreciseTimer);
    EXPECT_EQ(QtScheduler::timerType(Millis(3000), false), Qt::PreciseTimer);
}

TEST(QtScheduler, NoWaitEndsEarlyWhateverItsKindOrWhenItStarts) {
    // The waits of the screens are counted too (a message bar's 5 s, the loading dialog's 3 s, the 1-s
    // discovery pass): one-shots started at staggered moments and a periodic timer's ticks, each measured from
    // its own start. A coarse timer lands on a shared boundary, early for some of them.
    QtScheduler s;
    constexpr int kOneShots = 12;
    const Millis delay(1000), period(500);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> startedAt(kOneShots, -1), firedAt(kOneShots, -1);
    std::vector<qint64> ticks;
    const qint64 periodicStart = clock.elapsed();
    TimerHandle periodic = s.periodic(period, nullptr, [&] { ticks.push_back(clock.elapsed() - periodicStart); });
    for (int i = 0; i < kOneShots; ++i) {
        startedAt[i] = clock.elapsed();
        s.singleShot(delay, nullptr, [&, i] { firedAt[i] = clock.elapsed(); });
        const qint64 next = clock.elapsed() + 7;
        while (clock.elapsed() < next) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    while ((std::find(firedAt.begin(), firedAt.end(), -1) != firedAt.end() || ticks.size() < 3) &&
           clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    periodic.cancel();
    for (int i = 0; i < kOneShots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(firedAt[i] - startedAt[i], delay.count());
    }
    for (size_t k = 0; k < ticks.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(ticks[k], qint64(k + 1) * period.count());
    }
}

// Outside a burst a task runs at once; inside nested bursts once per owner at the end of the outermost, not for
// an owner gone by then, and what a task asks for at the end runs at once.
TEST(InputBurst, TasksWaitForTheOutermostEndAndRunOncePerLivingOwner) {
    QObject a, b;
    auto gone = std::make_unique<QObject>();
    std::vector<char> ran;
    InputBurst::runAtEnd(&a, [&] { ran.push_back('a'); });
    EXPECT_EQ(ran, (std::vector<char>{'a'}));
    ran.clear();
    {
        const InputBurst outer;
        {
            const InputBurst inner;
            for (int i = 0; i < 3; ++i) InputBurst::runAtEnd(&a, [&] { ran.push_back('a'); });
            InputBurst::runAtEnd(gone.get(), [&] { ran.push_back('g'); });
        }
        EXPECT_TRUE(InputBurst::open());
        InputBurst::runAtEnd(&b, [&] {
            ran.push_back('b');
            InputBurst::runAtEnd(&b, [&] { ran.push_back('B'); });
        });
        gone.reset();
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_FALSE(InputBurst::open());
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'B'}));
}
