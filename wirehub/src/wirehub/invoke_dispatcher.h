#pragma once

#include <map>
#include <set>

#include "p2p/net/connection_manager.h"
#include "wirehub/invoke_task.h"

namespace wirehub {

/// The calling side: numbers, queues, times and completes the calls of an invoker or the pushes of
/// a host. Loop thread only.
class InvokeDispatcher : public RefCounted<IRefCount> {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    /// kRefused keeps the request waiting; kQueueFull fails its call.
    virtual ipc_p2p::net::SendResult SendRequest(const RequestPtr& request) = 0;
  };

  static constexpr size_t kMaxSentRequests = 100;

  InvokeDispatcher(Delegate* delegate, ipc_p2p::net::EventLoop& loop) : delegate_(delegate), loop_(loop) {}

  void Invoke(const RequestPtr& request, const wirehub_refptr<IRequestContext>& context);
  /// Sends waiting requests, in id order, for as long as there is room and a connection.
  void ProcessWaitingRequestsIfNeed();
  void ProcessResponse(const ResponsePtr& response);
  /// Fails every call, waiting or sent, in id order.
  void ProcessWithError(int code, const std::string& message);

 private:
  /// False while the request waits.
  bool TrySendRequest(const RequestPtr& request);
  void OnInvokeTimedout(const RequestPtr& request);
  /// Forgets a call and gives its place to the next one. Null for an unknown id.
  wirehub_refptr<InvokeTask> TakeTask(int64_t mid);
  static void Fail(InvokeTask& task, int code, const std::string& message);

  Delegate* const delegate_;
  ipc_p2p::net::EventLoop& loop_;
  std::map<int64_t, wirehub_refptr<InvokeTask>> tasks_;
  std::map<int64_t, RequestPtr> waiting_requests_;
  std::set<int64_t> sent_requests_;
  int64_t next_mid_ = 0;
};

}  // namespace wirehub
