#include "p2p/net/timer.h"

#include <utility>

namespace ipc_p2p::net {

void Timer::Stop() {
  stopped_ = true;
  loop().RunInLoop([self = Self<Timer>()] { self->Abandon(); });
}

void Timer::Arm(uint64_t delay_ms, uint64_t repeat_ms, EventLoop::TimerFunction function) {
  if (stopped_ || !function) return;
  function_ = std::move(function);
  uv_timer_init(uv_loop(), &timer_);
  Attach(&timer_);
  // After a slow callback the cached clock is behind, and the timer would fire early.
  uv_update_time(uv_loop());
  uv_timer_start(
      &timer_, [](uv_timer_t* timer) { OwnerOf<Timer>(timer).Fire(); }, delay_ms, repeat_ms);
}

void Timer::Fire() {
  if (stopped_) return;
  const auto function = function_;
  if (uv_timer_get_repeat(&timer_) == 0) Abandon();
  function(this);
}

void Timer::Abandon() {
  stopped_ = true;
  Detach();
  // Emptied before it is destroyed: what it releases may stop this timer again.
  const auto function = std::exchange(function_, nullptr);
}

}  // namespace ipc_p2p::net
