#pragma once

#include "p2p/net/timer.h"
#include "wirehub/call_message.h"
#include "wirehub/interfaces.h"
#include "wirehub/ref_counted.h"

namespace wirehub {

/// One outgoing call. It turns the first outcome into one callback and lets go of the context.
/// Loop thread only.
class InvokeTask : public RefCounted<IRefCount> {
 public:
  using TimeoutFunction = std::function<void(const RequestPtr&)>;

  InvokeTask(ipc_p2p::net::EventLoop& loop, RequestPtr request, wirehub_refptr<IRequestContext> context)
      : loop_(loop), request_(std::move(request)), context_(std::move(context)) {
    request_->caller = waiting_;
  }

  /// A negative time-out never expires.
  void StartTimer(int timeout_ms, TimeoutFunction on_timeout);
  void OnResponse(const ResponsePtr& response);
  void OnTimedout();

  const RequestPtr& request() const { return request_; }

 private:
  void OnTimedoutInternal();

  ipc_p2p::net::EventLoop& loop_;
  const RequestPtr request_;
  wirehub_refptr<IRequestContext> context_;
  /// Let go with the context, which lets the connection drop the request's frame.
  std::shared_ptr<const char> waiting_ = std::make_shared<const char>();
  std::shared_ptr<ipc_p2p::net::Timer> timer_;
  TimeoutFunction timeout_callback_;
};

}  // namespace wirehub
