#include "wirehub/invoke_dispatcher.h"

namespace wirehub {

void InvokeDispatcher::Invoke(const RequestPtr& request, const wirehub_refptr<IRequestContext>& context) {
  if (!request) return;
  if (request->mid == 0) request->mid = next_mid_++;
  const wirehub_refptr task(new InvokeTask(loop_, request, context));
  tasks_[request->mid] = task;
  TrySendRequest(request);
  task->StartTimer(context ? context->timeout_ms : kDefaultTimeoutMs,
                   [self = wirehub_refptr(this)](const RequestPtr& late) { self->OnInvokeTimedout(late); });
}

bool InvokeDispatcher::TrySendRequest(const RequestPtr& request) {
  const bool older_one_waits = !waiting_requests_.empty() && waiting_requests_.begin()->first < request->mid;
  if (sent_requests_.size() >= kMaxSentRequests || older_one_waits || !delegate_->SendRequest(request)) {
    waiting_requests_[request->mid] = request;
    return false;
  }
  sent_requests_.insert(request->mid);
  loop_.SetAwaitingAnswers(true);
  return true;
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
  for (const auto& entry : std::exchange(tasks_, {})) {
    const ResponsePtr failure = MakeResponse(*entry.second->request(), code, message);
    failure->channel_id = kNoChannel;
    entry.second->OnResponse(failure);
  }
}

}  // namespace wirehub
