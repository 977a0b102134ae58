#include "wirehub/ipc_service_invoker_biz_handler.h"

#include "p2p/base/logging.h"

namespace wirehub {
namespace {

namespace biz = ipc_p2p::biz;
namespace idl = ipc_p2p::idl;
namespace net = ipc_p2p::net;

constexpr char kLogSource[] = "src/wirehub/ipc_service_invoker_biz_handler";
constexpr int kAttemptTimeoutMs = 5000;

}  // namespace

IPCServiceInvokerBizHandler::IPCServiceInvokerBizHandler(Observer* observer, std::string self_id,
                                                         std::string peer_id, int biz_type, int port)
    : IPCBizHandler(std::move(self_id), std::move(peer_id), biz_type), observer_(observer), port_(port) {}

void IPCServiceInvokerBizHandler::StartIfNeed() {
  if (!is_connecting_) Post([self = shared_from_this()] { self->StartIfNeed_WORK(); });
}

void IPCServiceInvokerBizHandler::StartIfNeed_WORK() {
  if (is_connecting_ || is_connected_ || stopped_) return;
  if (WaitsForSession([self = shared_from_this()] { self->StartIfNeed_WORK(); })) return;
  if (!HasIds()) return OnFailed(biz::kErrorNoSessionId);

  is_connecting_ = true;
  const auto self = shared_from_this();
  // A refusal does no harm: whichever handler holds the biz type hands the answer back.
  Register(self);
  BizService().CreateP2POfferChannel(
      net::SocketAddress::LoopbackIpV4Address(net::kProtocolTcp, port_).Serialize(), peer_id_, self_id_,
      kRemoteName, BizMeta(), ChannelOption(port_, kAttemptTimeoutMs), nullptr, nullptr,
      [self](const AdapterPtr& adapter) { self->OnConnected(adapter); },
      [self](int error_code) { self->OnFailed(error_code); });
}

void IPCServiceInvokerBizHandler::Stop() {
  stopped_ = true;
  observer_.Take();
  Post([self = shared_from_this()] {
    self->Unregister();
    if (self->is_connecting_ || self->is_connected_) BizService().CloseOfferChannel(self->peer_id_);
    self->ReleaseSession();
  });
}

void IPCServiceInvokerBizHandler::OnConnected(const AdapterPtr& adapter) {
  P2P_LOG(Info) << "[p2p] create offer channel success session_id:" << adapter->offer_.session_id;
  is_connected_ = true;
  is_connecting_ = false;
  adapter->set_delegate(shared_from_this());
  if (const auto observer = observer_.Get()) observer->OnChannelConnectSuccess(adapter);
}

void IPCServiceInvokerBizHandler::OnFailed(int error_code) {
  P2P_LOG(Error) << "[p2p] create offer channel failed error_code:" << error_code;
  is_connecting_ = false;
  if (const auto observer = observer_.Get()) observer->OnChannelConnectFailure(error_code);
}

void IPCServiceInvokerBizHandler::OnChannelReadPacket(AdapterPtr adapter, const PacketPtr& packet) {
  if (const auto observer = observer_.Get()) observer->OnIncomingPacket(adapter, packet);
}

void IPCServiceInvokerBizHandler::OnChannelClosed(AdapterPtr adapter) {
  adapter->set_delegate({});
  is_connected_ = false;
  if (const auto observer = observer_.Get()) observer->OnChannelClosed(adapter);
}

void IPCServiceInvokerBizHandler::OnReceiveOffer(biz::P2PBizService*, const idl::P2POffer&,
                                                 const AcceptFunction&, const RejectFunction&) {
  P2P_LOG(Info) << "[IPCServiceInvokerBizHandler] IPCServiceInvokerBizHandler::OnReceiveOffer";
}

void IPCServiceInvokerBizHandler::OnReceiveAnswer(biz::P2PBizService*, const idl::P2PAnswer& answer,
                                                  const ResponseFunction& respond) {
  P2P_LOG(Info) << "[IPCServiceInvokerBizHandler] IPCServiceInvokerBizHandler::OnReceiveAnswer";
  respond(answer, true);
}

}  // namespace wirehub
