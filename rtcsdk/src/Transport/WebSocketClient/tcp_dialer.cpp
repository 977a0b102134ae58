/*
 * Connects a socket to a named host in two steps, a lookup and then the connecting, under one
 * timer that is restarted for each. Dial creates an attempt and starts a detached thread that
 * makes the blocking system lookup. The addresses are posted back to the loop, where the attempt
 * connects. Success, failure and timeout all end in Finish, which calls the completion.
 */
#include "Transport/WebSocketClient/tcp_dialer.h"

#include <netdb.h>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace OVRTCMediaSdk {
namespace {

using Addresses = std::vector<asio::ip::tcp::endpoint>;

constexpr std::chrono::seconds kStepLimit{5};

Addresses LookUp(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return {};
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(list, ::freeaddrinfo);

  Addresses addresses;
  for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
    asio::ip::tcp::endpoint address;
    // An address larger than the endpoint's storage is skipped, because the copy below would
    // overrun it.
    if (entry->ai_addrlen > address.capacity()) continue;
    std::memcpy(address.data(), entry->ai_addr, entry->ai_addrlen);
    addresses.push_back(address);
  }
  return addresses;
}

}  // namespace

// Owned by its pending handlers, so it is always destroyed on the loop's thread.
class TcpDialer::Attempt : public std::enable_shared_from_this<Attempt> {
 public:
  Attempt(asio::io_context& io, Socket& socket, Completion done)
      : done_(std::move(done)), socket_(socket), deadline_(io) {}

  void RestartDeadline() {
    deadline_.expires_after(kStepLimit);
    // This handler's pointer keeps the attempt alive during the lookup. A restart cancels the
    // earlier wait, whose handler then gets an error and does nothing.
    deadline_.async_wait([self = shared_from_this()](asio::error_code cancelled) {
      if (!cancelled) self->Finish(asio::error::timed_out);
    });
  }

  void Connect(const Addresses& addresses) {
    // The addresses may arrive when the deadline has already ended the attempt.
    if (finished_) return;
    if (addresses.empty()) return Finish(asio::error::host_not_found);
    RestartDeadline();
    asio::async_connect(socket_, addresses, [self = shared_from_this()](asio::error_code error, const auto&) {
      self->Finish(error);
    });
  }

 private:
  void Finish(asio::error_code error) {
    // The first outcome wins. Closing the socket on a timeout makes the pending connect report an
    // error, which stops here.
    if (std::exchange(finished_, true)) return;
    deadline_.cancel();
    if (asio::error_code ignored; error) socket_.close(ignored);
    done_(error);
  }

  const Completion done_;
  Socket& socket_;
  asio::steady_timer deadline_;
  bool finished_ = false;
};

TcpDialer::TcpDialer(asio::io_context& io)
    : io_(io), way_back_(std::make_shared<GuardedSlot<asio::io_context*>>(&io)) {}

// Lookup threads may still be running, and must not reach a loop that is gone when they finish.
TcpDialer::~TcpDialer() { way_back_->Exchange(nullptr); }

void TcpDialer::Dial(Socket& socket, std::string host, std::uint16_t port, Completion done) {
  const auto attempt = std::make_shared<Attempt>(io_, socket, std::move(done));
  attempt->RestartDeadline();
  std::thread([way_back = way_back_, waiting = std::weak_ptr(attempt), host = std::move(host), port] {
    const Addresses addresses = LookUp(host, port);
    way_back->Use([&](asio::io_context* io) {
      asio::post(*io, [waiting, addresses] {
        // The lookup thread holds only a weak pointer, so it can never be the one that destroys
        // the attempt.
        if (const auto attempt = waiting.lock()) attempt->Connect(addresses);
      });
    });
  }).detach();
}

}  // namespace OVRTCMediaSdk
