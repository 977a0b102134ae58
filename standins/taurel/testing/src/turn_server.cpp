/*
 * Starts a TURN server as a child process for tests and builds the URLs that lead to it. The
 * constructor first writes a certificate, which every attempt shares, then calls Start until one
 * attempt listens on both of its ports. Each attempt picks new ports, so the URLs are meaningful
 * only after construction has succeeded.
 */
#include "taurel_testing/turn_server.h"

#include <netinet/in.h>

#include <stdexcept>

#include "base/random.h"
#include "testing/wait.h"

namespace taurel_testing {
namespace {

// coturn cannot be asked for any free port. These lie below the range that the kernel hands out.
constexpr int kFirstPort = 20000;
constexpr int kLastPort = 30000;
constexpr int kAttempts = 5;

// Tries bind or connect on a new loopback socket. The socket closes on return, so a successful
// bind leaves the port free again.
template <typename Operation>
bool SucceedsOnPort(Operation operation, int type, int port) {
  const base::ScopedFd fd(socket(AF_INET, type | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return operation(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

int FreePort() {
  for (;;) {
    const int port = base::RandInt(kFirstPort, kLastPort);
    // The listener uses the same number for TCP and UDP, so both must be free. Nothing reserves
    // the port afterwards; if another process takes it first, the constructor tries again with new
    // ones.
    if (SucceedsOnPort(bind, SOCK_STREAM, port) && SucceedsOnPort(bind, SOCK_DGRAM, port)) return port;
  }
}

}  // namespace

TurnServer::TurnServer() : password_(base::GenerateGUID()) {
  test_support::ProcessOptions quiet;
  quiet.capture_errors = true;
  // The certificate is self-signed for the name localhost, which is why TlsUrl uses that name and
  // not the address. `-nodes` leaves the key without a passphrase, so the server can load it
  // unattended.
  test_support::RunCommand({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                            "-nodes", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
                            "-keyout", folder_.Path("key.pem").value(), "-out", certificate_file()},
                           "", quiet);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Start()) return;
  }
  throw std::runtime_error("coturn does not start");
}

bool TurnServer::Start() {
  port_ = FreePort();
  tls_port_ = FreePort();
  // On a retry this replaces the child process of the failed attempt.
  process_ = std::make_unique<test_support::ChildProcess>(
      std::vector<std::string>{"turnserver",
                               "-n",
                               "--listening-ip=127.0.0.1",
                               "--relay-ip=127.0.0.1",
                               "--allow-loopback-peers",
                               "--listening-port=" + std::to_string(port_),
                               "--tls-listening-port=" + std::to_string(tls_port_),
                               "--lt-cred-mech",
                               "--realm=local",
                               "--user=" + username() + ":" + password_,
                               "--no-cli",
                               "--no-dtls",
                               "--relay-threads=1",
                               "--no-stdout-log",
                               "--simple-log",
                               "--log-file=" + folder_.Path("log").value(),
                               "--pidfile=" + folder_.Path("pid").value(),
                               "--userdb=" + folder_.Path("users").value(),
                               "--cert=" + certificate_file(),
                               "--pkey=" + folder_.Path("key.pem").value()});
  bool ended = false;
  const bool settled = test_support::WaitUntil([&] {
    // A zero timeout only polls. Noticing an early exit ends the wait at once, for example when a
    // port was taken, instead of using up the whole timeout.
    ended = process_->Wait(std::chrono::milliseconds(0)).has_value();
    return ended ||
           (SucceedsOnPort(connect, SOCK_STREAM, port_) && SucceedsOnPort(connect, SOCK_STREAM, tls_port_));
  });
  // Fails both when the wait runs out and when the process has exited.
  return settled && !ended;
}

std::string TurnServer::Url(const std::string& host, const std::string& transport) const {
  return "turn:" + host + ":" + std::to_string(port_) + (transport.empty() ? "" : "?transport=" + transport);
}

std::string TurnServer::TlsUrl() const { return "turns:localhost:" + std::to_string(tls_port_); }

}  // namespace taurel_testing
