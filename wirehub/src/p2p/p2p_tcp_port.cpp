/*
 * Runs one TCP listener on loopback, reports its candidate to `delegate`, and puts accepted
 * connections through a handshake. PrepareCandidate() starts the listener; the listener callbacks
 * then move `status_` on and pass the news to the delegate. OnAcceptTcpClient() creates a
 * handshake whose three functions lead back here, and the delegate decides whether the named
 * session is accepted. Nothing here takes a lock, so calls and callbacks must not overlap.
 */
#include "p2p/p2p_tcp_port.h"

#include "p2p/base/logging.h"
#include "p2p/net/utilis.h"

namespace ipc_p2p::biz {
namespace {

constexpr char kLogSource[] = "src/p2p/p2p_tcp_port";

using net::SocketAddress;

}  // namespace

// Once listening, a repeated call reports the stored candidate again and ignores
// `service_on_port`. After a failure or a close it creates a new listener.
void P2PTcpPort::PrepareCandidate(int service_on_port) {
  P2P_LOG(Info) << "[p2p_tcp_port] PrepareCandidate service_on_port:" << service_on_port
                << " status:" << status_;
  if (status_ == kListening) {
    if (delegate) delegate->OnPortCandidateReady(this, candidate_);
    return;
  }
  const auto address = SocketAddress::LoopbackIpV4Address(net::kProtocolTcp, service_on_port);
  listener_id_ = manager_->CreateListener(address, this, nullptr);
  // Id, port and status are in place before StartListener(), so a result reported from inside that
  // call finds kOpening; in another status OnListernerSuccess() would skip building the candidate.
  service_port_ = service_on_port;
  status_ = kOpening;
  manager_->StartListener(listener_id_, address);
}

void P2PTcpPort::OnListernerSuccess(net::ConnectionManager*, int listener_id, const SocketAddress& address) {
  P2P_LOG(Info) << "[p2p_tcp_port] OnListernerSuccess listener_id:" << listener_id
                << " address:" << address.ToString() << " status:" << status_;
  if (status_ == kOpening) {
    status_ = kListening;
    // The port comes from the reported address, not from `service_port_`, which keeps the number
    // that was asked for.
    BuildCandidate(address.port());
  }
  if (delegate) delegate->OnPortCandidateReady(this, candidate_);
}

// The candidate names the machine's other addresses although only loopback is bound. Nobody dials
// them; do not widen the bind to match.
void P2PTcpPort::BuildCandidate(int bound_port) {
  std::vector<std::string> ips;
  const int count = net::utilis::ListNetworkInterfacesV4(&ips);
  P2P_LOG(Info) << "[p2p_tcp_port] ListNetwrokInterfaces count:" << count;
  // A rebuilt candidate replaces the old one. With loopback and one other usable interface it
  // holds one entry; with loopback alone it is empty and still reported.
  candidate_.addresses.clear();
  for (const auto& ip : ips) {
    if (SocketAddress::IsLoopbackIpV4(ip) || SocketAddress::IsUnspecifiedIpV4(ip)) continue;
    candidate_.addresses.emplace_back(net::IpEndPoint(ip, net::kFamilyIpV4, bound_port), net::kProtocolTcp);
  }
}

void P2PTcpPort::OnListernerFailure(net::ConnectionManager*, int listener_id, const SocketAddress& address,
                                    int error_code) {
  P2P_LOG(Error) << "[p2p_tcp_port] OnListernerFailure listener_id:" << listener_id
                 << " address:" << address.ToString() << " status:" << status_
                 << " error_code:" << error_code;
  status_ = kFailed;
  if (delegate) delegate->OnPortCandidateFailure(this, kErrorPortFailed);
}

void P2PTcpPort::OnListernerClosed(net::ConnectionManager*, int listener_id) {
  P2P_LOG(Warning) << "[p2p_tcp_port] OnListernerClosed listener_id:" << listener_id << " status:" << status_;
  listener_id_ = net::ConnectionManager::InvalidId();
  // From here on Close() returns at once and late accepts are turned away, until
  // PrepareCandidate() opens a new listener.
  status_ = kClosed;
  if (delegate) delegate->OnPortClosed(this);
}

void P2PTcpPort::OnAcceptTcpClient(net::ConnectionManager*, int listener_id, int connection_id) {
  SocketAddress local, remote;
  manager_->GetConnectionAddress(connection_id, &local, &remote);
  P2P_LOG(Info) << "[p2p_tcp_port] OnAcceptTcpClient listener_id:" << listener_id
                << " new_connection_id:" << connection_id << " local:" << local.ToString()
                << " remote:" << remote.ToString() << " status:" << status_;
  if (status_ == kClosed) return CloseConnectionAndResetDelegate(connection_id);

  // The port must be owned by a shared pointer. All three functions hold `self`, so a handshake in
  // progress keeps the port alive; the last two also hold the handshake, which therefore lives as
  // long as it keeps them, even after leaving the map.
  const auto self = std::static_pointer_cast<P2PTcpPort>(shared_from_this());
  const HandshakePtr handshake = std::make_shared<P2PPendingChannelHandshake>(this, connection_id);
  // Stored before Start(): were the handshake to end inside that call, the erase would otherwise
  // come before the insert and leave a finished entry behind.
  pending_handshakes_[connection_id] = handshake;
  handshake->set_callback(
      [self](int id, const HandshankeAuth& auth, bool* accept) {
        self->OnHandshakeResponse(id, auth, accept);
      },
      [self, handshake](int id) { self->OnHandshakeSuccess(handshake, id); },
      [self, handshake](int id, int error) { self->OnHandshakeFailure(handshake, id, error); });
  // The session, and so its options, are not known yet.
  handshake->Start(P2PChannelOption());
}

void P2PTcpPort::OnHandshakeResponse(int connection_id, const HandshankeAuth& auth, bool* accept) {
  P2P_LOG(Info) << "[p2p_tcp_port] OnHandshakeResponse listener_id:" << listener_id_
                << " connection_id:" << connection_id << " auth_session_id:" << auth.session_id
                << " auth_from_offer:" << auth.from_offer;
  // Reset before the delegate is asked, so that a connection delegate installed during
  // OnPortConnectionIncoming() is not wiped afterwards. Without a port delegate the answer is no.
  manager_->ResetConnectionDelegate(connection_id, nullptr);
  *accept = delegate && delegate->OnPortConnectionIncoming(this, connection_id, auth);
}

void P2PTcpPort::OnHandshakeSuccess(const HandshakePtr& handshake, int connection_id) {
  P2P_LOG(Info) << "[p2p_tcp_port] OnHandshakeSuccess listener_id:" << listener_id_
                << " connection_id:" << connection_id;
  // Only the bookkeeping ends here: the connection stays open for whoever accepted it, whereas
  // OnHandshakeFailure() closes it.
  handshake->Stop();
  pending_handshakes_.erase(connection_id);
}

void P2PTcpPort::OnHandshakeFailure(const HandshakePtr& handshake, int connection_id, int error_code) {
  P2P_LOG(Error) << "[p2p_tcp_port] OnHandshakeFailure listener_id:" << listener_id_
                 << " connection_id:" << connection_id << " error_code:" << error_code;
  handshake->Stop();
  CloseConnectionAndResetDelegate(connection_id);
  pending_handshakes_.erase(connection_id);
}

int P2PTcpPort::CreateConnection(const SocketAddress& address, int timeout_ms,
                                 ConnectionDelegate* connection_delegate) {
  // The delegate is registered before connecting starts, so an early outcome has a receiver.
  const int id = manager_->CreateConnection(address, timeout_ms, connection_delegate);
  manager_->StartConnect(id, address);
  return id;
}

void P2PTcpPort::CloseConnectionAndResetDelegate(int connection_id) {
  manager_->ResetConnectionDelegate(connection_id, nullptr);
  manager_->CloseConnection(connection_id);
}

void P2PTcpPort::Close() {
  P2P_LOG(Info) << "[p2p_tcp_port] Close listener_id:" << listener_id_ << " status:" << status_;
  if (status_ == kClosed) return;
  // The listener loses its pointer to this port first, so that closing it does not call back into
  // the port.
  manager_->ResetListenerDelegate(listener_id_, nullptr);
  manager_->CloseListener(listener_id_);
}

}  // namespace ipc_p2p::biz
