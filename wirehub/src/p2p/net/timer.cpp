#include "p2p/net/timer.h"

#include <limits>
#include <utility>

namespace ipc_p2p::net {

void Timer::Stop() {
  stopped_ = true;
  loop().RunInLoop([self = Self<Timer>()] { self->Abandon(); });
}

void Timer::Arm(uint64_t delay_ms, uint64_t repeat_ms, EventLoop::TimerFunction function) {
  if (stopped_ || !function) return;
  function_ = std::move(function);
  repeat_ms_ = repeat_ms;
  Schedule(delay_ms);
}

void Timer::Schedule(uint64_t delay_ms) {
  // After a slow callback the cached clock is behind, and the timer would fire early.
  uv_update_time(uv_loop());
  const uint64_t now = uv_now(uv_loop());
  const uint64_t latest = std::numeric_limits<uint64_t>::max();
  loop().Enter(Self<Timer>(), delay_ms > latest - now ? latest : now + delay_ms);
}

void Timer::Fire() {
  if (stopped_) return;
  const auto function = function_;
  if (repeat_ms_ == 0) {
    Abandon();
  } else {
    Schedule(repeat_ms_);
  }
  function(this);
}

void Timer::Abandon() {
  const auto self = Self<Timer>();  // the schedule may hold the last reference
  stopped_ = true;
  loop().Leave(*this);
  // Emptied before it is destroyed: what it releases may stop this timer again.
  const auto function = std::exchange(function_, nullptr);
}

}  // namespace ipc_p2p::net
