/*
 * Measures time on the monotonic clock and cuts durations to whole milliseconds, so 1999
 * microseconds give 1.
 */
#pragma once

#include <chrono>

namespace taurel {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

inline int ToMilliseconds(Clock::duration duration) {
  return static_cast<int>(std::chrono::duration_cast<Milliseconds>(duration).count());
}

}  // namespace taurel
