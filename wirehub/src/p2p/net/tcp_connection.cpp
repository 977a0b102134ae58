/*
 * Runs one TCP connection on a libuv socket: it connects or accepts, reads into a buffer that it
 * shows to a delegate, and writes frames. Send() can run beside the loop thread, so queue_mutex_
 * guards what both use: the queue, its byte count, writing_ and the descriptor to write to. A
 * frame goes straight to the socket when nothing is ahead of it, otherwise through the queue to
 * Flush(); libuv gets only the rest of a frame that a full socket cut short. Drop() hands out the
 * delegate once, for the final report, while Abandon() closes without one.
 */
#include "p2p/net/tcp_connection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "p2p/net/timer.h"

namespace ipc_p2p::net {
namespace {

constexpr size_t kMinReadBytes = 32 << 10;
// How long a closed connection waits for a peer that does not read what was sent before the close.
constexpr uint64_t kLingerMs = 5000;
// Also the size of the array on Flush()'s stack. It must stay within the system's limit for one
// sendmsg(), 1024 pieces on Linux.
constexpr size_t kMaxPiecesPerWrite = 64;
// With nothing left after the last sweep, Send() sweeps again at 16 queued frames; with 10 left,
// at 36.
constexpr size_t kSweepSlack = 16;

}  // namespace

SocketAddress AddressOf(const uv_tcp_t& socket, int (*query)(const uv_tcp_t*, sockaddr*, int*)) {
  sockaddr_storage address{};
  int length = sizeof address;
  if (query(&socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return SocketAddress::FromSystemAddress(address);
}

// Lives until libuv's write callback, because libuv uses both the request and the frame's bytes
// until then.
struct TcpConnection::Write {
  uv_write_t request;
  std::shared_ptr<std::string> frame;
};

TcpConnection::TcpConnection(ConnectionManager& manager, int id, int timeout_ms, Delegate* delegate)
    : LoopHandle(manager.loop()), manager_(manager), id_(id), timeout_ms_(timeout_ms), delegate_(delegate) {}

void TcpConnection::Open() {
  uv_tcp_init(uv_loop(), &socket_);
  Attach(&socket_);
  state_ = State::kConnecting;
}

void TcpConnection::Connect(const SocketAddress& address) {
  // An object connects once; later calls do nothing.
  if (state_ != State::kNew) return;
  Open();
  remote_address_ = address;

  const auto on_connected = [](uv_connect_t* request, int status) {
    OwnerOf<TcpConnection>(request->handle).OnConnected(status);
  };
  const auto target = address.ToSystemAddress();
  if (!target || OpenSocket([&] {
                   return uv_tcp_connect(&connect_request_, &socket_,
                                         reinterpret_cast<const sockaddr*>(&*target), on_connected);
                 }) != 0) {
    // The delegate hears of this failure before Connect() returns.
    return FailConnect(kErrorConnectFailed);
  }
  if (timeout_ms_ < 1) return;
  connect_timer_ = loop().StartTimeout(
      timeout_ms_, [self = Self<TcpConnection>()](Timer*) { self->FailConnect(kErrorConnectTimeout); });
}

void TcpConnection::OnConnected(int status) {
  // Closing the handle while it connects ends the request with an error too. The state is kClosed
  // by then, so nothing is reported twice.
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
  // The socket was made as libuv accepted it, so a fork in between leaves the child a copy of it.
  if (OpenSocket([&] { return uv_accept(listener, stream()); }) != 0) {
    // The delegate that Drop() returns is ignored: a failed accept is told only through the
    // result.
    Drop();
    return false;
  }
  StartReading();
  return true;
}

void TcpConnection::StartReading() {
  // The descriptor is kept because recv(), sendmsg() and shutdown() are called on it directly,
  // past libuv.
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
        // libuv reads straight into received_, so OnRead() has only to commit the count.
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
  // libuv reports 0 when there was nothing to read just now, not at the end of the stream.
  if (count == 0) return;
  received_.Commit(count);
  Deliver();
  received_.Trim();
}

// Takes what the socket already holds without waiting for libuv to report it. The state is checked
// before each read because the delegate may close the connection while it handles the last one.
void TcpConnection::ReadToEnd() {
  while (state_ == State::kConnected) {
    const ssize_t count = recv(descriptor_, received_.Reserve(kMinReadBytes), kMinReadBytes, MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // recv() returns 0 at the end of the stream, where OnRead() expects a negative count; errors
    // are passed on the same way.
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

// The frame is dropped unsent if `sender` expires before any of it is written. kQueued also covers
// a frame that went out whole at once.
SendResult TcpConnection::Send(const std::shared_ptr<std::string>& frame,
                               const std::weak_ptr<const void>& sender) {
  // In a child of fork() the descriptor is closed, and its number may be another's by now.
  if (state_ != State::kConnected || loop().IsInherited()) return SendResult::kRefused;
  std::unique_lock lock(queue_mutex_);
  // Often enough that frames of calls that ended hold little memory, seldom enough to cost little.
  if (queue_.size() >= 2 * swept_size_ + kSweepSlack) DropWithdrawn();
  if (queued_bytes_ + frame->size() > kMaxQueuedBytes) {
    DropWithdrawn();
    if (queued_bytes_ + frame->size() > kMaxQueuedBytes) return SendResult::kQueueFull;
  }
  size_t written = 0;
  // Saves the loop a wake-up for each packet. A loop that has more work queued may be about to send
  // more, which then goes in one write.
  if (queue_.empty() && !writing_ && write_descriptor_ >= 0 && !EventLoop::MoreTasksFollow()) {
    const iovec piece{frame->data(), frame->size()};
    written = WriteNow(write_descriptor_, &piece, 1, frame->size());
    if (written == frame->size()) return SendResult::kQueued;
    // If the socket took 300 of 1000 bytes, the frame is queued whole and counted as 1000, and
    // Flush() starts it at byte 300.
    front_written_ = written;
  }
  // Once some of it is out, the rest must follow.
  queue_.push_back({frame, sender, written == 0 && !sender.expired()});
  queued_bytes_ += frame->size();
  const bool first_of_batch = queue_.size() == 1;
  lock.unlock();
  // Only the frame that finds the queue empty posts a Flush(); those behind it go along. The task
  // is queued even on the loop's thread, so that frames sent by the same task are gathered.
  if (first_of_batch) loop().RunInLoop([self = Self<TcpConnection>()] { self->Flush(); }, true);
  return SendResult::kQueued;
}

// Takes the frame's bytes off the total when it returns true, so the caller must hold queue_mutex_
// and drop that frame at once; asking twice would subtract twice.
bool TcpConnection::IsWithdrawn(const Outgoing& outgoing) {
  if (!outgoing.withdrawable || !outgoing.sender.expired()) return false;
  queued_bytes_ -= outgoing.frame->size();
  return true;
}

void TcpConnection::DropWithdrawn() {
  queue_.erase(
      std::remove_if(queue_.begin(), queue_.end(), [this](const auto& out) { return IsWithdrawn(out); }),
      queue_.end());
  swept_size_ = queue_.size();
}

size_t TcpConnection::WriteNow(int descriptor, const iovec* pieces, size_t count, size_t bytes) {
  msghdr message{};
  message.msg_iov = const_cast<iovec*>(pieces);
  message.msg_iovlen = count;
  for (;;) {
    const ssize_t written = sendmsg(descriptor, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written >= 0) return written;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    if (errno == EINTR) continue;
    // The failure is passed off as a full write so that callers let go of the frames. The shutdown
    // makes the reading side see the end, and that side reports it.
    shutdown(descriptor, SHUT_RDWR);
    return bytes;
  }
}

void TcpConnection::Flush() {
  std::unique_lock lock(queue_mutex_);
  if (writing_ || write_descriptor_ < 0) return;
  // The socket is written with the lock released; meanwhile Send() only queues.
  writing_ = true;
  for (bool wrote = false;; wrote = true) {
    batch_.clear();
    while (!queue_.empty() && batch_.size() < kMaxPiecesPerWrite) {
      if (!IsWithdrawn(queue_.front())) batch_.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    // The queue got shorter, so the next sweep in Send() is due at a smaller size as well.
    swept_size_ = std::min(swept_size_, queue_.size());
    if (batch_.empty() && !wrote) {
      writing_ = false;
      return;
    }
    if (batch_.empty()) {
      lock.unlock();
      // As libuv does, the write ends on the next turn, so that what is sent meanwhile goes in one.
      loop().RunInLoop([self = Self<TcpConnection>()] { self->OnWritten(0, 0); }, true);
      return;
    }
    const size_t count = batch_.size();
    // Bytes of the first frame that Send() already wrote. Such a frame is not withdrawable, so it
    // is still the first of the batch.
    size_t done = std::exchange(front_written_, 0);
    const int descriptor = write_descriptor_;
    lock.unlock();

    iovec pieces[kMaxPiecesPerWrite];
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
      pieces[i] = {batch_[i].frame->data(), batch_[i].frame->size()};
      bytes += batch_[i].frame->size();
    }
    pieces[0].iov_base = static_cast<char*>(pieces[0].iov_base) + done;
    pieces[0].iov_len -= done;
    bytes -= done;
    const size_t written = WriteNow(descriptor, pieces, count, bytes);
    done += written;

    lock.lock();
    // For frames of 100, 200 and 50 bytes with 30 already out, a write of 170 makes `done` 200.
    // The first frame uses up 100 of it, and the 100 left do not cover the second. That one goes
    // to libuv from byte 100, and the third returns to the queue.
    size_t next = 0;
    for (; next < count && done >= batch_[next].frame->size(); ++next) {
      done -= batch_[next].frame->size();
      queued_bytes_ -= batch_[next].frame->size();
    }
    if (next == count) continue;
    // The socket is full. The frames behind the first that it did not take whole wait again, where
    // they can still be dropped; libuv writes the rest of that one once it can.
    queue_.insert(queue_.begin(), std::make_move_iterator(batch_.begin() + next + 1),
                  std::make_move_iterator(batch_.end()));
    auto write = std::make_unique<Write>();
    write->frame = std::move(batch_[next].frame);
    batch_.clear();
    lock.unlock();
    return StartWrite(std::move(write), done);
  }
}

void TcpConnection::StartWrite(std::unique_ptr<Write> write, size_t written) {
  uv_buf_t piece{write->frame->data() + written, write->frame->size() - written};
  const auto on_written = [](uv_write_t* request, int status) {
    const std::unique_ptr<Write> finished(static_cast<Write*>(request->data));
    OwnerOf<TcpConnection>(request->handle).OnWritten(status, finished->frame->size());
  };
  write->request.data = write.get();
  const int error = uv_write(&write->request, stream(), &piece, 1, on_written);
  // After an error here libuv does not call on_written, so the outcome is passed on directly,
  // while `write` still owns the frame.
  if (error != 0) return OnWritten(error, write->frame->size());
  // From here the callback owns it and frees it.
  write.release();
}

void TcpConnection::OnWritten(int status, size_t frame_bytes) {
  {
    const std::lock_guard lock(queue_mutex_);
    writing_ = false;
    // The whole frame is taken off, including what was written before libuv got it, since Send()
    // counted it whole.
    queued_bytes_ -= frame_bytes;
  }
  if (status != 0) {
    if (lingering_) return Abandon();
    // The reading side reports the loss, after whatever the peer still managed to send.
    if (state_ == State::kConnected) shutdown(descriptor_, SHUT_RDWR);
    return;
  }
  Flush();
  // More frames went out or wait, so a later OnWritten() finishes the linger or tells the delegate
  // that the buffer is empty.
  if (IsWriting()) return;
  if (lingering_) return Abandon();
  if (state_ != State::kConnected) return;
  if (Delegate* const delegate = delegate_) delegate->OnOnConnectionSendBufferEmpty(&manager_, id_);
}

bool TcpConnection::IsWriting() {
  const std::lock_guard lock(queue_mutex_);
  return writing_ || !queue_.empty();
}

// The delegate is told at once, even if frames are still going out; the socket then stays open
// until they are written or kLingerMs has passed. A Flush() that wrote everything counts as
// writing until the next turn, so that close lingers too.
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
  // The socket must outlive this call to finish its writes; OnWritten() or the linger timer calls
  // Abandon() later. The closed state already makes Send() refuse.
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
    // Cleared under the lock before Detach() closes the socket. Otherwise a Send() on another
    // thread could write to a number that by then belongs to another descriptor.
    write_descriptor_ = -1;
    queue_.clear();
  }
  descriptor_ = -1;
  StopAndReset(connect_timer_);
  StopAndReset(linger_timer_);
  Detach();
}

}  // namespace ipc_p2p::net
