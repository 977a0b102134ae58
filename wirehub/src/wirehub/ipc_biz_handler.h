#pragma once

#include <atomic>
#include <mutex>

#include "p2p/p2p_biz_service.h"
#include "wirehub/call_message.h"
#include "wirehub/ref_count.h"

namespace wirehub {

using ipc_p2p::biz::AdapterPtr;

/// What the biz handlers of a host and of an invoker share. Their StartIfNeed() and Stop() are for
/// any thread and only queue work on the biz loop, which owns the rest of their state.
class IPCBizHandler : public ipc_p2p::biz::P2PBizHandler, public ipc_p2p::biz::P2PChannelAdapter::Delegate {
 public:
  int GetBizType() override { return biz_type_; }
  void OnChannelPacketSent(AdapterPtr) override {}
  /// Makes every handler of the session or biz type that starts after it returns wait until this
  /// one's Stop() has closed its channel, which the owner may then put behind its last answers.
  void HoldSession();

 protected:
  /// How each side names the other in the record that it makes up.
  static constexpr char kRemoteName[] = "mirelo";

  IPCBizHandler(std::string self_id, std::string peer_id, int biz_type)
      : self_id_(std::move(self_id)), peer_id_(std::move(peer_id)), biz_type_(biz_type) {}

  static ipc_p2p::biz::P2PBizService& BizService();
  /// Always queues, also on the biz loop itself.
  static void Post(std::function<void()> job);
  static ipc_p2p::biz::P2PChannelOption ChannelOption(int port, int port_timeout_ms);

  ipc_p2p::idl::P2PBizMeta BizMeta() const;
  bool HasIds() const { return !self_id_.empty() && !peer_id_.empty(); }
  /// False while another handler holds the biz type.
  bool Register(const std::shared_ptr<P2PBizHandler>& self);
  void Unregister();
  /// On the biz loop, once the channel is closed.
  void ReleaseSession();
  /// True while a stopping handler holds the session or biz type; `retry` runs once both are free.
  bool WaitsForSession(std::function<void()> retry) const;

  const std::string self_id_;
  /// Also the session id of the channel.
  const std::string peer_id_;
  std::atomic<bool> stopped_{false};

 private:
  const int biz_type_;
  bool is_registered_ = false;
  std::atomic<bool> holds_gate_{false};
};

/// An observer that one thread may drop while another reports to it.
template <class Observer>
class ObserverSlot {
 public:
  explicit ObserverSlot(Observer* observer) : observer_(observer) {}

  wirehub_refptr<Observer> Get() const {
    const std::lock_guard lock(mutex_);
    return observer_;
  }
  wirehub_refptr<Observer> Take() {
    const std::lock_guard lock(mutex_);
    return std::move(observer_);
  }

 private:
  mutable std::mutex mutex_;
  wirehub_refptr<Observer> observer_;
};

}  // namespace wirehub
