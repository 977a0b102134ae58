#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

/// Keeps a screen watch honest about what it could see. A watch captures from a thread of its own, which a
/// busy machine or a stalled X server holds up now and then; a picture that came and went within such a gap
/// was never captured, so a look across one proves nothing either way. It is made again instead of counted.
///
/// The watch's thread calls Captured(); the test's thread makes the looks. Under a sanitizer, which slows
/// every thread, each look counts, and a watch checks only what it caught.
class CloseLooks {
 public:
  using Clock = std::chrono::steady_clock;

  /// Captures `finest` or more apart could miss the shortest picture that the looks are after. `what` names a
  /// look in messages: "camera-off".
  CloseLooks(std::chrono::milliseconds finest, std::string what);

  /// After each capture, from the watch's thread.
  void Captured();

  /// The stretch that a look is judged by begins with the look, or where the look calls this again: whatever
  /// it does first, such as placing a call, may go as slowly as it likes.
  void Begin();

  /// The look began too late to see what it is after, which a slow machine may have shown already; it is
  /// made again.
  void Missed();

  /// Makes looks, `look(number)` with the numbers 1, 2 and on, until `wanted` of them were watched closely,
  /// or `most` were made, or one failed fatally; fails, saying so, when too few were watched closely. Returns
  /// the numbers of those that were, which are the ones to judge.
  template <class Look>
  std::vector<int> Make(int wanted, int most, Look look) {
    std::vector<int> watched;
    for (int number = 1; number <= most && static_cast<int>(watched.size()) < wanted; ++number) {
      Start();
      look(number);
      if (HasFatalFailure()) return watched;
      const Kept kept = End(number);
      if (kept == Kept::kStopped) return watched;
      if (kept == Kept::kClose) watched.push_back(number);
    }
    ExpectEnough(static_cast<int>(watched.size()), wanted);
    return watched;
  }

 private:
  enum class Kept { kClose, kCoarse, kStopped };

  void Start();
  /// Waits for the first capture after the look, as the gap before it belongs to the look too.
  Kept End(int number);
  void ExpectEnough(int watched, int wanted) const;
  static bool HasFatalFailure();

  const std::chrono::milliseconds finest_;
  const std::string what_;
  int made_ = 0;      // Only on the test's thread.
  std::mutex mutex_;  // Guards the members below.
  Clock::time_point last_capture_;
  bool looking_ = false;
  bool missed_ = false;
  Clock::duration longest_gap_{};
};

}  // namespace test_support
