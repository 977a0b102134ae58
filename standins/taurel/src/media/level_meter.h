#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "core/clock.h"

namespace taurel {

/// The peak of the last few tenths of a second, from 0 to 32767. Thread-safe.
class LevelMeter {
 public:
  template <typename Samples>
  void Add(const Samples& samples) {
    int peak = 0;
    for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(sample));
    std::lock_guard lock(mutex_);
    Roll();
    current_ = std::max(current_, std::min<int>(peak, INT16_MAX));
  }

  int Peak() {
    std::lock_guard lock(mutex_);
    Roll();
    return std::max(current_, previous_);
  }

 private:
  static constexpr Milliseconds kWindow{250};

  void Roll() {
    const auto age = Clock::now() - window_start_;
    if (age < kWindow) return;
    previous_ = age < 2 * kWindow ? current_ : 0;
    current_ = 0;
    window_start_ += age;
  }

  std::mutex mutex_;
  Clock::time_point window_start_;
  int current_ = 0;
  int previous_ = 0;
};

}  // namespace taurel
