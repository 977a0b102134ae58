#pragma once

#include <vector>

#include "p2p/net/connection_manager.h"
#include "p2p/net/loop_handle.h"

namespace ipc_p2p::net {

/// One end of a socket; `query` is uv_tcp_getsockname or uv_tcp_getpeername.
SocketAddress AddressOf(const uv_tcp_t& socket, int (*query)(const uv_tcp_t*, sockaddr*, int*));

/// One connection of a ConnectionManager. Loop thread only, except Send() and set_delegate().
class TcpConnection : public LoopHandle {
 public:
  using Delegate = ConnectionManager::ConnectionAdapterDelegate;

  TcpConnection(ConnectionManager& manager, int id, int timeout_ms, Delegate* delegate);

  int id() const { return id_; }
  /// -1 until connected.
  int descriptor() const { return descriptor_; }
  const SocketAddress& local_address() const { return local_address_; }
  const SocketAddress& remote_address() const { return remote_address_; }
  void set_delegate(Delegate* delegate) { delegate_ = delegate; }

  void Connect(const SocketAddress& address);
  bool AcceptFrom(uv_stream_t* listener);
  /// Writes at once, on the caller's thread, when nothing is waiting to be written before it.
  bool Send(const std::shared_ptr<std::string>& frame);
  /// Hands the buffered bytes, if any, to the delegate.
  void Deliver();
  /// For a peer known to have closed: delivers what it sent last and reports the disconnect now.
  void ReadToEnd();
  /// Frames already handed to Send() still go out, for at most kLingerMs.
  void Close();
  void Abandon() override;

 private:
  enum class State { kNew, kConnecting, kConnected, kClosed };
  using Frames = std::vector<std::shared_ptr<std::string>>;
  struct Write;

  void Open();
  void OnConnected(int status);
  void FailConnect(int error_code);
  void StartReading();
  void OnRead(ssize_t count);
  void OnDisconnected();
  /// Closes and unfiles the connection; returns who is to be told.
  Delegate* Drop();
  void Flush();
  void OnWritten(int status);
  /// How much of `frame` the socket took; all of it after an error, which the reading side reports.
  size_t WriteNow(const std::string& frame) const;
  bool IsWriting();
  /// Keeps the socket until the writes under way are done, then closes it.
  void Linger();
  uv_stream_t* stream() { return reinterpret_cast<uv_stream_t*>(&socket_); }

  ConnectionManager& manager_;
  const int id_;
  const int timeout_ms_;
  std::atomic<Delegate*> delegate_;
  std::atomic<State> state_{State::kNew};

  uv_tcp_t socket_{};
  uv_connect_t connect_request_{};
  std::shared_ptr<Timer> connect_timer_;
  std::shared_ptr<Timer> linger_timer_;
  bool lingering_ = false;
  int descriptor_ = -1;
  SocketAddress local_address_;
  SocketAddress remote_address_;
  base::Buffer received_;

  std::mutex queue_mutex_;  // guards the four below
  Frames queue_;
  size_t front_written_ = 0;  // of the first frame in queue_
  int writes_in_flight_ = 0;
  int write_descriptor_ = -1;
};

}  // namespace ipc_p2p::net
