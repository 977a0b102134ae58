/*
 * Keeps a sliding window of timed amounts with a running total, and drops what has aged out on
 * each write and read, so a read needs no summing.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "core/clock.h"

namespace taurel {

/// Counts frames or bits over the last second. Thread-safe.
class RateMeter {
 public:
  void Add(std::int64_t amount = 1) {
    std::lock_guard lock(mutex_);
    Expire();
    entries_.emplace_back(Clock::now(), amount);
    total_ += amount;
  }

  std::int64_t PerSecond() {
    std::lock_guard lock(mutex_);
    Expire();
    return total_;
  }

 private:
  void Expire() {
    const auto oldest = Clock::now() - std::chrono::seconds(1);
    // Entries stand in order of arrival, so the loop can stop at the first recent one. With 30
    // added at 0.0 s and 20 at 0.6 s, a read at 1.2 s drops the 30 and returns 20.
    for (; !entries_.empty() && entries_.front().first < oldest; entries_.pop_front()) {
      total_ -= entries_.front().second;
    }
  }

  std::mutex mutex_;
  std::deque<std::pair<Clock::time_point, std::int64_t>> entries_;
  std::int64_t total_ = 0;
};

}  // namespace taurel
