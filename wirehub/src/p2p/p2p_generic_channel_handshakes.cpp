// How a P2PGenericChannel authenticates its connections and chooses one.

#include <utility>

#include "p2p/base/logging.h"
#include "p2p/net/timer.h"
#include "p2p/p2p_generic_channel.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::biz {
namespace {

constexpr int kAnyCryptoId = -1;
// Beyond it a newcomer is turned away at once, as a host that is busy turns it away.
constexpr size_t kMaxWaitingConnections = 10;

P2PShellService& Shell() { return *P2PShellService::GetInstance(); }

std::string Describe(const HandshankeAuth& auth) {
  return " auth_session_id:" + auth.session_id + " auth_from_offer:" + std::to_string(auth.from_offer);
}

}  // namespace

void P2PGenericChannel::OnConnectSuccess(net::ConnectionManager*, int id, const net::SocketAddress&) {
  P2P_LOG(Info) << "[p2p_channel] OnConnectSuccess" << Identity() << " connection_id:" << id << Endpoints(id);
  StartOfferHandshakeIfNeed(id);
}

void P2PGenericChannel::StartOfferHandshakeIfNeed(int id) {
  P2P_LOG(Info) << "[p2p_channel] StartOfferHandshakeIfNeed" << ConnectionState(id);
  if (status_ > kChannelHandshaking) return EraseConnecitonId(id);
  // Anyone may listen on the ports after the host's: a host of another user hears nothing from us.
  net::SocketAddress remote;
  manager().GetConnectionAddress(id, nullptr, &remote);
  if (!Shell().IsKnownedEnableAddress(manager().GetConnectionFD(id), remote, {})) {
    P2P_LOG(Error) << "[p2p_channel] StartOfferHandshakeIfNeed failed to check remote"
                   << " connection_id:" << id << " session_id:" << session_id_;
    return EraseConnecitonId(id);
  }
  const ContextPtr context = Shell().NewCryptoContext(kAnyCryptoId, is_offer_);
  if (!context) return EraseConnecitonId(id);

  SetCryptoContext(id, context);
  InfoMap extra_info;
  Shell().GetHandleshakeExtrainfo(extra_info);
  RunHandshake(std::make_shared<P2POfferChannelHandleshake>(port_.get(), id, GetOffer(), is_offer_, context,
                                                            extra_info),
               id, &P2PGenericChannel::OnOfferHandshakeResponse, option_);
}

bool P2PGenericChannel::AddPendingConnection(int id, const HandshankeAuth& auth) {
  P2P_LOG(Info) << "[p2p_channel] AddPendingConnection connection_id:" << id << Identity()
                << " channel_status:" << status_ << Endpoints(id) << Describe(auth);
  net::SocketAddress remote;
  manager().GetConnectionAddress(id, nullptr, &remote);
  if (!remote.IsValid()) {
    P2P_LOG(Error) << "[p2p_channel] AddPendingConnection remote invalid connection_id:" << id;
    return false;
  }
  if (!IsOpening()) {
    P2P_LOG(Error) << "[p2p_channel] AddPendingConnection status invalid connection_id:" << id
                   << " channel_status:" << status_;
    return false;
  }
  // A started channel always has its answer, but nothing forces an offer on it.
  if (!is_offer_ && !offer_) {
    P2P_LOG(Error) << "[p2p_channel] AddPendingConnection no offer connection_id:" << id
                   << " channel_status:" << status_;
    return false;
  }
  return IsPeerAmongCandidates(id, remote) && StartAnswerHandshakeIfNeed(id, auth);
}

bool P2PGenericChannel::IsPeerAmongCandidates(int id, const net::SocketAddress& remote) const {
  const std::string& text = is_offer_ ? answer_->candidates : offer_->candidates;
  if (text.empty() && !is_offer_) return true;

  P2PCandidate candidate;
  const bool readable = text.empty() || P2PCandidate::Parse(text, &candidate);
  for (const auto& address : candidate.addresses) {
    if (address.ip() == remote.ip()) return true;
  }
  P2P_LOG(Error) << "[p2p_channel] AddPendingConnection"
                 << (readable ? " is_unknowned_peer_address" : " candidate invalid")
                 << " connection_id:" << id << " session_id:" << session_id_
                 << " candidate:" << GetOffer().candidates;
  return false;
}

