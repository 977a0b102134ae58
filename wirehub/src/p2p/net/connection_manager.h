#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "p2p/base/buffer.h"
#include "p2p/net/socket_address.h"

namespace ipc_p2p::net {

class EventLoop;
class TcpConnection;
class TcpListener;

constexpr int kErrorConnectFailed = 101;
constexpr int kErrorConnectTimeout = 103;
constexpr int kErrorBindFailed = 104;
constexpr int kErrorAddressInUse = 105;
constexpr int kErrorListenFailed = 107;

/// What a connection holds of frames that the socket has not taken yet, at most: four of the
/// largest that a peer reads.
constexpr size_t kMaxQueuedBytes = size_t{256} << 20;

enum class SendResult {
  kQueued,
  /// Unknown or unconnected.
  kRefused,
  /// The frame would take the connection's queue past kMaxQueuedBytes.
  kQueueFull,
};

/// The listeners and TCP connections of one loop, by id. Ids are never reused, and an unknown id
/// does nothing. Events come on the loop's thread with no lock held, so a delegate may close or
/// re-route the connection from inside one. Send() may be called from any thread; the manager is
/// destroyed on the loop's.
class ConnectionManager {
 public:
  class ListenerAdapterDelegate {
   public:
    virtual void OnListernerSuccess(ConnectionManager*, int /*id*/, const SocketAddress&) {}
    virtual void OnListernerFailure(ConnectionManager*, int /*id*/, const SocketAddress&,
                                    int /*error_code*/) {}
    virtual void OnListernerClosed(ConnectionManager*, int /*id*/) {}
    virtual void OnAcceptTcpClient(ConnectionManager*, int /*id*/, int /*connection_id*/) {}

   protected:
    ~ListenerAdapterDelegate() = default;
  };

  class ConnectionAdapterDelegate {
   public:
    virtual void OnConnectSuccess(ConnectionManager*, int /*id*/, const SocketAddress&) {}
    virtual void OnConnectFailure(ConnectionManager*, int /*id*/, const SocketAddress&, int /*error_code*/) {}
    /// The peer closed the connection, or it broke.
    virtual void OnConnectionDisconnected(ConnectionManager*, int /*id*/) {}
    virtual void OnConnectionRead(ConnectionManager*, int /*id*/, base::Buffer*) {}
    virtual void OnOnConnectionSendBufferEmpty(ConnectionManager*, int /*id*/) {}
    /// This side closed the connection.
    virtual void OnOnConnectionClosed(ConnectionManager*, int /*id*/) {}

   protected:
    ~ConnectionAdapterDelegate() = default;
  };

  explicit ConnectionManager(EventLoop& loop) : loop_(loop) {}
  ~ConnectionManager();

  static constexpr int InvalidId() { return -1; }
  EventLoop& loop() const { return loop_; }

  int CreateListener(const SocketAddress& address, ListenerAdapterDelegate* delegate,
                     ConnectionAdapterDelegate* accepted_delegate);
  /// On the loop's thread the outcome is reported before this returns.
  void StartListener(int id, const SocketAddress& address);
  void ResetListenerDelegate(int id, ListenerAdapterDelegate* delegate);
  void CloseListener(int id);

  /// A time-out below 1 means none.
  int CreateConnection(const SocketAddress& address, int timeout_ms, ConnectionAdapterDelegate* delegate);
  /// Never reports inside the call.
  void StartConnect(int id, const SocketAddress& address);
  /// Hands the new delegate the bytes that are already buffered.
  void ResetConnectionDelegate(int id, ConnectionAdapterDelegate* delegate);
  /// First writes as much of the queue as the socket takes without blocking.
  void CloseConnection(int id);
  bool GetConnectionAddress(int id, SocketAddress* local, SocketAddress* remote) const;
  /// The socket descriptor as a pointer-sized value; null for an unknown id.
  const void* GetConnectionFD(int id) const;
  /// A frame sent with a live `sender` is dropped unwritten once the sender is gone, unless some of
  /// it is out by then.
  SendResult Send(int id, const std::shared_ptr<std::string>& frame,
                  const std::weak_ptr<const void>& sender = {});

 private:
  friend class TcpConnection;
  friend class TcpListener;

  template <class T>
  using Table = std::map<int, std::shared_ptr<T>>;

  template <class T>
  std::shared_ptr<T> Find(const Table<T>& table, int id) const;
  template <class T>
  std::shared_ptr<T> Take(Table<T>& table, int id);

  std::shared_ptr<TcpConnection> AddConnection(int timeout_ms, ConnectionAdapterDelegate* delegate);
  void ForgetConnection(int id);
  void ForgetListener(int id);
  void SettleClosedPeers();

  EventLoop& loop_;
  mutable std::mutex mutex_;  // guards the two tables
  Table<TcpListener> listeners_;
  Table<TcpConnection> connections_;
};

}  // namespace ipc_p2p::net
