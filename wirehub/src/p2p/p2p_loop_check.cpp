#include "p2p/p2p_loop_check.h"

#include <utility>

#include "p2p/net/timer.h"

namespace ipc_p2p::biz {

void P2PLoopCheck::Start(uint32_t interval_ms, const std::function<void()>& on_busy) {
  if (timer_) return;
  interval_ms_ = interval_ms;
  on_busy_ = on_busy;
  timer_ = loop_.StartRepeats(interval_ms, interval_ms,
                              [self = shared_from_this()](net::Timer* timer) { self->OnTimeout(timer); });
}

void P2PLoopCheck::Stop() {
  on_busy_ = nullptr;
  if (const auto timer = timer_) timer->Stop();
}

void P2PLoopCheck::OnTimeout(net::Timer*) {
  const uint64_t now = loop_.Now();
  const uint64_t previous = std::exchange(last_tick_ms_, now);
  if (previous == 0 || now - previous <= interval_ms_ * 2) return;
  if (const auto on_busy = on_busy_) on_busy();
}

}  // namespace ipc_p2p::biz