bool P2PGenericChannel::StartAnswerHandshakeIfNeed(int id, const HandshankeAuth& auth, uint64_t waited_ms) {
  P2P_LOG(Info) << "[p2p_channel] StartAnswerHandshakeIfNeed" << ConnectionState(id);
  // The invoker of the running handshake may have dialled this host only to let go of it for another
  // one; the newcomer waits for the outcome rather than lose this host.
  if (status_ == kChannelHandshaking && waiting_.size() < kMaxWaitingConnections) {
    waiting_.push_back({id, auth, manager().loop().Now()});
    return true;
  }
  if (status_ > kChannelPorting) {
    EraseConnecitonId(id);
    return false;
  }
  const ContextPtr context = Shell().NegotiateCryptoContextWithOffer(auth.crypto);
  if (!context) return false;

  net::SocketAddress remote;
  manager().GetConnectionAddress(id, nullptr, &remote);
  if (!Shell().IsKnownedEnableAddress(manager().GetConnectionFD(id), remote, auth.extra_info)) {
    P2P_LOG(Error) << "[p2p_channel] StartAnswerHandshakeIfNeed failed to check remote"
                   << " connection_id:" << id << " session_id:" << session_id_;
    return false;
  }

  SetCryptoContext(id, context);
  status_ = kChannelHandshaking;
  // The reply echoes the peer's flag: it tells the handshake whether a confirm will follow.
  const HandshankeAuth reply{auth.session_id, auth.from_offer, context->GetEncryptContext(), {}};
  // A newcomer that waited has only what is left of its handshake time, so that each one holds this host
  // for no longer than that time from its arrival.
  P2PChannelOption option = option_;
  option.handshake_timeout_ms -= static_cast<int32_t>(waited_ms);
  RunHandshake(std::make_shared<P2PAnswerChannelHandshake>(port_.get(), id, reply), id,
               &P2PGenericChannel::OnAnswerHandshakeResponse, option);
  return true;
}

void P2PGenericChannel::RunHandshake(const HandshakePtr& handshake, int id, ResponseHandler on_response,
                                     const P2PChannelOption& option) {
  const auto self = Self();
  handshakes_[id] = handshake;
  handshake->set_callback(
      [self, on_response](int connection, const HandshankeAuth& auth, bool* accepted) {
        *accepted = (*self.*on_response)(connection, auth);
      },
      [self, handshake](int connection) { self->OnHandshakeSuccess(handshake, connection); },
      [self, handshake](int connection, int error_code) {
        self->OnHandshakeFailure(handshake, connection, error_code);
      });
  handshake->Start(option);
}

bool P2PGenericChannel::OnOfferHandshakeResponse(int id, const HandshankeAuth& auth) {
  P2P_LOG(Info) << "[p2p_channel] OnOfferHandshakeResponse" << HandshakeState(id) << Describe(auth);
  if (!NamesThisSession(auth, "[p2p_channel] OnHandshakeResponse")) return false;
  const auto context = Shell().NegotiateCryptoContextWithAnswer(GetCryptoContext(id), auth.crypto);
  SetCryptoContext(id, context);
  return context != nullptr;
}

bool P2PGenericChannel::OnAnswerHandshakeResponse(int id, const HandshankeAuth& auth) {
  P2P_LOG(Info) << "[p2p_channel] OnAnswerHandshakeResponse" << HandshakeState(id) << Describe(auth);
  return NamesThisSession(auth, "[p2p_channel] OnAnswerHandshakeResponse");
}

