#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ipc_p2p::net {
class EventLoop;
class Timer;
}  // namespace ipc_p2p::net

namespace ipc_p2p::biz {

/// Notices when a loop falls more than a period behind its timers. Owned by a shared pointer and
/// used on the watched loop.
class P2PLoopCheck : public std::enable_shared_from_this<P2PLoopCheck> {
 public:
  explicit P2PLoopCheck(net::EventLoop& loop) : loop_(loop) {}
  ~P2PLoopCheck() { Stop(); }

  /// Works once, and keeps the check alive until Stop().
  void Start(uint32_t interval_ms, const std::function<void()>& on_busy);
  void Stop();

 private:
  void OnTimeout(net::Timer*);

  net::EventLoop& loop_;
  std::shared_ptr<net::Timer> timer_;
  uint32_t interval_ms_ = 0;
  uint64_t last_tick_ms_ = 0;
  std::function<void()> on_busy_;
};

}  // namespace ipc_p2p::biz
