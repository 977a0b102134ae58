/*
 * Keeps listeners and connections in two tables by id and passes requests on to them. A call looks
 * its object up under the mutex, gets a shared_ptr and works on the object after the lock is
 * released. Starting and closing are tasks given to the loop, which hold that shared_ptr too.
 * Creating only makes the entry, so an id exists before anything listens or connects.
 */
#include "p2p/net/connection_manager.h"

#include <poll.h>

#include <vector>

#include "p2p/net/tcp_connection.h"
#include "p2p/net/tcp_listener.h"

namespace ipc_p2p::net {
namespace {

int NextId() {
  // One counter serves listeners and connections of all managers. It starts at 1, while
  // InvalidId() is -1.
  static std::atomic<int> next{1};
  return next++;
}

}  // namespace

template <class T>
std::shared_ptr<T> ConnectionManager::Find(const Table<T>& table, int id) const {
  const std::lock_guard lock(mutex_);
  const auto entry = table.find(id);
  return entry == table.end() ? nullptr : entry->second;
}

// Of several callers with one id, only one gets the object and the others get null, so a close is
// handed on once. The object is returned rather than destroyed here, so its destructor does not
// run under the mutex.
template <class T>
std::shared_ptr<T> ConnectionManager::Take(Table<T>& table, int id) {
  const std::lock_guard lock(mutex_);
  auto node = table.extract(id);
  return node ? std::move(node.mapped()) : nullptr;
}

ConnectionManager::~ConnectionManager() {
  for (const auto& entry : listeners_) entry.second->Abandon();
  for (const auto& entry : connections_) entry.second->Abandon();
}

int ConnectionManager::CreateListener(const SocketAddress& address, ListenerAdapterDelegate* delegate,
                                      ConnectionAdapterDelegate* accepted_delegate) {
  if (address.protocol_type() != kProtocolTcp) return InvalidId();
  const int id = NextId();
  const std::lock_guard lock(mutex_);
  listeners_[id] = std::make_shared<TcpListener>(*this, id, delegate, accepted_delegate);
  return id;
}

void ConnectionManager::StartListener(int id, const SocketAddress& address) {
  if (const auto listener = Find(listeners_, id)) {
    loop_.RunInLoop([listener, address] { listener->Listen(address); });
  }
}

void ConnectionManager::ResetListenerDelegate(int id, ListenerAdapterDelegate* delegate) {
  if (const auto listener = Find(listeners_, id)) listener->set_delegate(delegate);
}

void ConnectionManager::CloseListener(int id) {
  if (const auto listener = Take(listeners_, id)) {
    loop_.RunInLoop([listener] { listener->Close(); });
  }
}

void ConnectionManager::ForgetListener(int id) { Take(listeners_, id); }

int ConnectionManager::CreateConnection(const SocketAddress& address, int timeout_ms,
                                        ConnectionAdapterDelegate* delegate) {
  if (address.protocol_type() != kProtocolTcp) return InvalidId();
  return AddConnection(timeout_ms, delegate)->id();
}

std::shared_ptr<TcpConnection> ConnectionManager::AddConnection(int timeout_ms,
                                                                ConnectionAdapterDelegate* delegate) {
  auto connection = std::make_shared<TcpConnection>(*this, NextId(), timeout_ms, delegate);
  const std::lock_guard lock(mutex_);
  connections_[connection->id()] = connection;
  return connection;
}

void ConnectionManager::StartConnect(int id, const SocketAddress& address) {
  if (const auto connection = Find(connections_, id)) {
    // Passing true sets this task apart from the others: the outcome must not be reported before
    // this call returns, even on the loop's thread.
    loop_.RunInLoop([connection, address] { connection->Connect(address); }, true);
  }
}

void ConnectionManager::ResetConnectionDelegate(int id, ConnectionAdapterDelegate* delegate) {
  if (const auto connection = Find(connections_, id)) {
    // Set first, so that Deliver() finds the new delegate.
    connection->set_delegate(delegate);
    loop_.RunInLoop([connection] { connection->Deliver(); });
  }
}

void ConnectionManager::CloseConnection(int id) {
  // From here on Send() with this id gives kRefused, even if Close() has yet to run.
  if (const auto connection = Take(connections_, id)) {
    loop_.RunInLoop([connection] { connection->Close(); });
  }
}

void ConnectionManager::ForgetConnection(int id) { Take(connections_, id); }

bool ConnectionManager::GetConnectionAddress(int id, SocketAddress* local, SocketAddress* remote) const {
  const auto connection = Find(connections_, id);
  if (!connection) return false;
  if (local) *local = connection->local_address();
  if (remote) *remote = connection->remote_address();
  return true;
}

const void* ConnectionManager::GetConnectionFD(int id) const {
  const auto connection = Find(connections_, id);
  if (!connection || connection->descriptor() < 0) return nullptr;
  // Descriptor 7 becomes the address 7, a number to cast back and not to dereference.
  return reinterpret_cast<const void*>(static_cast<intptr_t>(connection->descriptor()));
}

SendResult ConnectionManager::Send(int id, const std::shared_ptr<std::string>& frame,
                                   const std::weak_ptr<const void>& sender) {
  const auto connection = Find(connections_, id);
  if (!frame || !connection) return SendResult::kRefused;
  return connection->Send(frame, sender);
}

void ConnectionManager::SettleClosedPeers() {
  std::vector<std::shared_ptr<TcpConnection>> connections;
  std::vector<pollfd> sockets;
  {
    // The lock covers only the copying. mutex_ is not recursive, and a delegate that closes a
    // connection from inside an event raised by ReadToEnd() would lock it again. Both vectors
    // share their indices.
    const std::lock_guard lock(mutex_);
    for (const auto& entry : connections_) {
      connections.push_back(entry.second);
      sockets.push_back({entry.second->descriptor(), POLLRDHUP, 0});
    }
  }
  // A time-out of 0 asks without waiting. poll() skips negative descriptors and leaves their
  // revents at 0.
  if (poll(sockets.data(), sockets.size(), 0) <= 0) return;
  for (size_t i = 0; i < sockets.size(); ++i) {
    if (sockets[i].revents != 0) connections[i]->ReadToEnd();
  }
}

}  // namespace ipc_p2p::net
