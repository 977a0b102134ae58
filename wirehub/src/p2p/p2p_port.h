#pragma once

#include <memory>

#include "p2p/idl/handshake_packet.h"
#include "p2p/net/connection_manager.h"
#include "p2p/p2p_candidate.h"

namespace ipc_p2p::biz {

/// The listening end for one port number; channels also dial through it. Loop thread only.
class P2PPort : public std::enable_shared_from_this<P2PPort> {
 public:
  using ConnectionDelegate = net::ConnectionManager::ConnectionAdapterDelegate;

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnPortCandidateReady(P2PPort* port, const P2PCandidate& candidate) = 0;
    virtual void OnPortCandidateFailure(P2PPort* port, int error_code) = 0;
    /// True takes the connection, and with it the routing of its events.
    virtual bool OnPortConnectionIncoming(P2PPort* port, int connection_id, const HandshankeAuth& auth) = 0;
    virtual void OnPortClosed(P2PPort* port) = 0;
  };

  virtual ~P2PPort() = default;

  virtual net::ConnectionManager* connection_manager() = 0;
  /// Starts listening, or reports the candidate again when it already does.
  virtual void PrepareCandidate(int service_on_port) = 0;
  /// The id of a connection that is already connecting, or -1.
  virtual int CreateConnection(const net::SocketAddress& address, int timeout_ms,
                               ConnectionDelegate* connection_delegate) = 0;
  virtual void CloseConnectionAndResetDelegate(int connection_id) = 0;
  /// Closes the listener without reporting; call it before releasing the port.
  virtual void Close() = 0;
  virtual int GetStatus() const = 0;
  virtual int GetType() const = 0;
  virtual int GetServicePort() const = 0;

  Delegate* delegate = nullptr;
};

}  // namespace ipc_p2p::biz
