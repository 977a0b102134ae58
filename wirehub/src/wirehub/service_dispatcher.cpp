/*
 * Routes each request to the service named in its uri and passes the answer back through the
 * delegate. ProcessRequest() files a task under channel and message id; the service answers
 * through that task, and ProcessRequestFeautre() sends the answer only while the task is still
 * filed. ProcessWithError() unfiles them all when the channel is lost, so later answers go
 * nowhere. Shutdown() comes last and breaks the reference cycles.
 */
#include "wirehub/service_dispatcher.h"

#include "p2p/base/logging.h"
#include "p2p/net/utilis.h"

namespace wirehub {
namespace {

constexpr char kLogSource[] = "src/wirehub/service_dispatcher";

// Only a warning: the caller's own time-out is what ends a call.
constexpr int kSlowAnswerMs = 15000;

std::string Describe(const RequestPtr& request) {
  return " req_uri:" + request->uri + " req_mid:" + std::to_string(request->mid);
}

}  // namespace

// A null or nameless service is ignored, and a second one of the same name replaces the first.
// After Shutdown() nothing is added.
void ServiceDispatcher::AddService(const wirehub_refptr<IService>& service) {
  const char* const name = service ? service->GetServiceName() : nullptr;
  if (!name || !*name) return;
  P2P_LOG(Info) << "[ServiceDispatcher] AddService service_name:" << name;
  // Declared before the lock, so that a replaced service is released after it.
  wirehub_refptr<IService> other = service;
  const std::lock_guard lock(services_mutex_);
  if (!shut_down_) std::swap(services_[name], other);
}

wirehub_refptr<IService> ServiceDispatcher::GetService(const RequestPtr& request) {
  // "calc.add" looks up the service "calc"; a uri without a dot finds none. The service itself is
  // given the whole uri.
  const auto pieces = ipc_p2p::net::utilis::StringSplit(request->uri, ".");
  if (pieces.size() < 2) {
    P2P_LOG(Error) << "[ServiceDispatcher] GetService req_uri is incorrect format"
                   << " please define like service_name.api_name" << Describe(request);
    return nullptr;
  }
  // The returned reference is taken under the lock, so the service outlives a replacement from
  // another thread while it handles the request.
  const std::lock_guard lock(services_mutex_);
  const auto entry = services_.find(pieces[0]);
  return entry == services_.end() ? nullptr : entry->second;
}

bool ServiceDispatcher::ProcessRequest(const RequestPtr& request) {
  if (!request) return false;
  P2P_LOG(Info) << "[ServiceDispatcher] ProcessRequest" << Describe(request);
  const wirehub_refptr self(this);
  const wirehub_refptr task(
      new AskTask(loop_, request, [self](const RequestPtr& asked, const ResponsePtr& answer) {
        self->ProcessRequestFeautre(asked, answer);
      }));
  // Filed before the service is called, since it may answer inside HandleRequest() and that answer
  // must find its task.
  ask_tasks_[KeyOf(request)] = task;

  const auto service = GetService(request);
  if (service && service->HandleRequest(request->uri.c_str(), request->body.c_str(), task.get())) {
    task->StartTimer(kSlowAnswerMs, [self](const RequestPtr& slow) { self->OnProcessTimeout(slow); });
    return true;
  }
  P2P_LOG(Error) << "[ServiceDispatcher] ProcessRequest service not found" << Describe(request);
  // The failure takes the same path as an answer, so it also unfiles the task.
  task->DoFailure(kErrorServiceNotFound, kServiceNotFoundText);
  return false;
}

void ServiceDispatcher::ProcessRequestFeautre(const RequestPtr& request, const ResponsePtr& response) {
  P2P_LOG(Info) << "[ServiceDispatcher] ProcessRequestFeautre" << Describe(request)
                << " rsp_error_code:" << response->error_code;
  // The extracted node keeps the task alive while the response is sent. It is empty when the task
  // was set aside or already answered.
  if (const auto pending = ask_tasks_.extract(KeyOf(request))) {
    delegate_->SendResponse(request, response);
  } else {
    abandoned_tasks_.erase(KeyOf(request));
  }
}

// A slow request stays filed and can still be answered. Only a task that was set aside is let go
// here.
void ServiceDispatcher::OnProcessTimeout(const RequestPtr& request) {
  if (ask_tasks_.count(KeyOf(request))) {
    P2P_LOG(Warning) << "[ServiceDispatcher] OnProcessTimeout the request not response in long time"
                     << " request_uri:" << request->uri << " request_mid:" << request->mid;
  }
  abandoned_tasks_.erase(KeyOf(request));
}

void ServiceDispatcher::ProcessWithError(int code, const std::string& message) {
  P2P_LOG(Warning) << "[ServiceDispatcher] ProcessWithError error_code:" << code << " error_msg:" << message;
  // The map is emptied first, so an answer that arrives from now on finds no task and is not sent.
  for (const auto& [key, task] : std::exchange(ask_tasks_, {})) {
    // Without a timer, nothing would ever take a task out again.
    if (task->IsTimerRunning()) abandoned_tasks_[key] = task;
  }
}

void ServiceDispatcher::Shutdown() {
  ask_tasks_.clear();
  for (const auto& entry : std::exchange(abandoned_tasks_, {})) entry.second->StopTimer();

  // Services are released after the unlock: a destructor that came back to AddService() would
  // otherwise block on a mutex this thread holds.
  decltype(services_) released_after_the_lock;
  const std::lock_guard lock(services_mutex_);
  shut_down_ = true;
  released_after_the_lock.swap(services_);
}

}  // namespace wirehub
