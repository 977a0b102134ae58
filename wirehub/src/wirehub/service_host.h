#pragma once

#include "wirehub/invoke_dispatcher.h"
#include "wirehub/ipc_service_host_biz_handler.h"
#include "wirehub/service_dispatcher.h"

namespace wirehub {

/// The functions of IServiceHost and the handler's reports only queue work on the host's own loop,
/// which owns the channel, the observer and the dispatchers. The handler holds a reference until
/// Stop() or Destroy().
class ServiceHost : public RefCounted<IServiceHost, IPCServiceHostBizHandler::Observer>,
                    public ServiceDispatcher::Delegate,
                    public InvokeDispatcher::Delegate {
 public:
  ServiceHost(const std::string& host_name, const std::string& self_id, const std::string& peer_id,
              int biz_type, int port, wirehub_refptr<IServiceHostObserver> observer);

  /// Stop() that also ends a host that was never started, without telling its observer.
  void Destroy() { StopIf(true); }
  bool HasLoop() const { return loop_->IsRunning(); }
  /// True in a child of fork(): the host's thread stayed with the parent. Its pushes then fail at
  /// once, and nothing else of it runs.
  bool IsInherited() const { return loop_->IsInherited(); }

  const char* GetServiceHostName() const override { return host_name_.c_str(); }
  void AddService(IService* service) override {
    if (!IsInherited()) service_dispatcher_->AddService(service);
  }
  int SetOption(const char* key, const void* value) override;
  int GetOption(const char*, void**) override { return 0; }
  void Start() override;
  void Stop() override { StopIf(false); }
  void Push(const char* uri, const char* body, IRequestContext* context) override;

 private:
  void SendResponse(const RequestPtr& request, const ResponsePtr& response) override;
  ipc_p2p::net::SendResult SendRequest(const RequestPtr& request) override;

  void OnListenSuccess(int port) override;
  void OnListenFailure(int code) override;
  void OnChannelAccepted(AdapterPtr adapter) override;
  void OnChannelClosed(AdapterPtr adapter) override;
  void OnIncomingPacket(AdapterPtr adapter, PacketPtr packet) override;

  void StopIf(bool even_if_never_started);
  void Start_WORK();
  void Stop_WORK(bool was_started);
  void Push_WORK(const RequestPtr& push, const wirehub_refptr<IRequestContext>& context);
  void OnChannelAccepted_WORK(const AdapterPtr& adapter);
  void OnChannelClosed_WORK(const AdapterPtr& adapter);
  void OnIncomingPacket_WORK(const AdapterPtr& adapter, ipc_p2p::idl::Packet& packet);

  /// Queues even on the loop, so that a callback may call the host without upsetting its caller.
  template <class Work>
  void Post(Work work) {
    loop_->RunInLoop([alive = wirehub_refptr(this), work = std::move(work)] { work(); }, true);
  }

  const std::string host_name_;
  wirehub_refptr<IServiceHostObserver> observer_;

  std::mutex state_mutex_;  // makes each change of the two flags one step with the work it queues
  bool started_ = false;
  std::atomic<bool> stopping_{false};

  const std::shared_ptr<ipc_p2p::net::EventLoop> loop_;
  AdapterPtr channel_adapter_;
  const wirehub_refptr<ServiceDispatcher> service_dispatcher_;
  const wirehub_refptr<InvokeDispatcher> push_invoke_dispatcher_;
  const std::shared_ptr<IPCServiceHostBizHandler> biz_handler_;
};

}  // namespace wirehub
