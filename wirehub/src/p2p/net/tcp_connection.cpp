#include "p2p/net/tcp_connection.h"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include "p2p/net/timer.h"

namespace ipc_p2p::net {
namespace {

constexpr size_t kMinReadBytes = 32 << 10;
// How long a closed connection waits for a peer that does not read what was sent before the close.
constexpr uint64_t kLingerMs = 5000;

}  // namespace

SocketAddress AddressOf(const uv_tcp_t& socket, int (*query)(const uv_tcp_t*, sockaddr*, int*)) {
  sockaddr_storage address{};
  int length = sizeof address;
  if (query(&socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return SocketAddress::FromSystemAddress(address);
}

struct TcpConnection::Write {
  uv_write_t request;
  Frames frames;
};

TcpConnection::TcpConnection(ConnectionManager& manager, int id, int timeout_ms, Delegate* delegate)
    : LoopHandle(manager.loop()), manager_(manager), id_(id), timeout_ms_(timeout_ms), delegate_(delegate) {}

void TcpConnection::Open() {
  uv_tcp_init(uv_loop(), &socket_);
  Attach(&socket_);
  state_ = State::kConnecting;
}

void TcpConnection::Connect(const SocketAddress& address) {
  if (state_ != State::kNew) return;
  Open();
  remote_address_ = address;

  const auto on_connected = [](uv_connect_t* request, int status) {
    OwnerOf<TcpConnection>(request->handle).OnConnected(status);
  };
  const auto target = address.ToSystemAddress();
  if (!target || uv_tcp_connect(&connect_request_, &socket_, reinterpret_cast<const sockaddr*>(&*target),
                                on_connected) != 0) {
    return FailConnect(kErrorConnectFailed);
  }
  if (timeout_ms_ < 1) return;
  connect_timer_ = loop().StartTimeout(
      timeout_ms_, [self = Self<TcpConnection>()](Timer*) { self->FailConnect(kErrorConnectTimeout); });
}

void TcpConnection::OnConnected(int status) {
  if (state_ != State::kConnecting) return;
  if (status != 0) return FailConnect(kErrorConnectFailed);
  StopAndReset(connect_timer_);
  StartReading();
  if (Delegate* const delegate = delegate_) {
    delegate->OnConnectSuccess(&manager_, id_, remote_address_);
  }
}

void TcpConnection::FailConnect(int error_code) {
  if (Delegate* const delegate = Drop()) {
    delegate->OnConnectFailure(&manager_, id_, remote_address_, error_code);
  }
}

bool TcpConnection::AcceptFrom(uv_stream_t* listener) {
  Open();
  if (uv_accept(listener, stream()) != 0) {
    Drop();
    return false;
  }
  StartReading();
  return true;
}

void TcpConnection::StartReading() {
  uv_fileno(reinterpret_cast<uv_handle_t*>(&socket_), &descriptor_);
  {
    const std::lock_guard lock(queue_mutex_);
    write_descriptor_ = descriptor_;
  }
  local_address_ = AddressOf(socket_, uv_tcp_getsockname);
  remote_address_ = AddressOf(socket_, uv_tcp_getpeername);
  uv_tcp_nodelay(&socket_, 1);
  state_ = State::kConnected;
  uv_read_start(
      stream(),
      [](uv_handle_t* handle, size_t, uv_buf_t* space) {
        base::Buffer& received = OwnerOf<TcpConnection>(handle).received_;
        space->base = received.Reserve(kMinReadBytes);
        space->len = received.WritableBytes();
      },
      [](uv_stream_t* handle, ssize_t count, const uv_buf_t*) {
        OwnerOf<TcpConnection>(handle).OnRead(count);
      });
}

void TcpConnection::OnRead(ssize_t count) {
  if (count < 0) return OnDisconnected();
  if (count == 0) return;
  received_.Commit(count);
  Deliver();
  received_.Trim();
}

void TcpConnection::ReadToEnd() {
  while (state_ == State::kConnected) {
    const ssize_t count = recv(descriptor_, received_.Reserve(kMinReadBytes), kMinReadBytes, MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
    OnRead(count > 0 ? count : ssize_t{UV_EOF});
  }
}

void TcpConnection::Deliver() {
  Delegate* const delegate = delegate_;
  if (delegate && state_ == State::kConnected && !received_.Readable().empty()) {
    delegate->OnConnectionRead(&manager_, id_, &received_);
  }
}

void TcpConnection::OnDisconnected() {
  if (Delegate* const delegate = Drop()) delegate->OnConnectionDisconnected(&manager_, id_);
}

bool TcpConnection::Send(const std::shared_ptr<std::string>& frame) {
  if (state_ != State::kConnected) return false;
  std::unique_lock lock(queue_mutex_);
  // Saves the loop a wake-up for each packet; libuv writes only what the socket did not take. A
  // loop that has more work queued may be about to send more, which then goes in one write.
  if (queue_.empty() && writes_in_flight_ == 0 && write_descriptor_ >= 0 && !EventLoop::MoreTasksFollow()) {
    const size_t written = WriteNow(*frame);
    if (written == frame->size()) return true;
    front_written_ = written;
  }
  queue_.push_back(frame);
  const bool first_of_batch = queue_.size() == 1;
  lock.unlock();
  if (first_of_batch) loop().RunInLoop([self = Self<TcpConnection>()] { self->Flush(); }, true);
  return true;
}

size_t TcpConnection::WriteNow(const std::string& frame) const {
  for (;;) {
    const ssize_t written = send(write_descriptor_, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written >= 0) return written;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    if (errno == EINTR) continue;
    shutdown(write_descriptor_, SHUT_RDWR);
    return frame.size();
  }
}

void TcpConnection::Flush() {
  auto write = std::make_unique<Write>();
  size_t front_written = 0;
  {
    const std::lock_guard lock(queue_mutex_);
    write->frames.swap(queue_);
    front_written = std::exchange(front_written_, 0);
    if (write->frames.empty() || state_ != State::kConnected) return;
    ++writes_in_flight_;
  }

  std::vector<uv_buf_t> pieces;
  pieces.reserve(write->frames.size());
  for (const auto& frame : write->frames) pieces.push_back({frame->data(), frame->size()});
  pieces[0].base += front_written;
  pieces[0].len -= front_written;

  const auto on_written = [](uv_write_t* request, int status) {
    const std::unique_ptr<Write> finished(static_cast<Write*>(request->data));
    OwnerOf<TcpConnection>(request->handle).OnWritten(status);
  };
  write->request.data = write.get();
  const int error = uv_write(&write->request, stream(), pieces.data(), pieces.size(), on_written);
  if (error != 0) return OnWritten(error);
  write.release();
}

void TcpConnection::OnWritten(int status) {
  bool empty = false;
  {
    const std::lock_guard lock(queue_mutex_);
    --writes_in_flight_;
    empty = writes_in_flight_ == 0 && queue_.empty();
  }
  if (lingering_ && empty) return Abandon();
  if (state_ != State::kConnected) return;
  if (status != 0) {
    // The reading side reports the loss, after whatever the peer still managed to send.
    shutdown(descriptor_, SHUT_RDWR);
    return;
  }
  if (!empty) return;
  if (Delegate* const delegate = delegate_) delegate->OnOnConnectionSendBufferEmpty(&manager_, id_);
}

bool TcpConnection::IsWriting() {
  const std::lock_guard lock(queue_mutex_);
  return writes_in_flight_ > 0;
}

void TcpConnection::Close() {
  Flush();
  if (state_ == State::kConnected && IsWriting()) Linger();
  if (Delegate* const delegate = Drop()) delegate->OnOnConnectionClosed(&manager_, id_);
}

void TcpConnection::Linger() {
  lingering_ = true;
  uv_read_stop(stream());
  linger_timer_ = loop().StartTimeout(kLingerMs, [self = Self<TcpConnection>()](Timer*) { self->Abandon(); });
}

TcpConnection::Delegate* TcpConnection::Drop() {
  if (state_ == State::kClosed) return nullptr;
  if (lingering_) {
    state_ = State::kClosed;
  } else {
    Abandon();
  }
  manager_.ForgetConnection(id_);
  return delegate_;
}

void TcpConnection::Abandon() {
  lingering_ = false;
  state_ = State::kClosed;
  {
    const std::lock_guard lock(queue_mutex_);
    write_descriptor_ = -1;
  }
  descriptor_ = -1;
  StopAndReset(connect_timer_);
  StopAndReset(linger_timer_);
  Detach();
}

}  // namespace ipc_p2p::net
