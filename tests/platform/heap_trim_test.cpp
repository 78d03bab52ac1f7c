// The heap trim waits until requests have stopped for its settle time, runs once for a burst of them, and a
// trim whose owner is gone does not run.
#include "platform/heap_trim.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(HeapTrim, OneTrimAfterABurstHasSettled) {
    ScopedFakeScheduler clock;
    QObject owner;
    int trims = 0;
    HeapTrim trim(&owner, [&] { ++trims; });
    trim.soon();
    clock->advance(HeapTrim::settleTime - Millis(500));
    trim.soon();  // the burst goes on: the trim moves on
    clock->advance(HeapTrim::settleTime - Millis(1));
    EXPECT_EQ(trims, 0);
    EXPECT_TRUE(trim.waiting());
    clock->advance(Millis(1));
    EXPECT_EQ(trims, 1);
    EXPECT_FALSE(trim.waiting());
    clock->advance(HeapTrim::settleTime * 3);
    EXPECT_EQ(trims, 1);  // nothing recurs
    trim.soon();
    clock->advance(HeapTrim::settleTime);
    EXPECT_EQ(trims, 2);
}

TEST(HeapTrim, OwnerGoneBeforeTheTrimCancelsIt) {
    ScopedFakeScheduler clock;
    auto owner = std::make_unique<QObject>();
    int trims = 0;
    HeapTrim trim(owner.get(), [&] { ++trims; });
    trim.soon();
    owner.reset();
    clock->advance(HeapTrim::settleTime * 2);
    EXPECT_EQ(trims, 0);
    EXPECT_EQ(clock->pendingCount(), 0);
    HeapTrim::trimNow();  // the C library's trim runs anywhere
}

}  // namespace
