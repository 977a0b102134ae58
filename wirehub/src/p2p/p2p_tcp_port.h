/*
 * Tracks one loopback listener and the accepted connections that are still in their handshake. A
 * port starts as kBuilt, goes to kOpening in PrepareCandidate(), then to kListening or kFailed,
 * and to kClosed when the manager reports the listener closed. Listener events arrive through the
 * overridden callbacks, and results leave through the inherited `delegate`.
 */
#pragma once

#include <map>

#include "p2p/p2p_channel_handshake.h"
#include "p2p/p2p_port.h"

namespace ipc_p2p::biz {

/// Listens on the loopback address and holds each accepted connection until it names its session.
class P2PTcpPort : public P2PPort, public net::ConnectionManager::ListenerAdapterDelegate {
 public:
  enum Status : int { kBuilt = 0, kOpening = 1, kListening = 2, kFailed = 3, kClosed = 4 };

  // Only the address is kept, so the manager must outlive the port.
  explicit P2PTcpPort(net::ConnectionManager& manager) : manager_(&manager) {}

  net::ConnectionManager* connection_manager() override { return manager_; }
  void PrepareCandidate(int service_on_port) override;
  int CreateConnection(const net::SocketAddress& address, int timeout_ms,
                       ConnectionDelegate* connection_delegate) override;
  void CloseConnectionAndResetDelegate(int connection_id) override;
  void Close() override;
  int GetStatus() const override { return status_; }
  int GetType() const override { return 0; }
  int GetServicePort() const override { return service_port_; }

  void OnListernerSuccess(net::ConnectionManager*, int listener_id,
                          const net::SocketAddress& address) override;
  void OnListernerFailure(net::ConnectionManager*, int listener_id, const net::SocketAddress& address,
                          int error_code) override;
  void OnListernerClosed(net::ConnectionManager*, int listener_id) override;
  void OnAcceptTcpClient(net::ConnectionManager*, int listener_id, int connection_id) override;

 private:
  using HandshakePtr = std::shared_ptr<P2PChannelHandshake>;

  void BuildCandidate(int bound_port);
  void OnHandshakeResponse(int connection_id, const HandshankeAuth& auth, bool* accept);
  void OnHandshakeSuccess(const HandshakePtr& handshake, int connection_id);
  void OnHandshakeFailure(const HandshakePtr& handshake, int connection_id, int error_code);

  net::ConnectionManager* const manager_;
  int listener_id_ = net::ConnectionManager::InvalidId();
  // The number last passed to PrepareCandidate() when it opened a listener; 0 before that.
  int service_port_ = 0;
  Status status_ = kBuilt;
  // Built on the step from kOpening to kListening and reused by later PrepareCandidate() calls.
  P2PCandidate candidate_;
  // Keyed by connection id; an entry leaves once its handshake succeeds or fails.
  std::map<int, HandshakePtr> pending_handshakes_;
};

}  // namespace ipc_p2p::biz
