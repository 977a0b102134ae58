#include "wirehub/service_invoker.h"

#include "p2p/base/logging.h"
#include "wirehub/runtime_manager.h"

namespace wirehub {
namespace {

using ipc_p2p::net::EventLoopManager;

constexpr char kLogSource[] = "src/wirehub/service_invoker";

}  // namespace

ServiceInvoker::ServiceInvoker(const std::string& name, const std::string& self_id,
                               const std::string& peer_id, int biz_type, int port,
                               wirehub_refptr<IServiceInvokerObserver> observer)
    : name_(name),
      observer_(std::move(observer)),
      loop_(EventLoopManager::GetInstance()->Start("service_invoker")),
      invoke_dispatcher_(new InvokeDispatcher(this, *loop_)),
      push_service_dispatcher_(new ServiceDispatcher(this, *loop_)),
      biz_handler_(std::make_shared<IPCServiceInvokerBizHandler>(this, self_id, peer_id, biz_type, port)) {}

void ServiceInvoker::AddPushHandler(IService* handler) {
  P2P_LOG(Info) << "[ServiceInvoker] AddPushHandler";
  if (!IsInherited()) push_service_dispatcher_->AddService(handler);
}

void ServiceInvoker::InvokeService(const char* uri, const char* body, IRequestContext* context) {
  if (!uri || !body) {
    P2P_LOG(Error) << "[ServiceInvoker] InvokeService invalid args!";
    return;
  }
  if (stopped_) {
    P2P_LOG(Error) << "[ServiceInvoker] InvokeService invalid status!";
    return;
  }
  if (IsInherited()) return FailInheritedCall(context);
  Post([this, request = MakeRequest(kMessageTypeRequest, uri, body), context = wirehub_refptr(context)] {
    InvokeService_WORK(request, context);
  });
}

void ServiceInvoker::InvokeService_WORK(const RequestPtr& request,
                                        const wirehub_refptr<IRequestContext>& context) {
  StartConnectIfNeed();
  invoke_dispatcher_->Invoke(request, context);
}

void ServiceInvoker::Stop() {
  // The lock may have been held by a thread that the child does not have.
  if (IsInherited()) {
    stopped_ = true;
    return;
  }
  const wirehub_refptr alive(this);
  const std::lock_guard lock(stop_mutex_);
  if (stopped_.exchange(true)) return;
  // The channel closes on the loop, behind the answers already given; a successor waits for it.
  biz_handler_->HoldSession();
  if (!loop_->RunInLoop([alive, this] { Stop_WORK(); }, true)) biz_handler_->Stop();
}

void ServiceInvoker::Stop_WORK() {
  biz_handler_->Stop();
  EventLoopManager::GetInstance()->Stop(loop_);
  channel_adapter_ = nullptr;
  invoke_dispatcher_->ProcessWithError(kErrorStopped, kStoppedText);
  push_service_dispatcher_->ProcessWithError(kErrorStopped, kStoppedText);
  const auto observer = std::move(observer_);
  if (observer) observer->OnServiceInvokerStopped(this);
  push_service_dispatcher_->Shutdown();
}

bool ServiceInvoker::Discards(const char* operation) const {
  if (!stopped_) return false;
  P2P_LOG(Warning) << "[ServiceInvoker] " << operation << " discarded";
  return true;
}

void ServiceInvoker::StartConnectIfNeed() {
  P2P_LOG(Info) << "[ServiceInvoker] StartConnectIfNeed!";
  if (!Discards("StartConnectIfNeed") && !channel_adapter_) biz_handler_->StartIfNeed();
}

ipc_p2p::net::SendResult ServiceInvoker::SendRequest(const RequestPtr& request) {
  using ipc_p2p::net::SendResult;
  P2P_LOG(Info) << "[ServiceInvoker] SendRequest uri:" << request->uri << " mid:" << request->mid;
  if (stopped_) {
    P2P_LOG(Warning) << "[ServiceInvoker] SendRequest discarded uri:" << request->uri
                     << " mid:" << request->mid;
    return SendResult::kRefused;
  }
  if (channel_adapter_) {
    request->channel_id = channel_adapter_->connection_id_;
    const SendResult result = channel_adapter_->SendPacket(ToPacket(*request));
    if (result != SendResult::kRefused) return result;
  }
  StartConnectIfNeed();
  return SendResult::kRefused;
}

void ServiceInvoker::SendResponse(const RequestPtr& request, const ResponsePtr& response) {
  P2P_LOG(Info) << "[ServiceInvoker] SendResponse  req_mid:" << request->mid << " req_uri:" << request->uri
                << " res_error_code:" << response->error_code;
  // Until Stop_WORK() drops the channel, an answer comes from a push that was handled before Stop().
  if (channel_adapter_ && request->channel_id == channel_adapter_->connection_id_) {
    if (channel_adapter_->SendPacket(ToPacket(*response)) == ipc_p2p::net::SendResult::kQueueFull) {
      P2P_LOG(Warning) << "[ServiceInvoker] SendResponse queue full uri:" << request->uri
                       << " mid:" << request->mid;
    }
    return;
  }
  if (stopped_) {
    P2P_LOG(Warning) << "[ServiceInvoker] SendResponse discarded uri:" << request->uri
                     << " mid:" << request->mid;
    return;
  }
  P2P_LOG(Warning) << "[ServiceInvoker] SendResponse "
                   << (channel_adapter_ ? "invalid response" : "no connection") << " req_mid:" << request->mid
                   << " req_uri:" << request->uri;
}

void ServiceInvoker::OnChannelConnectSuccess(const AdapterPtr& adapter) {
  // For answers slower than the look after a send, and for pushes.
  loop_->WatchArrivals(adapter->descriptor_);
  Post([this, adapter] {
    P2P_LOG(Info) << "[ServiceInvoker] OnChannelConnectSuccess channel_adpater_id:" << adapter->connection_id_
                  << " channel_address:" << adapter->GetRemoteAddress().ToString();
    if (Discards("OnChannelConnectSuccess")) return;
    channel_adapter_ = adapter;
    if (observer_) observer_->OnServiceInvokerConnected(this);
    invoke_dispatcher_->ProcessWaitingRequestsIfNeed();
  });
}

void ServiceInvoker::OnChannelConnectFailure(int code) {
  Post([this, code] {
    P2P_LOG(Error) << "[ServiceInvoker] OnChannelConnectFailure error_code:" << code;
    if (Discards("OnChannelConnectFailure")) return;
    channel_adapter_ = nullptr;
    invoke_dispatcher_->ProcessWithError(kErrorNoConnection, kNoConnectionText);
    if (observer_) observer_->OnServiceInvokerConnectFailed(this, code);
  });
}

void ServiceInvoker::OnChannelClosed(const AdapterPtr& adapter) {
  Post([this, channel_id = adapter->connection_id_] {
    P2P_LOG(Warning) << "[ServiceInvoker] OnChannelClosed channel_adpater_id:" << channel_id;
    if (Discards("OnChannelClosed")) return;
    channel_adapter_ = nullptr;
    invoke_dispatcher_->ProcessWithError(kErrorNoConnection, kNoConnectionText);
    push_service_dispatcher_->ProcessWithError(kErrorNoConnection, kNoConnectionText);
    if (observer_) observer_->OnServiceInvokerDisconnected(this);
  });
}

void ServiceInvoker::OnIncomingPacket(const AdapterPtr& adapter, const PacketPtr& packet) {
  if (adapter && packet) Post([this, adapter, packet] { OnIncomingPacket_WORK(adapter, *packet); });
}

void ServiceInvoker::OnIncomingPacket_WORK(const AdapterPtr& adapter, ipc_p2p::idl::Packet& packet) {
  if (stopped_) {
    P2P_LOG(Warning) << "[ServiceInvoker] OnIncomingPacket discarded message_type:" << packet.type;
    return;
  }
  channel_adapter_ = adapter;
  const int channel_id = adapter->connection_id_;
  if (packet.type == kMessageTypePushRequest) {
    ProcessPush(ReadRequest(packet, channel_id));
  } else if (packet.type != kMessageTypeResponse) {
    P2P_LOG(Warning) << "[ServiceInvoker] OnIncomingPacket drop unknown msg_type!"
                     << " channel_adpater_id:" << channel_id << " msg_type:" << packet.type;
  } else if (const ResponsePtr response = ReadResponse(packet, channel_id)) {
    invoke_dispatcher_->ProcessResponse(response);
  } else {
    P2P_LOG(Warning) << "[ServiceInvoker] OnIncomingPacket drop unreadable response!"
                     << " channel_adpater_id:" << channel_id;
  }
}

void ServiceInvoker::ProcessPush(const RequestPtr& push) {
  if (push_service_dispatcher_->ProcessRequest(push)) return;
  P2P_LOG(Warning) << "[ServiceInvoker] OnIncomingPacket push request not handle"
                   << " channel_adpater_id:" << push->channel_id << " rsp_uri:" << push->uri
                   << " rsp_mid:" << push->mid;
  if (observer_) {
    observer_->OnServiceInvokerPushNotHandled(this, push->uri.c_str(), push->body.c_str());
  }
}

}  // namespace wirehub
