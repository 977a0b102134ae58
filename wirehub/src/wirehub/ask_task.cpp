#include "wirehub/ask_task.h"

namespace wirehub {

void AskTask::DoSuccess(const char* body) {
  ResponsePtr response = MakeResponse(*request_, 0, "");
  if (body) response->body = body;
  Answer(std::move(response));
}

void AskTask::DoFailure(int code, const char* message) {
  Answer(MakeResponse(*request_, code, message ? message : ""));
}

void AskTask::Answer(ResponsePtr response) {
  loop_->RunInLoop([self = wirehub_refptr(this), response = std::move(response)] {
    self->StopTimer();
    if (std::exchange(self->answered_, true)) return;
    self->send_callback_(self->request_, response);
  });
}

void AskTask::StartTimer(int timeout_ms, TimeoutFunction on_timeout) {
  if (timeout_ms < 0 || !on_timeout || timer_ || answered_) return;
  timer_ = loop_->StartTimeout(timeout_ms, [self = wirehub_refptr(this), on_timeout](ipc_p2p::net::Timer*) {
    self->timer_ = nullptr;
    on_timeout(self->request_);
  });
}

}  // namespace wirehub
