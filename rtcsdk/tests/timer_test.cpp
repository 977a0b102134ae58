#include "rtcsdk/timer.h"

#include <gtest/gtest.h>

#include "rtcsdk/guarded_slot.h"
#include "testing/wait.h"

namespace {

using namespace OVRTCMediaSdk;
using test_support::WaitUntil;

constexpr int kAnHourMs = 3'600'000;

TEST(Event, OnlyAnAutoResetEventIsClearedByAWait) {
  Event automatic(false, true);
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.Wait(0));
  EXPECT_FALSE(automatic.Wait(-5));

  Event manual(true, true);
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(Event::kForever));
  manual.Reset();
  EXPECT_FALSE(manual.Wait(1));
}

TEST(Timer, DeletingWithoutStopEndsEitherKind) {
  std::atomic<int> ticks{0};
  std::atomic<bool> fired{false};
  {
    OVRTCTimer periodic, one_shot;
    periodic.StartTimer(1, [&] { ++ticks; });
    one_shot.AsyncWait(kAnHourMs, [&] { fired = true; });
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));
  }
  EXPECT_FALSE(fired);
}

TEST(Timer, ATaskMayDeleteItsOwnTimer) {
  auto runs = std::make_shared<std::atomic<int>>(0);
  auto* timer = new OVRTCTimer;
  timer->StartTimer(0, [timer, runs] {
    delete timer;
    ++*runs;
  });
  ASSERT_TRUE(WaitUntil([&] { return runs.use_count() == 1; }));
  EXPECT_EQ(*runs, 1);
}

TEST(GuardedSlot, ReplacingWaitsForAnotherThreadsCall) {
  int value = 0;
  GuardedSlot<int*> slot(&value);
  Event entered(true, false);
  std::thread caller([&] {
    slot.Use([&](int* target) {
      entered.Set();
      ASSERT_TRUE(WaitUntil([&] { return slot.Peek() == nullptr; }));
      *target = 1;
    });
  });
  entered.Wait(Event::kForever);
  EXPECT_EQ(*slot.Exchange(nullptr), 1);
  caller.join();
}

}  // namespace
