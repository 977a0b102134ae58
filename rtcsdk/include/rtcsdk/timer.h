#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "rtcsdk/event.h"

namespace OVRTCMediaSdk {

/// A single-use timer on a thread of its own: start it once, and make a new one to start again.
///
/// It is compiled into each user, so the definitions below are part of this header.
class OVRTCTimer {
 public:
  OVRTCTimer() = default;
  /// Stops the timer and waits for a running task. The task itself may delete its timer.
  ~OVRTCTimer();

  /// Runs `task` `interval_ms` after the start, and again that long after each run has returned.
  void StartTimer(int interval_ms, std::function<void()> task);
  /// Runs the callable once after `delay_ms`, unless the timer is stopped first.
  template <typename Callable, typename... Args>
  void AsyncWait(int delay_ms, Callable&& callable, Args&&... args);
  /// Does not wait for a running task.
  void Stop();

 private:
  // Shared with the thread, which outlives the timer when a task deletes it.
  struct StopSignal {
    std::atomic<bool> stopped{false};
    Event event{false, false};
  };

  void Launch(std::function<void()> body);

  const std::shared_ptr<StopSignal> signal_ = std::make_shared<StopSignal>();
  std::mutex thread_mutex_;  // A task may reach the destructor before Launch has stored its thread.
  std::thread thread_;
};

inline OVRTCTimer::~OVRTCTimer() {
  Stop();
  std::unique_lock lock(thread_mutex_);
  std::thread thread = std::move(thread_);
  lock.unlock();
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

inline void OVRTCTimer::StartTimer(int interval_ms, std::function<void()> task) {
  Launch([signal = signal_, interval_ms, task = std::move(task)] {
    while (!signal->stopped && !signal->event.Wait(interval_ms)) task();
  });
}

template <typename Callable, typename... Args>
void OVRTCTimer::AsyncWait(int delay_ms, Callable&& callable, Args&&... args) {
  std::function<void()> task = std::bind(std::forward<Callable>(callable), std::forward<Args>(args)...);
  Launch([signal = signal_, delay_ms, task = std::move(task)] {
    if (!signal->event.Wait(delay_ms)) task();
  });
}

inline void OVRTCTimer::Stop() {
  signal_->stopped = true;
  signal_->event.Set();
}

inline void OVRTCTimer::Launch(std::function<void()> body) {
  const std::lock_guard lock(thread_mutex_);
  if (!thread_.joinable()) thread_ = std::thread(std::move(body));
}

}  // namespace OVRTCMediaSdk
