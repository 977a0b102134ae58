/*
 * Brings up one connection in layers: ICE finds a path, DTLS runs over it, and the keys DTLS
 * exports start SRTP. Arriving datagrams are sorted by their first bytes to DTLS or SRTP, and the
 * states of ICE and DTLS are merged into one for the listener. An ICE restart replaces the agent
 * but leaves the DTLS and SRTP sessions in place.
 */
#include "net/transport.h"

#include <utility>

namespace taurel {
namespace {

constexpr Milliseconds kConnectLimit{30000};
// Datagrams beyond this are dropped; DTLS repeats lost handshake messages.
constexpr std::size_t kMaxEarlyDatagrams = 8;

// RFC 7983 and RFC 5761 tell the protocols on one port apart by their first two bytes.
bool IsDtls(const Bytes& datagram) { return datagram[0] >= 20 && datagram[0] <= 63; }
bool IsSrtp(const Bytes& datagram) { return datagram[0] >= 128 && datagram[0] <= 191; }
// In RTP this byte is the marker bit and payload type: type 111 with the marker is 239, outside
// the range, while an RTCP sender report is 200.
bool IsRtcp(const Bytes& datagram) { return datagram[1] >= 192 && datagram[1] <= 223; }

}  // namespace

Transport::Transport(IceConfig config, Listener& listener)
    : config_(std::move(config)),
      listener_(listener),
      dtls_({[this](const Bytes& datagram) { SendDatagram(datagram); },
             [this](const Bytes& packet) { listener_.OnSctp(packet); }, [this] { HandleDtlsState(); }}) {}

// Closed while the other members still exist, since the handlers given to `dtls_` use them.
Transport::~Transport() { dtls_.Close(); }

void Transport::SetLocal(const IceCredentials& credentials) {
  // The same ufrag means the same ICE session; a new one is a restart.
  if (agent_ && agent_->credentials().ufrag == credentials.ufrag) return;
  if (agent_) {
    // A connected agent goes on carrying traffic until its successor connects. One that never
    // connected is dropped, and an earlier connected agent stays in use.
    if (agent_->state() == IceAgent::State::kConnected) previous_agent_ = std::move(agent_);
    if (!remote_ufrag_.empty()) previous_remote_ufrag_ = std::exchange(remote_ufrag_, "");
    SetState(kIceConnectionChecking);
  }
  listener_.OnGatheringState(kIceGatheringGathering);
  agent_ = std::make_unique<IceAgent>(
      config_, credentials,
      IceAgent::Handlers{[this](const LocalCandidate& candidate) { listener_.OnCandidate(candidate); },
                         [this] { listener_.OnGatheringState(kIceGatheringComplete); },
                         [this] { HandleIceState(); },
                         [this](Bytes datagram) { HandleDatagram(std::move(datagram)); }});
}

bool Transport::SetRemote(const Description& answer) {
  if (peer_fingerprint_.empty()) {
    // The first answer fixes the fingerprint and the DTLS role for good; a later answer with
    // another fingerprint is refused.
    peer_fingerprint_ = answer.fingerprint;
    dtls_client_ = answer.setup == "passive";
  }
  if (answer.fingerprint != peer_fingerprint_) return false;
  // The answer to an offer that was already on its way when ICE was restarted.
  if (answer.ice.ufrag == previous_remote_ufrag_) return true;
  // Empty for the first answer and after a restart, so repeated answers of one session do not
  // extend the deadline.
  if (remote_ufrag_.empty()) {
    SetState(kIceConnectionChecking);
    connect_deadline_.Start(kConnectLimit, [this] { SetState(kIceConnectionFailed); });
  }
  remote_ufrag_ = answer.ice.ufrag;
  agent_->SetRemote(answer.ice, answer.candidates);
  return true;
}

void Transport::SendProtected(Bytes packet, bool rtcp) {
  // Before the keys exist the packet is dropped, not sent in the clear.
  if (srtp_ && srtp_->Protect(packet, rtcp)) SendDatagram(packet);
}

void Transport::SendDatagram(const Bytes& datagram) {
  if (const auto& agent = previous_agent_ ? previous_agent_ : agent_) agent->Send(datagram);
}

void Transport::HandleDatagram(Bytes datagram) {
  if (datagram.size() < 2) return;
  if (IsDtls(datagram)) {
    if (dtls_.state() != DtlsSession::State::kNew) return dtls_.Receive(datagram);
    // The peer may see the path confirmed before this side does.
    if (early_handshake_.size() < kMaxEarlyDatagrams) early_handshake_.push_back(std::move(datagram));
  } else if (IsSrtp(datagram) && srtp_) {
    const bool rtcp = IsRtcp(datagram);
    if (srtp_->Unprotect(datagram, rtcp)) rtcp ? listener_.OnRtcp(datagram) : listener_.OnRtp(datagram);
  }
}

void Transport::HandleIceState() {
  // Either agent's handler may lead here, but the current agent's state is what counts.
  if (agent_->state() == IceAgent::State::kConnected) {
    previous_agent_.reset();
    dtls_.Start(dtls_client_, peer_fingerprint_);
    // Replayed after Start, in order of arrival; from then on HandleDatagram passes datagrams
    // straight on.
    for (const Bytes& datagram : std::exchange(early_handshake_, {})) dtls_.Receive(datagram);
  }
  UpdateState();
}

void Transport::HandleDtlsState() {
  // Any change of DTLS state discards the old keys; reaching kConnected makes a new session from
  // fresh ones.
  srtp_.reset();
  if (dtls_.state() == DtlsSession::State::kConnected && !srtp_.emplace(dtls_.ExportSrtpKeys()).ok()) {
    srtp_.reset();
    dtls_.Close();
  }
  UpdateState();
}

void Transport::UpdateState() {
  if (agent_->state() == IceAgent::State::kFailed || dtls_.state() == DtlsSession::State::kEnded) {
    SetState(kIceConnectionFailed);
  } else if (agent_->state() == IceAgent::State::kConnected && secure()) {
    SetState(kIceConnectionConnected);
  }
}

void Transport::SetState(IceConnectionState state) {
  if (state != kIceConnectionChecking) connect_deadline_.Stop();
  // The listener hears of real changes only, and `state_` already holds the new value when it is
  // called.
  if (std::exchange(state_, state) != state) listener_.OnConnectionState(state);
}

}  // namespace taurel
