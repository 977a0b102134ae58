#pragma once

#include <map>
#include <mutex>

#include "wirehub/ask_task.h"

namespace wirehub {

/// The serving side: hands the requests of a host or the pushes of an invoker to the service that
/// their uri names. AddService() is for any thread; everything else belongs to the loop.
class ServiceDispatcher : public RefCounted<IRefCount> {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void SendResponse(const RequestPtr& request, const ResponsePtr& response) = 0;
  };

  ServiceDispatcher(Delegate* delegate, ipc_p2p::net::EventLoop& loop) : delegate_(delegate), loop_(loop) {}

  void AddService(const wirehub_refptr<IService>& service);
  /// False when no service took it; it has then been answered with kErrorServiceNotFound.
  bool ProcessRequest(const RequestPtr& request);
  /// Sets the pending requests aside: their answers will be dropped.
  void ProcessWithError(int code, const std::string& message);
  /// Lets go of every task and service, for good. Tasks hold the dispatcher and services hold
  /// tasks, so without this none of them would ever be freed.
  void Shutdown();

 private:
  // Every new peer counts its ids from 0, so an id alone does not name a request.
  using Key = std::pair<int32_t, int64_t>;
  using Tasks = std::map<Key, wirehub_refptr<AskTask>>;

  static Key KeyOf(const RequestPtr& request) { return {request->channel_id, request->mid}; }

  wirehub_refptr<IService> GetService(const RequestPtr& request);
  void ProcessRequestFeautre(const RequestPtr& request, const ResponsePtr& response);
  void OnProcessTimeout(const RequestPtr& request);

  Delegate* const delegate_;
  ipc_p2p::net::EventLoop& loop_;
  Tasks ask_tasks_;
  Tasks abandoned_tasks_;

  std::mutex services_mutex_;  // guards services_ and shut_down_
  std::map<std::string, wirehub_refptr<IService>> services_;
  bool shut_down_ = false;
};

}  // namespace wirehub
