#include "wirehub/invoke_task.h"

#include "p2p/base/logging.h"

namespace wirehub {
namespace {

constexpr char kLogSource[] = "src/wirehub/invoke_task";

}  // namespace

void InvokeTask::StartTimer(int timeout_ms, TimeoutFunction on_timeout) {
  if (timer_ || timeout_ms < 0) return;
  timeout_callback_ = std::move(on_timeout);
  timer_ = loop_.StartTimeout(
      timeout_ms, [self = wirehub_refptr(this)](ipc_p2p::net::Timer*) { self->OnTimedoutInternal(); });
}

void InvokeTask::OnTimedoutInternal() {
  timer_ = nullptr;
  timeout_callback_(request_);
}

void InvokeTask::OnResponse(const ResponsePtr& response) {
  ipc_p2p::net::StopAndReset(timer_);
  if (response->channel_id != kNoChannel && response->channel_id != request_->channel_id) {
    P2P_LOG(Error) << "[InvokeTask] cross connection? req_uri:" << request_->uri
                   << " req_mid:" << request_->mid << " rsp_body:" << response->body;
  }
  waiting_ = nullptr;
  const auto context = std::move(context_);
  if (!context) return;
  if (response->error_code == 0) {
    context->OnSuccess(response->body.c_str());
  } else {
    context->OnFailure(response->error_code, response->error_msg.c_str());
  }
}

void InvokeTask::OnTimedout() {
  ipc_p2p::net::StopAndReset(timer_);
  waiting_ = nullptr;
  if (const auto context = std::move(context_)) context->OnTimedout();
}

}  // namespace wirehub
