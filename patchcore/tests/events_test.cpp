#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "patchcore/sync_event.h"
#include "testing/wait.h"

namespace {

class Events : public testing::Test {
 protected:
  ~Events() override {
    for (SyncEvent* event : events_) DestroyEvent(event);
  }

  SyncEvent* events_[3] = {CreateEvent(false, false), CreateEvent(false, false), CreateEvent(true, false)};
  SyncEvent* const a_ = events_[0];
  SyncEvent* const b_ = events_[1];
  SyncEvent* const manual_ = events_[2];
  int index_ = 0;
};

TEST_F(Events, WaitAnyTakesOnlyTheFirstAndAnExpiredWaitTakesNothing) {
  EXPECT_EQ(WaitForMultipleEvents(events_, 3, false, 5, index_), ETIMEDOUT);
  EXPECT_EQ(index_, -1);
  SetEvent(a_);
  SetEvent(b_);
  EXPECT_EQ(WaitForMultipleEvents(events_, 3, false, 0, index_), 0);
  EXPECT_EQ(index_, 0);
  EXPECT_EQ(WaitForEvent(a_, 0), ETIMEDOUT);
  EXPECT_EQ(WaitForEvent(b_, 0), 0);
  EXPECT_EQ(WaitForMultipleEvents(events_, 0, true, 0, index_), EINVAL);
}

TEST_F(Events, WaitAllConsumesWhatItGotEvenWhenItTimesOut) {
  SetEvent(a_);
  SetEvent(manual_);
  EXPECT_EQ(WaitForMultipleEvents(events_, 3, true, 5, index_), ETIMEDOUT);
  EXPECT_EQ(index_, 1);
  EXPECT_EQ(WaitForEvent(a_, 0), ETIMEDOUT);
  EXPECT_EQ(WaitForEvent(manual_, 0), 0);
  ResetEvent(manual_);
  EXPECT_EQ(WaitForEvent(manual_, 0), ETIMEDOUT);
}

TEST_F(Events, AManualEventWakesEveryWaitHoweverLongItsTimeout) {
  std::thread single([&] { EXPECT_EQ(WaitForEvent(manual_, kWaitInfinite - 1), 0); });
  std::thread multiple(
      [&] { EXPECT_EQ(WaitForMultipleEvents(events_, 3, false, kWaitInfinite, index_), 0); });
  EXPECT_EQ(WaitForEvent(a_, 20), ETIMEDOUT);
  SetEvent(manual_);
  single.join();
  multiple.join();
  EXPECT_EQ(index_, 2);
}

TEST_F(Events, OppositeMultiWaitsConsumeEachSignalExactlyOnce) {
  constexpr int kRounds = 200;
  std::atomic<int> consumed = 0;
  const auto consume = [&](SyncEvent* first, SyncEvent* second) {
    SyncEvent* order[] = {first, second};
    while (WaitForEvent(manual_, 0) != 0) consumed += WaitForMultipleEvents(order, 2, false, 1) == 0;
  };
  std::thread forward(consume, a_, b_);
  std::thread backward(consume, b_, a_);
  for (int round = 1; round <= kRounds && !HasFailure(); ++round) {
    SetEvent(a_);
    SetEvent(b_);
    EXPECT_TRUE(test_support::WaitUntil([&] { return consumed >= 2 * round; }));
  }
  SetEvent(manual_);
  forward.join();
  backward.join();
  EXPECT_EQ(consumed, 2 * kRounds);
}

}  // namespace
