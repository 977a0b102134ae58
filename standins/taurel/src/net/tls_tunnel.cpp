/*
 * Accepts TCP connections on loopback and relays each over its own TLS connection to the server.
 * One thread polls the stop event, the listener and every link's two sockets, then pumps all links
 * until their sockets would block. A link that ends or fails is removed, which closes both of its
 * sockets.
 */
#include "net/tls_tunnel.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>

#include <csignal>
#include <list>
#include <vector>

#include "core/handles.h"
#include "core/log.h"

namespace taurel {
namespace {

constexpr std::size_t kChunkBytes = 16384;
constexpr std::size_t kMaxLinks = 16;

// A failed socket or accept call arrives here as -1; setsockopt then fails harmlessly and the
// caller finds the invalid descriptor.
base::ScopedFd WithoutDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return base::ScopedFd(fd);
}

base::ScopedFd StartConnecting(const IceServerAddress& server) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  // The address must be numeric, so no name lookup can hold up the thread that serves all links.
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* address = nullptr;
  if (getaddrinfo(server.ip.c_str(), std::to_string(server.port).c_str(), &hints, &address) != 0) {
    return base::ScopedFd();
  }
  const Owned<addrinfo, freeaddrinfo> owner(address);
  auto fd = WithoutDelay(socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // On a non-blocking socket EINPROGRESS is the normal answer; the connection completes while the
  // link is being polled.
  if (connect(fd.get(), address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) fd.reset();
  return fd;
}

/// One accepted connection and its TLS partner. Each direction holds at most one unsent chunk.
class Link {
 public:
  Link(base::ScopedFd plain, const IceServerAddress& server, SSL_CTX* context)
      : plain_(std::move(plain)), secure_(StartConnecting(server)), ssl_(SSL_new(context)) {
    // Ties the certificate to this host; otherwise a valid certificate for another name would
    // pass. A link that fails here keeps a null `ssl_`, and its first Pump gets it removed.
    if (!ssl_ || !secure_.is_valid() || !SSL_set1_host(ssl_.get(), server.host.c_str())) {
      ssl_.reset();
      return;
    }
    // Server name indication carries host names, not literal addresses.
    if (server.host != server.ip) SSL_set_tlsext_host_name(ssl_.get(), server.host.c_str());
    SSL_set_fd(ssl_.get(), secure_.get());
    SSL_set_connect_state(ssl_.get());
  }

  /// Moves what can be moved without blocking. False once either side has ended.
  bool Pump() {
    // Each pump adds what TLS is waiting for, so the events of the last round must go first.
    secure_events_ = 0;
    return ssl_ && PumpToServer() && PumpToClient();
  }

  void AddWatches(std::vector<pollfd>& watches) const {
    // The client is read while nothing waits for the server, and watched for room while something
    // waits for it. A slow side thus holds back the other instead of growing a buffer.
    const int plain_events = (to_server_.empty() ? POLLIN : 0) | (to_client_.empty() ? 0 : POLLOUT);
    // poll skips a descriptor of -1. Passing the real one with no events would still report a
    // hang-up and wake the loop again and again.
    watches.push_back({plain_events ? plain_.get() : -1, static_cast<short>(plain_events), 0});
    watches.push_back({secure_events_ ? secure_.get() : -1, static_cast<short>(secure_events_), 0});
  }

 private:
  bool PumpToServer() {
    for (char chunk[kChunkBytes];; to_server_.clear()) {
      if (to_server_.empty()) {
        const auto count = recv(plain_.get(), chunk, sizeof chunk, 0);
        if (count <= 0) return count < 0 && errno == EAGAIN;
        to_server_.assign(chunk, count);
      }
      // OpenSSL wants a write that had to wait repeated with the same buffer, so the chunk stays
      // untouched until it succeeds. Success means that the whole chunk was taken.
      const int result = SSL_write(ssl_.get(), to_server_.data(), static_cast<int>(to_server_.size()));
      if (result <= 0) return MustWait(result);
    }
  }

  bool PumpToClient() {
    for (char chunk[kChunkBytes];;) {
      if (to_client_.empty()) {
        // Also drives the handshake before the client has sent anything. Reading goes on until TLS
        // must wait, because bytes already decrypted inside OpenSSL do not make the socket
        // readable.
        const int count = SSL_read(ssl_.get(), chunk, sizeof chunk);
        if (count <= 0) return MustWait(count);
        to_client_.assign(chunk, count);
      }
      const auto sent = send(plain_.get(), to_client_.data(), to_client_.size(), 0);
      if (sent < 0) return errno == EAGAIN;
      // A send may be partial: of 16384 bytes with 10000 sent, 6384 stay for the next turn.
      to_client_.erase(0, sent);
    }
  }

  bool MustWait(int result) {
    const int error = SSL_get_error(ssl_.get(), result);
    // OpenSSL's error queue belongs to the thread, so an error left by one link would distort the
    // next one's result. It is cleared after SSL_get_error, which reads it.
    ERR_clear_error();
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      // Reading can need the socket writable and writing can need it readable, so the event
      // follows the error, not the direction.
      secure_events_ |= error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
      return true;
    }
    if (const long reason = SSL_get_verify_result(ssl_.get()); reason != X509_V_OK) {
      ReportError(kErrorTransport, static_cast<int>(reason),
                  std::string("TURN server refused: ") + X509_verify_cert_error_string(reason));
    }
    return false;
  }

  base::ScopedFd plain_;
  base::ScopedFd secure_;
  Owned<SSL, SSL_free> ssl_;
  std::string to_server_;
  std::string to_client_;
  int secure_events_ = 0;
};

}  // namespace

TlsTunnel::TlsTunnel(IceServerAddress server)
    : server_(std::move(server)),
      listener_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)),
      stop_(eventfd(0, EFD_CLOEXEC)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // The port was left at zero for the system to choose, and getsockname reads it back. On failure
  // `port_` stays 0 and no thread starts.
  if (!stop_.is_valid() || bind(listener_.get(), generic, length) != 0 ||
      listen(listener_.get(), kMaxLinks) != 0 || getsockname(listener_.get(), generic, &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread(&TlsTunnel::Serve, this);
}

TlsTunnel::~TlsTunnel() {
  if (!thread_.joinable()) return;
  // Wakes the poll, which has no timeout. The event is not read back, so it cannot be missed.
  eventfd_write(stop_.get(), 1);
  thread_.join();
}

void TlsTunnel::Serve() {
  // OpenSSL writes without MSG_NOSIGNAL.
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);

  const Owned<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(TLS_client_method()));
  if (!context) return;
  SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
  SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
  const char* authority = std::getenv("SSL_CERT_FILE");
  // A file named here is loaded instead of the default paths, not in addition to them.
  if (authority != nullptr && *authority != '\0') {
    SSL_CTX_load_verify_file(context.get(), authority);
  } else {
    SSL_CTX_set_default_verify_paths(context.get());
  }

  // A list leaves its elements in place, so a chunk waiting in SSL_write keeps its address as
  // links come and go.
  std::list<Link> links;
  for (;;) {
    std::vector<pollfd> watches = {{stop_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
    for (const Link& link : links) link.AddWatches(watches);
    poll(watches.data(), watches.size(), -1);
    if (watches[0].revents) return;
    if (watches[1].revents) {
      // Accepted even at the limit and then closed; left waiting, it would make poll return at
      // once each time.
      auto plain = WithoutDelay(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (plain.is_valid() && links.size() < kMaxLinks)
        links.emplace_back(std::move(plain), server_, context.get());
    }
    links.remove_if([](Link& link) { return !link.Pump(); });
  }
}

}  // namespace taurel
