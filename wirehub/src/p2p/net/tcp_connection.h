#pragma once

#include <sys/uio.h>

#include <deque>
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
  SendResult Send(const std::shared_ptr<std::string>& frame, const std::weak_ptr<const void>& sender);
  /// Hands the buffered bytes, if any, to the delegate.
  void Deliver();
  /// For a peer known to have closed: delivers what it sent last and reports the disconnect now.
  void ReadToEnd();
  /// Frames already handed to Send() still go out, for at most kLingerMs.
  void Close();
  void Abandon() override;

 private:
  enum class State { kNew, kConnecting, kConnected, kClosed };
  struct Outgoing {
    std::shared_ptr<std::string> frame;
    std::weak_ptr<const void> sender;
    bool withdrawable;
  };
  struct Write;

  void Open();
  void OnConnected(int status);
  void FailConnect(int error_code);
  void StartReading();
  void OnRead(ssize_t count);
  void OnDisconnected();
  /// Closes and unfiles the connection; returns who is to be told.
  Delegate* Drop();
  /// Writes what the socket takes at once and hands libuv the rest of the first frame that it does
  /// not, so that the frames behind it can still be dropped.
  void Flush();
  void StartWrite(std::unique_ptr<Write> write, size_t written);
  void OnWritten(int status, size_t frame_bytes);
  // The two below want queue_mutex_ held.
  /// True, and uncounted, for a frame whose sender is gone before a byte of it was written.
  bool IsWithdrawn(const Outgoing& outgoing);
  void DropWithdrawn();
  /// How much the socket took; all of it after an error, which the reading side reports.
  static size_t WriteNow(int descriptor, const iovec* pieces, size_t count, size_t bytes);
  /// True while frames wait or libuv writes one.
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

  std::mutex queue_mutex_;      // guards the six below
  std::deque<Outgoing> queue_;  // not a byte of them is out, but front_written_ of the first
  size_t front_written_ = 0;
  size_t queued_bytes_ = 0;  // of queue_, of batch_ and of the frame that libuv writes
  bool writing_ = false;     // Flush() or libuv writes, and Send() does not
  int write_descriptor_ = -1;
  size_t swept_size_ = 0;        // of queue_, after its last sweep
  std::vector<Outgoing> batch_;  // what Flush() writes, on the loop's thread
};

}  // namespace ipc_p2p::net
