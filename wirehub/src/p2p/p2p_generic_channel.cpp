/*
 * Moves one session through its statuses. SetOffer() and SetAnswer() store the descriptions and
 * gather addresses, then StartPortIfNeed() opens the channel and, on the offering side, dials. The
 * handshake methods authenticate connections, pick best_connection_id_ and set kChannelConnected;
 * from there SendPacket() seals and OnConnectionRead() decodes, both with the context kept for the
 * connection's id. Losing the chosen connection leads through EraseConnecitonId() to Shutdown(),
 * while losing another one only tidies up.
 */
#include "p2p/p2p_generic_channel.h"

#include <utility>

#include "p2p/base/logging.h"
#include "p2p/net/timer.h"

namespace ipc_p2p::biz {

P2PGenericChannel::P2PGenericChannel(const std::string& session_id, const std::shared_ptr<P2PPort>& port,
                                     const P2PChannelOption& option, bool is_offer)
    : session_id_(session_id), port_(port), option_(option), is_offer_(is_offer) {}

P2PGenericChannel::~P2PGenericChannel() {
  P2P_LOG(Info) << "[p2p_channel] P2PGenericChannel destructor" << Identity()
                << " channel_status:" << status_;
}

int P2PGenericChannel::GetChannelConnectionId() const {
  // The id is stored before kChannelConnected is, so a thread that sees that status does not get
  // the value from before the choice. During Shutdown() it may already read kInvalidId.
  return status_ == kChannelConnected ? best_connection_id_.load() : kInvalidId;
}

int P2PGenericChannel::GetChannelDescriptor() const {
  const int id = GetChannelConnectionId();
  const void* const descriptor = id == kInvalidId ? nullptr : manager().GetConnectionFD(id);
  return descriptor ? static_cast<int>(reinterpret_cast<intptr_t>(descriptor)) : -1;
}

void P2PGenericChannel::SetOffer(const idl::P2POffer& offer) {
  P2P_LOG(Info) << "[p2p_channel] SetOffer" << Identity() << " status:" << status_;
  // The first offer stays. It has to come before the answer: set later, it would put the status
  // back to kChannelOffered, and StartPortIfNeed() would return without opening.
  if (offer_ || status_ == kChannelShutdown) return;
  offer_ = offer;
  status_ = kChannelOffered;
  P2PCandidate candidate;
  if (!is_offer_ && P2PCandidate::Parse(offer.candidates, &candidate)) AddCondidate(candidate);
}

void P2PGenericChannel::SetAnswer(const idl::P2PAnswer& answer) {
  P2P_LOG(Info) << "[p2p_channel] SetAnswer" << Identity() << " status:" << status_;
  if (answer_ || status_ == kChannelShutdown) return;
  answer_ = answer;
  status_ = kChannelAnswered;
  P2PCandidate candidate;
  if (!is_offer_ || !P2PCandidate::Parse(answer.candidates, &candidate)) return;
  // A count of 3 asks for the three ports after the first candidate's; a count of 11 is over the
  // limit and adds no range, but the parsed addresses are still dialled.
  if (option_.port_range_count <= kMaxPortRangeCount) {
    candidate.BuildRangeFromFirstAddress(option_.port_range_count);
  }
  AddCondidate(candidate);
}

void P2PGenericChannel::SetChooicedAnswer(const idl::P2PAnswer& answer) {
  P2P_LOG(Info) << "[p2p_channel] SetChooicedAnswer" << Identity() << " answer_sender:" << answer.sender
                << " status:" << status_;
  answer_ = answer;
}

void P2PGenericChannel::AddCondidate(const P2PCandidate& candidate) {
  P2P_LOG(Info) << "[p2p_channel] AddCondidate" << Identity() << " candidate:" << candidate.Serialize();
  // The set drops duplicates, so an address named twice is dialled once. On the offering side an
  // address must arrive before StartPortIfNeed(), whose later calls return on the status.
  candidate_addresses_.insert(candidate.addresses.begin(), candidate.addresses.end());
}

void P2PGenericChannel::StartPortIfNeed() {
  P2P_LOG(Info) << "[p2p_channel] StartPortIfNeed" << Identity() << " channel_status:" << status_;
  if (status_ != kChannelAnswered) return;
  status_ = kChannelPorting;
  // The answering side needs only the new status, which lets AddPendingConnection() take
  // connections. It has no port timer.
  if (!is_offer_) return;

  net::StopAndReset(port_timer_);
  // The callback holds a reference to the channel, so the timer has to be stopped for the channel
  // to go away; a successful handshake and Shutdown() both do that.
  port_timer_ = manager().loop().StartTimeout(option_.port_timeout_ms,
                                              [self = Self()](net::Timer*) { self->OnPortTimeout(); });
  DialCandidates("[p2p_channel] StartPortIfNeed");
}

void P2PGenericChannel::DoAnswerConnectIfNeed() {
  P2P_LOG(Info) << "[p2p_channel] DoAnswerConnectIfNeed" << Identity() << " channel_status:" << status_;
  if (!is_offer_ && IsOpening()) DialCandidates("[p2p_channel] DoAnswerConnectIfNeed start porting");
}

void P2PGenericChannel::DialCandidates(const char* log_text) {
  // The set is emptied before the first dial, so the loop walks its own copy and a later call
  // dials only addresses added since.
  for (const auto& address : std::exchange(candidate_addresses_, {})) {
    const int id = port_->CreateConnection(address, option_.connect_timeout_ms, this);
    if (id != kInvalidId) connection_ids_.insert(id);
    P2P_LOG(Info) << log_text << " connection_id:" << id << Identity() << " candidate:" << address.ToString();
  }
}

void P2PGenericChannel::OnPortTimeout() {
  P2P_LOG(Error) << "[p2p_channel] OnPortTimeout" << Identity() << " channel_status:" << status_;
  if (status_ >= kChannelConnected) return;
  // Neither opening status holds any more, so a handshake that still succeeds is dropped by
  // AddAuthedConnection(). Nothing is closed here; the dialled connections stay until they are
  // erased or Shutdown() runs.
  status_ = kChannelPortTimeout;
  if (delegate_) delegate_->OnChannelConnectFailed(this, kErrorTimeout);
}

net::SendResult P2PGenericChannel::SendPacket(const std::shared_ptr<idl::Packet>& packet) {
  const auto refuse = [this](const char* reason) {
    P2P_LOG(Error) << "[p2p_channel] SendPacket" << reason << Identity();
    return net::SendResult::kRefused;
  };
  if (!packet) return refuse(" invalid args");
  if (status_ != kChannelConnected) return refuse(" invalid status");
  // Read once, so that the context and the send concern the same connection even if the loop
  // thread shuts the channel down meanwhile. The shared context stays alive while the packet is
  // sealed.
  const int id = best_connection_id_;
  const ContextPtr context = GetCryptoContext(id);
  if (!context) return refuse(" invalid connection_id");
  const auto frame = packet->TakeAsSealedBuffer(*context);
  if (!frame) return refuse(" encrypt failed");
  return manager().Send(id, frame, packet->sender);
}

void P2PGenericChannel::OnConnectionRead(net::ConnectionManager*, int id, base::Buffer* buffer) {
  if (status_ != kChannelConnected) return;
  // The delegate may drop its last reference while it handles a packet; this one keeps the channel
  // alive to the end of the call.
  const auto self = Self();
  const ContextPtr context = GetCryptoContext(id);
  const auto on_packet = [this](const auto& packet) { OnDecodePacket(packet); };
  // A missing context is treated like a decoding error: the connection is erased, and if it is the
  // chosen one the channel shuts down.
  if (context && idl::DecodeAllPacket(context, buffer, on_packet) >= 0) return;
  P2P_LOG(Error) << "[p2p_channel] OnConnectionRead decode failed" << Identity() << " connection_id:" << id
                 << " buffer_size:" << buffer->Readable().size();
  EraseConnecitonId(id);
}

void P2PGenericChannel::OnDecodePacket(const std::shared_ptr<idl::Packet>& packet) {
  // Checked for each packet, since one buffer may hold several: if the delegate shuts the channel
  // down on the first, the others are not delivered.
  if (status_ == kChannelConnected && delegate_) delegate_->OnChannelReadPacket(this, packet);
}

void P2PGenericChannel::OnOnConnectionSendBufferEmpty(net::ConnectionManager*, int) {
  const auto self = Self();
  if (status_ == kChannelConnected && delegate_) delegate_->OnChannelPacketSent(this);
}

void P2PGenericChannel::OnConnectFailure(net::ConnectionManager*, int id, const net::SocketAddress& address,
                                         int error_code) {
  P2P_LOG(Error) << "[p2p_channel] OnConnectFailure" << ConnectionState(id)
                 << " address:" << address.ToString() << " error_code:" << error_code;
  EraseConnecitonId(id);
}

void P2PGenericChannel::OnConnectionDisconnected(net::ConnectionManager*, int id) {
  P2P_LOG(Warning) << "[p2p_channel] OnConnectionDisconnected" << ConnectionState(id);
  EraseConnecitonId(id);
}

void P2PGenericChannel::OnOnConnectionClosed(net::ConnectionManager*, int id) {
  P2P_LOG(Info) << "[p2p_channel] OnOnConnectionClosed" << ConnectionState(id);
  EraseConnecitonId(id);
}

void P2PGenericChannel::EraseConnecitonId(int id) {
  P2P_LOG(Info) << "[p2p_channel] EraseConnecitonId" << Identity() << " channel_status:" << status_
                << " connection_id:" << id;
  port_->CloseConnectionAndResetDelegate(id);
  connection_ids_.erase(id);
  SetCryptoContext(id, nullptr);
  // Before a choice is made, a lost connection is not reported to the delegate, even if it was the
  // last one dialled; on the offering side the port timer ends such an attempt.
  if (status_ != kChannelConnected || id != best_connection_id_) return;
  P2P_LOG(Warning) << "[p2p_channel] EraseConnecitonId Connect closed" << Identity()
                   << " channel_status:" << status_ << " connection_id:" << id;
  Shutdown();
}

void P2PGenericChannel::Shutdown() {
  P2P_LOG(Info) << "[p2p_channel] Shutdown" << Identity() << " status:" << status_;
  // The exchange lets one call through, so OnChannelClosed() is reported once, and a callback that
  // comes back here during the closing returns at once.
  if (status_.exchange(kChannelShutdown) == kChannelShutdown) return;
  // The timer and the handshakes hold references to the channel, and releasing them below could
  // otherwise destroy it in mid-call.
  const auto self = Self();
  best_connection_id_ = kInvalidId;
  net::StopAndReset(port_timer_);
  for (const auto& [id, handshake] : std::exchange(handshakes_, {})) {
    handshake->Stop();
    // Accepted connections are not in connection_ids_ yet. With 4 and 7 dialled, a handshake on 7
    // and 9 waiting, the set becomes 4, 7 and 9, and each is closed once.
    connection_ids_.insert(id);
  }
  for (const Waiting& waiting : std::exchange(waiting_, {})) connection_ids_.insert(waiting.id);
  for (const int id : std::exchange(connection_ids_, {})) {
    port_->CloseConnectionAndResetDelegate(id);
  }
  if (delegate_) delegate_->OnChannelClosed(this);
}

P2PGenericChannel::ContextPtr P2PGenericChannel::GetCryptoContext(int id) const {
  const std::lock_guard lock(crypto_mutex_);
  const auto entry = crypto_contexts_.find(id);
  return entry == crypto_contexts_.end() ? nullptr : entry->second;
}

void P2PGenericChannel::SetCryptoContext(int id, ContextPtr context) {
  const std::lock_guard lock(crypto_mutex_);
  if (context) {
    crypto_contexts_[id] = std::move(context);
  } else {
    crypto_contexts_.erase(id);
  }
}

std::shared_ptr<P2PGenericChannel> P2PGenericChannel::Self() {
  // Works only while a shared_ptr owns the channel, so it must not be called from the constructor
  // or the destructor.
  return std::static_pointer_cast<P2PGenericChannel>(shared_from_this());
}

std::string P2PGenericChannel::Identity() const {
  return " is_offer_channel:" + std::to_string(is_offer_) + " session_id:" + session_id_;
}

std::string P2PGenericChannel::ConnectionState(int id) const {
  return Identity() + " connection_id:" + std::to_string(id) + " channel_status:" + std::to_string(status_);
}

std::string P2PGenericChannel::HandshakeState(int id) const {
  return " is_offer_channel:" + std::to_string(is_offer_) + " channel_status:" + std::to_string(status_) +
         " session_id:" + session_id_ + " connection_id:" + std::to_string(id);
}

std::string P2PGenericChannel::Endpoints(int id) const {
  net::SocketAddress local, remote;
  manager().GetConnectionAddress(id, &local, &remote);
  return " local:" + local.ToString() + " remote:" + remote.ToString();
}

}  // namespace ipc_p2p::biz
