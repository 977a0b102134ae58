#pragma once

#include <condition_variable>
#include <mutex>

#include "rtcsdk/export.h"

namespace OVRTCMediaSdk {

/// A manual- or auto-reset event whose timed wait runs on the monotonic clock. Thread-safe.
class RTCSDK_API Event {
 public:
  static constexpr int kForever = -1;

  Event(bool manual_reset, bool initially_signalled);
  ~Event();

  void Set();
  void Reset();
  /// True when the event was signalled within `ms` milliseconds. An auto-reset event is then cleared, so one
  /// Set() releases exactly one waiter.
  bool Wait(int ms);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const bool manual_reset_;
  bool signalled_;
};

}  // namespace OVRTCMediaSdk
