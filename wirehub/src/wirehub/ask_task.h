#pragma once

#include "p2p/net/timer.h"
#include "wirehub/call_message.h"
#include "wirehub/interfaces.h"
#include "wirehub/ref_counted.h"

namespace wirehub {

/// One incoming request while a service works on it. DoSuccess() and DoFailure() are for any
/// thread and any time; everything else belongs to the loop.
class AskTask : public RefCounted<IRequestFeature> {
 public:
  using SendFunction = std::function<void(const RequestPtr&, const ResponsePtr&)>;
  using TimeoutFunction = std::function<void(const RequestPtr&)>;

  AskTask(ipc_p2p::net::EventLoop& loop, RequestPtr request, SendFunction send)
      : loop_(loop.shared_from_this()), request_(std::move(request)), send_callback_(std::move(send)) {}

  void DoSuccess(const char* body) override;
  void DoFailure(int code, const char* message) override;

  /// Arms nothing for a negative time-out or once answered. Expiry does not end the task.
  void StartTimer(int timeout_ms, TimeoutFunction on_timeout);
  void StopTimer() { ipc_p2p::net::StopAndReset(timer_); }
  bool IsTimerRunning() const { return timer_ != nullptr; }

 private:
  void DoSuccessInternal(std::string body);
  void DoFailureInternal(int code, const std::string& message);
  void DoTimedoutInternal();
  void Answer(const ResponsePtr& response);

  // Shared: a service may keep the task long after its host has gone.
  const std::shared_ptr<ipc_p2p::net::EventLoop> loop_;
  const RequestPtr request_;
  const SendFunction send_callback_;
  TimeoutFunction timeout_callback_;
  bool answered_ = false;
  std::shared_ptr<ipc_p2p::net::Timer> timer_;
};

}  // namespace wirehub
