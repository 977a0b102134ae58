#pragma once

#include "wirehub/invoke_dispatcher.h"
#include "wirehub/ipc_service_invoker_biz_handler.h"
#include "wirehub/service_dispatcher.h"

namespace wirehub {

/// The functions of IServiceInvoker and the handler's reports only queue work on the invoker's own
/// loop, which owns the channel, the observer and the dispatchers. The handler holds a reference
/// until Stop().
class ServiceInvoker : public RefCounted<IServiceInvoker, IPCServiceInvokerBizHandler::Observer>,
                       public InvokeDispatcher::Delegate,
                       public ServiceDispatcher::Delegate {
 public:
  ServiceInvoker(const std::string& name, const std::string& self_id, const std::string& peer_id,
                 int biz_type, int port, wirehub_refptr<IServiceInvokerObserver> observer);

  void Destroy() { Stop(); }
  bool HasLoop() const { return loop_->IsRunning(); }
  /// True in a child of fork(): the invoker's thread stayed with the parent. Its calls then fail at
  /// once, and nothing else of it runs.
  bool IsInherited() const { return loop_->IsInherited(); }

  const char* GetServiceInvokerName() const override { return name_.c_str(); }
  void InvokeService(const char* uri, const char* body, IRequestContext* context) override;
  int SetOption(const char*, const void*) override { return 0; }
  int GetOption(const char*, void**) override { return 0; }
  void Stop() override;
  void AddPushHandler(IService* handler) override;

 private:
  ipc_p2p::net::SendResult SendRequest(const RequestPtr& request) override;
  void SendResponse(const RequestPtr& request, const ResponsePtr& response) override;

  void OnChannelConnectSuccess(const AdapterPtr& adapter) override;
  void OnChannelConnectFailure(int code) override;
  void OnChannelClosed(const AdapterPtr& adapter) override;
  void OnIncomingPacket(const AdapterPtr& adapter, const PacketPtr& packet) override;

  void StartConnectIfNeed();
  void InvokeService_WORK(const RequestPtr& request, const wirehub_refptr<IRequestContext>& context);
  void Stop_WORK();
  void OnIncomingPacket_WORK(const AdapterPtr& adapter, ipc_p2p::idl::Packet& packet);
  void ProcessPush(const RequestPtr& push);
  /// True, with a warning, once stopped.
  bool Discards(const char* operation) const;

  /// Queues even on the loop, so that a callback may call the invoker without upsetting its caller.
  template <class Work>
  void Post(Work work) {
    loop_->RunInLoop([alive = wirehub_refptr(this), work = std::move(work)] { work(); }, true);
  }

  const std::string name_;
  wirehub_refptr<IServiceInvokerObserver> observer_;

  std::mutex stop_mutex_;  // makes setting stopped_ one step with the work it queues
  std::atomic<bool> stopped_{false};

  const std::shared_ptr<ipc_p2p::net::EventLoop> loop_;
  AdapterPtr channel_adapter_;
  const wirehub_refptr<InvokeDispatcher> invoke_dispatcher_;
  const wirehub_refptr<ServiceDispatcher> push_service_dispatcher_;
  const std::shared_ptr<IPCServiceInvokerBizHandler> biz_handler_;
};

}  // namespace wirehub
