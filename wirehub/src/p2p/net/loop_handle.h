#pragma once

#include <memory>

#include "p2p/net/event_loop.h"

namespace ipc_p2p::net {

/// An object around a libuv handle. From Attach() on the loop keeps it alive, until the turn after
/// Detach(): an object that closes itself from one of its own events is never freed under its feet.
/// Loop thread only.
class LoopHandle : public std::enable_shared_from_this<LoopHandle> {
 public:
  virtual ~LoopHandle() = default;

  /// Closes the handle without reporting to anyone.
  virtual void Abandon() = 0;

 protected:
  explicit LoopHandle(EventLoop& loop) : loop_(loop.shared_from_this()) {}

  /// Takes an initialised libuv handle of any kind.
  void Attach(void* handle);
  /// Safe to repeat, and without Attach().
  void Detach();
  /// Runs `open`, which may give the attached TCP handle its socket, under the ledger's hold, and
  /// enters the socket there: a fork then finds it either entered or not yet made.
  template <class Open>
  auto OpenSocket(Open open) {
    const DescriptorLedger::Hold hold;
    const auto result = open();
    EnterSocket(hold);
    return result;
  }

  EventLoop& loop() const { return *loop_; }
  uv_loop_t* uv_loop() const { return &loop_->uv_loop_; }

  template <class Derived>
  std::shared_ptr<Derived> Self() {
    return std::static_pointer_cast<Derived>(shared_from_this());
  }
  template <class Derived, class Handle>
  static Derived& OwnerOf(Handle* handle) {
    return *static_cast<Derived*>(static_cast<LoopHandle*>(handle->data));
  }

 private:
  void EnterSocket(const DescriptorLedger::Hold& hold) const;

  const std::shared_ptr<EventLoop> loop_;
  uv_handle_t* handle_ = nullptr;
};

}  // namespace ipc_p2p::net
