#include "wirehub/invoke_dispatcher.h"

namespace wirehub {

void InvokeDispatcher::Invoke(const RequestPtr& request, const wirehub_refptr<IRequestContext>& context) {
  if (!request) return;
  if (request->mid == 0) request->mid = next_mid_++;
  const wirehub_refptr task(new InvokeTask(loop_, request, context));
  tasks_[request->mid] = task;
  // Armed first: a call that fails at once stops its timer.
  task->StartTimer(context ? context->timeout_ms : kDefaultTimeoutMs,
                   [self = wirehub_refptr(this)](const RequestPtr& late) { self->OnInvokeTimedout(late); });
  TrySendRequest(request);
}

bool InvokeDispatcher::TrySendRequest(const RequestPtr& request) {
  using ipc_p2p::net::SendResult;
  const bool older_one_waits = !waiting_requests_.empty() && waiting_requests_.begin()->first < request->mid;
  const SendResult result = sent_requests_.size() >= kMaxSentRequests || older_one_waits
                                ? SendResult::kRefused
                                : delegate_->SendRequest(request);
  switch (result) {
    case SendResult::kQueued:
      sent_requests_.insert(request->mid);
      loop_.SetAwaitingAnswers(true);
      return true;
    case SendResult::kRefused:
      waiting_requests_[request->mid] = request;
      return false;
    case SendResult::kQueueFull:
      if (auto task = tasks_.extract(request->mid)) Fail(*task.mapped(), kErrorQueueFull, kQueueFullText);
      return true;
  }
  return false;
}

void InvokeDispatcher::Fail(InvokeTask& task, int code, const std::string& message) {
  const ResponsePtr failure = MakeResponse(*task.request(), code, message);
  failure->channel_id = kNoChannel;
  task.OnResponse(failure);
}

void InvokeDispatcher::ProcessWaitingRequestsIfNeed() {
  while (!waiting_requests_.empty()) {
    const auto oldest = waiting_requests_.extract(waiting_requests_.begin());
    if (!TrySendRequest(oldest.mapped())) return;
  }
}

wirehub_refptr<InvokeTask> InvokeDispatcher::TakeTask(int64_t mid) {
  waiting_requests_.erase(mid);
  sent_requests_.erase(mid);
  loop_.SetAwaitingAnswers(!sent_requests_.empty());
  const auto entry = tasks_.extract(mid);
  ProcessWaitingRequestsIfNeed();
  return entry ? entry.mapped() : nullptr;
}

void InvokeDispatcher::ProcessResponse(const ResponsePtr& response) {
  if (!response) return;
  if (const auto task = TakeTask(response->mid)) task->OnResponse(response);
}

void InvokeDispatcher::OnInvokeTimedout(const RequestPtr& request) {
  if (const auto task = TakeTask(request->mid)) task->OnTimedout();
}

void InvokeDispatcher::ProcessWithError(int code, const std::string& message) {
  waiting_requests_.clear();
  sent_requests_.clear();
  loop_.SetAwaitingAnswers(false);
  for (const auto& entry : std::exchange(tasks_, {})) Fail(*entry.second, code, message);
}

}  // namespace wirehub
