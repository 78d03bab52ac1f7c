/*
 * Checks a holder that computes its first value on demand, reports changes to its watchers, and
 * lets a watcher go together with the QObject that owns it. The tests count calls or collect
 * published values, so a missing notice and a surplus one both fail.
 */
#include "platform/state_holder.h"

#include <memory>

#include <QObject>
#include <gtest/gtest.h>

TEST(StateHolder, FirstValueComputedOnFirstRead) {
    int calls = 0;
    StateHolder<int> h([&] { ++calls; return 7; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.value(), 7);
    EXPECT_EQ(h.value(), 7);
    EXPECT_EQ(calls, 1);
}

TEST(StateHolder, PlainValuesPublishOnlyWhenDifferent) {
    QObject owner;
    StateHolder<int> h([] { return 1; });
    std::vector<int> seen;
    h.watch(&owner, [&](const int& v) { seen.push_back(v); });
    // No read has happened yet, but set(1) still has to be judged against the 1 from the lambda,
    // so it publishes nothing. set(2) publishes once and its repeat is dropped, which leaves 2 and
    // 3.
    h.set(1);
    h.set(2);
    h.set(2);
    h.set(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST(StateHolder, SharedPointersCompareByIdentity) {
    QObject owner;
    auto first = std::make_shared<const int>(5);
    StateHolder<std::shared_ptr<const int>> h([&] { return first; });
    int published = 0;
    h.watch(&owner, [&](const auto&) { ++published; });
    h.set(first);  // same object: nothing
    EXPECT_EQ(published, 0);
    h.set(std::make_shared<const int>(5));  // equal copy: publishes
    EXPECT_EQ(published, 1);
}

TEST(StateHolder, WatchersGoAwayWithTheirOwner) {
    StateHolder<int> h([] { return 0; });
    int calls = 0;
    {
        QObject owner;
        h.watch(&owner, [&](const int&) { ++calls; });
        h.set(1);
    }
    h.set(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.watcherCount(), 0);
}

TEST(StateHolder, AFailingWatcherDoesNotStopTheOthers) {
    QObject owner;
    StateHolder<int> h([] { return 0; });
    int calls = 0;
    h.watch(&owner, [](const int&) { throw std::runtime_error("boom"); });
    h.watch(&owner, [&](const int&) { ++calls; });
    h.set(1);
    EXPECT_EQ(calls, 1);
}
