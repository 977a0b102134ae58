#pragma once

#include <atomic>

#include "p2p/net/loop_handle.h"

namespace ipc_p2p::net {

/// Made by EventLoop::StartTimeout() and StartRepeats().
class Timer : public LoopHandle {
 public:
  explicit Timer(EventLoop& loop) : LoopHandle(loop) {}

  /// Destroys the function. Safe from any thread, inside the function, twice and after firing.
  void Stop();

 private:
  friend class EventLoop;

  void Arm(uint64_t delay_ms, uint64_t repeat_ms, EventLoop::TimerFunction function);
  /// Enters the loop's schedule `delay_ms` from now.
  void Schedule(uint64_t delay_ms);
  void Fire();
  void Abandon() override;

  EventLoop::TimerFunction function_;
  uint64_t repeat_ms_ = 0;
  std::atomic<bool> stopped_{false};
  // Loop thread only.
  bool scheduled_ = false;
  EventLoop::Schedule::iterator slot_;
};

/// Stops the timer, if there is one, and lets go of it.
inline void StopAndReset(std::shared_ptr<Timer>& timer) {
  if (const auto running = std::move(timer)) running->Stop();
}

}  // namespace ipc_p2p::net
