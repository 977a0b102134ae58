#pragma once

#include "p2p/net/connection_manager.h"
#include "p2p/net/loop_handle.h"

namespace ipc_p2p::net {

/// One listening socket of a ConnectionManager. Loop thread only, except set_delegate().
class TcpListener : public LoopHandle {
 public:
  using Delegate = ConnectionManager::ListenerAdapterDelegate;

  TcpListener(ConnectionManager& manager, int id, Delegate* delegate,
              ConnectionManager::ConnectionAdapterDelegate* accepted_delegate);

  void set_delegate(Delegate* delegate) { delegate_ = delegate; }
  void Listen(const SocketAddress& address);
  void Close();
  void Abandon() override;

 private:
  /// Returns 0 or the error to report.
  int BindAndListen(const SocketAddress& address);
  void Accept();
  uv_stream_t* stream() { return reinterpret_cast<uv_stream_t*>(&socket_); }

  ConnectionManager& manager_;
  const int id_;
  std::atomic<Delegate*> delegate_;
  ConnectionManager::ConnectionAdapterDelegate* const accepted_delegate_;
  uv_tcp_t socket_{};
  bool used_ = false;
  bool settle_queued_ = false;
};

}  // namespace ipc_p2p::net
