/*
 * Lets threads wait for a signal, which stays set until Reset in manual mode and is consumed by
 * one successful Wait otherwise.
 */
#include "rtcsdk/event.h"

#include <chrono>

namespace OVRTCMediaSdk {

Event::Event(bool manual_reset, bool initially_signalled)
    : manual_reset_(manual_reset), signalled_(initially_signalled) {}

Event::~Event() = default;

void Event::Set() {
  const std::lock_guard lock(mutex_);
  signalled_ = true;
  changed_.notify_all();
}

void Event::Reset() {
  const std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool Event::Wait(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::unique_lock lock(mutex_);
  // Rechecked after each wake-up, because another waiter may already have consumed the signal.
  while (!signalled_) {
    if (ms == kForever) {
      changed_.wait(lock);
    } else if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      return false;
    }
  }
  if (!manual_reset_) signalled_ = false;
  return true;
}

}  // namespace OVRTCMediaSdk
