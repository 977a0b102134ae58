#include "wirehub/ipc_service_host_biz_handler.h"

#include <climits>

#include "p2p/base/logging.h"

namespace wirehub {
namespace {

namespace biz = ipc_p2p::biz;
namespace idl = ipc_p2p::idl;

constexpr char kLogSource[] = "src/wirehub/ipc_service_host_biz_handler";
constexpr int kNoTimeout = -1;

}  // namespace

IPCServiceHostBizHandler::IPCServiceHostBizHandler(Observer* observer, std::string self_id,
                                                   std::string peer_id, int biz_type, int port)
    : IPCBizHandler(std::move(self_id), std::move(peer_id), biz_type),
      observer_(observer),
      base_port_(port),
      port_(port) {}

void IPCServiceHostBizHandler::StartIfNeed() {
  Post([self = shared_from_this()] { self->StartWithPort(self->port_); });
}

void IPCServiceHostBizHandler::Stop() {
  stopped_ = true;
  observer_.Take();
  Post([self = shared_from_this()] {
    self->Unregister();
    if (self->holds_session_) BizService().CloseAnswerChannel(self->peer_id_);
    self->ReleaseSession();
  });
}

void IPCServiceHostBizHandler::StartWithPort(int port) {
  P2P_LOG(Info) << "[IPCServiceHostBizHandler] StartWithPort port_number:" << port
                << " is_channel_creating:" << is_channel_creating_;
  if (is_channel_creating_ || stopped_) return;
  if (WaitsForSession([self = shared_from_this(), port] { self->StartWithPort(port); })) return;
  if (!HasIds()) return OnFailed(port, biz::kErrorNoSessionId);
  if (!Register(shared_from_this())) return OnFailed(port, biz::kAnswerUnsupported);

  is_channel_creating_ = true;
  port_ = port;
  P2P_LOG(Info) << "[IPCServiceHostBizHandler] StartWithPort port_number:" << port;
  const idl::P2POffer offer{{kRemoteName, self_id_, peer_id_, BizMeta(), ""}};
  BizService().OnReceiveOffer(BizService().message_service(), offer);
}

void IPCServiceHostBizHandler::OnReceiveOffer(biz::P2PBizService*, const idl::P2POffer& offer,
                                              const AcceptFunction& accept, const RejectFunction&) {
  // Queued, so that the try on the next port starts after the failure of this one has unwound.
  Post([self = shared_from_this(), offer, accept, option = ChannelOption(port_, kNoTimeout)] {
    if (self->stopped_) return;
    self->holds_session_ = true;
    accept(
        offer, self->BizMeta(), option, biz::kAnswerAccepted, 0,
        [self](const AdapterPtr& adapter) { self->OnConnected(adapter); },
        [self](int port, int error_code) { self->OnFailed(port, error_code); },
        [self](const idl::P2PAnswer&, int port) { self->OnListening(port); });
  });
}

// Handing answers back is what lets an invoker of this process use the host's biz type.
void IPCServiceHostBizHandler::OnReceiveAnswer(biz::P2PBizService*, const idl::P2PAnswer& answer,
                                               const ResponseFunction& respond) {
  Post([answer, respond] { respond(answer, true); });
}

void IPCServiceHostBizHandler::OnListening(int port) {
  if (std::exchange(has_reported_listen_, true)) return;
  if (const auto observer = observer_.Get()) observer->OnListenSuccess(port);
}

void IPCServiceHostBizHandler::OnConnected(const AdapterPtr& adapter) {
  adapter->set_delegate(shared_from_this());
  if (const auto observer = observer_.Get()) observer->OnChannelAccepted(adapter);
  is_channel_creating_ = false;
}

void IPCServiceHostBizHandler::OnFailed(int port, int error_code) {
  P2P_LOG(Error) << "[IPCServiceHostBizHandler] StartWithPort failure port_number:" << port
                 << " error_code:" << error_code;
  is_channel_creating_ = false;
  holds_session_ = false;
  const bool ports_left = int64_t{port} - base_port_ < biz::kMaxPortRangeCount && port < INT_MAX;
  if (error_code == biz::kErrorPortFailed && ports_left) return StartWithPort(port + 1);
  if (const auto observer = observer_.Get()) observer->OnListenFailure(error_code);
}

void IPCServiceHostBizHandler::OnChannelReadPacket(AdapterPtr adapter, const PacketPtr& packet) {
  if (const auto observer = observer_.Get()) observer->OnIncomingPacket(std::move(adapter), packet);
}

void IPCServiceHostBizHandler::OnChannelClosed(AdapterPtr adapter) {
  adapter->set_delegate({});
  holds_session_ = false;
  if (const auto observer = observer_.Get()) observer->OnChannelClosed(adapter);
  StartIfNeed();
}

}  // namespace wirehub