bool P2PGenericChannel::NamesThisSession(const HandshankeAuth& auth, const char* log_text) const {
  if (offer_ && auth.session_id == offer_->session_id) return true;
  P2P_LOG(Error) << log_text << " is_offer_channel:" << is_offer_
                 << " invalid auth_sesssion_id:" << auth.session_id << " this_session_id:" << session_id_;
  return false;
}

void P2PGenericChannel::OnHandshakeSuccess(const HandshakePtr& handshake, int id) {
  P2P_LOG(Info) << "[p2p_channel] OnHandshakeSuccess" << HandshakeState(id);
  handshake->Stop();
  handshakes_.erase(id);
  AddAuthedConnection(id);
}

void P2PGenericChannel::OnHandshakeFailure(const HandshakePtr& handshake, int id, int error_code) {
  P2P_LOG(Error) << "[p2p_channel] OnHandshakeFailure" << HandshakeState(id) << " error_code:" << error_code;
  if (!is_offer_ && status_ == kChannelHandshaking) status_ = kChannelPorting;
  handshake->Stop();
  handshakes_.erase(id);
  EraseConnecitonId(id);
  StartNextWaiting();
}

void P2PGenericChannel::StartNextWaiting() {
  while (status_ == kChannelPorting && !waiting_.empty()) {
    const Waiting next = waiting_.front();
    waiting_.pop_front();
    // One whose handshake time is up has been given up by its invoker, and would only hold the host up again.
    const uint64_t waited_ms = manager().loop().Now() - next.since_ms;
    const bool stale = waited_ms >= static_cast<uint64_t>(option_.handshake_timeout_ms);
    if (!stale && StartAnswerHandshakeIfNeed(next.id, next.auth, waited_ms)) return;
    EraseConnecitonId(next.id);
  }
}

bool P2PGenericChannel::AddAuthedConnection(int id) {
  const auto subject = [&] {
    return " is_offer_channel:" + std::to_string(is_offer_) + " connection_id:" + std::to_string(id) +
           " session_id:" + session_id_;
  };
  P2P_LOG(Info) << "[p2p_channel] AddAuthedConnection" << subject() << Endpoints(id);
  if (!IsOpening()) {
    P2P_LOG(Warning) << "[p2p_channel] AddAuthedConnection Abort" << subject();
    EraseConnecitonId(id);
    return false;
  }

  P2P_LOG(Info) << "[p2p_channel] AddAuthedConnection Choice" << subject();
  net::StopAndReset(port_timer_);
  LetGoOfTheOthers(id);
  manager().GetConnectionAddress(id, &local_address_, &remote_address_);
  best_connection_id_ = id;
  status_ = kChannelConnected;
  NotifyConnected();

  if (status_ != kChannelConnected) {
    P2P_LOG(Warning) << "[p2p_channel] AddAuthedConnection invalid status" << subject()
                     << " status:" << status_;
    return false;
  }
  // Only now: this delivers any packet that came along with the confirm, and it needs a receiver.
  manager().ResetConnectionDelegate(id, this);
  return true;
}

// The other ports may hold hosts of the same session that another invoker is dialling; a dial that lost
// must not keep them busy until its own handshake ends.
void P2PGenericChannel::LetGoOfTheOthers(int chosen) {
  for (const auto& [id, handshake] : std::exchange(handshakes_, {})) {
    handshake->Stop();
    connection_ids_.insert(id);
  }
  for (const Waiting& waiting : std::exchange(waiting_, {})) connection_ids_.insert(waiting.id);
  for (const int id : std::exchange(connection_ids_, {chosen})) {
    if (id == chosen) continue;
    port_->CloseConnectionAndResetDelegate(id);
    SetCryptoContext(id, nullptr);
  }
}

void P2PGenericChannel::NotifyConnected() {
  P2P_LOG(Info) << "[p2p_channel] NotifyConnected Choice" << Identity()
                << " best_connection_id_:" << best_connection_id_;
  if (delegate_) delegate_->OnChannelConnected(this);
}

}  // namespace ipc_p2p::biz
