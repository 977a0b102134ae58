/*
 * Carries an answer from the thread that gives it onto the loop, where the first one is sent and
 * later ones are dropped, and runs a timer that reports lateness without ending the task.
 */
#include "wirehub/ask_task.h"

namespace wirehub {

void AskTask::DoSuccess(const char* body) {
  // The text is copied before the hop, because the caller's buffer need not outlast this call.
  loop_->RunInLoop([self = wirehub_refptr(this), text = std::string(body ? body : "")]() mutable {
    self->DoSuccessInternal(std::move(text));
  });
}

void AskTask::DoFailure(int code, const char* message) {
  loop_->RunInLoop([self = wirehub_refptr(this), code, text = std::string(message ? message : "")] {
    self->DoFailureInternal(code, text);
  });
}

void AskTask::DoSuccessInternal(std::string body) {
  const ResponsePtr response = MakeResponse(*request_, 0, "");
  response->body = std::move(body);
  Answer(response);
}

void AskTask::DoFailureInternal(int code, const std::string& message) {
  Answer(MakeResponse(*request_, code, message));
}

void AskTask::Answer(const ResponsePtr& response) {
  StopTimer();
  // The flag is set before the callback runs, so an answer given from inside it is not sent twice.
  if (!std::exchange(answered_, true)) send_callback_(request_, response);
}

void AskTask::StartTimer(int timeout_ms, TimeoutFunction on_timeout) {
  if (timeout_ms < 0 || !on_timeout || timer_ || answered_) return;
  timeout_callback_ = std::move(on_timeout);
  timer_ = loop_->StartTimeout(
      timeout_ms, [self = wirehub_refptr(this)](ipc_p2p::net::Timer*) { self->DoTimedoutInternal(); });
}

void AskTask::DoTimedoutInternal() {
  // Cleared first, so that IsTimerRunning() is already false inside the function.
  timer_ = nullptr;
  timeout_callback_(request_);
}

}  // namespace wirehub
