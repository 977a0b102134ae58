/*
 * Measures the longest gap between screen captures during a look and decides from it whether the
 * look counts. The watch's thread reports through Captured, while the test's thread opens a look
 * with Start and closes it with End; a mutex guards what they share.
 */
#include "support/close_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "support/screen_capture.h"
#include "support/ui.h"

namespace test_support {

CloseLooks::CloseLooks(std::chrono::milliseconds finest, std::string what)
    : finest_(finest), what_(std::move(what)) {}

void CloseLooks::Captured() {
  const auto now = Clock::now();
  const std::lock_guard lock(mutex_);
  // The capture before a look began may lie before it; the gap up to this one is the look's all the same.
  if (looking_ && last_capture_ != Clock::time_point())
    longest_gap_ = std::max(longest_gap_, now - last_capture_);
  // Updated between looks too, so that the first gap of a look has a starting point.
  last_capture_ = now;
}

void CloseLooks::Start() {
  // Counted here and not in Begin, which a look may call again for the same attempt.
  ++made_;
  Begin();
}

void CloseLooks::Begin() {
  const std::lock_guard lock(mutex_);
  looking_ = true;
  longest_gap_ = {};
}

void CloseLooks::Missed() {
  const std::lock_guard lock(mutex_);
  missed_ = true;
}

CloseLooks::Kept CloseLooks::End(int number) {
  const auto ended = Clock::now();
  // The lock is taken anew for each check, so that Captured can get in between. looking_ stays
  // true meanwhile, which lets the last gap count.
  const bool captured = ProcessEventsUntil([&] {
    const std::lock_guard lock(mutex_);
    return last_capture_ >= ended;
  });
  const std::lock_guard lock(mutex_);
  looking_ = false;
  const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap_);
  if (!captured) {
    ADD_FAILURE() << "the watch stopped capturing during " << what_ << ' ' << number;
    return Kept::kStopped;
  }
  // Reading the flag also clears it, so one late look does not spoil the next.
  if (std::exchange(missed_, false)) {
    std::cout << what_ << ' ' << number << " began too late to be seen, so it is made again\n";
    return Kept::kCoarse;
  }
  // With a finest of 100 ms, a longest gap of 99.7 ms is cut to 99 and passes, while 100 ms does
  // not.
  if (!kWatchKeepsItsRate || gap < finest_) return Kept::kClose;
  std::cout << what_ << ' ' << number << ": captures lay " << gap.count()
            << " ms apart, so it is made again\n";
  return Kept::kCoarse;
}

void CloseLooks::ExpectEnough(int watched, int wanted) const {
  EXPECT_EQ(watched, wanted) << "only " << watched << " of " << made_ << ' ' << what_
                             << "s could be watched closely enough: in the others, captures lay "
                             << finest_.count() << " ms or more apart";
}

bool CloseLooks::HasFatalFailure() { return testing::Test::HasFatalFailure(); }

}  // namespace test_support
