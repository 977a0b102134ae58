#pragma once

#include <openssl/ssl.h>

#include <functional>
#include <string>

#include "core/bytes.h"
#include "core/event_loop.h"
#include "core/handles.h"

namespace taurel {

/// The master key and salt of each direction, for AES-128 counter mode with HMAC-SHA1-80.
struct SrtpKeys {
  Bytes send;
  Bytes receive;
};

/// DTLS-SRTP (RFC 5764) in either role, with a certificate made for this session. Lives on the worker.
class DtlsSession {
 public:
  enum class State { kNew, kHandshaking, kConnected, kEnded };

  struct Handlers {
    std::function<void(const Bytes&)> send;
    std::function<void(const Bytes&)> on_data;
    std::function<void()> on_state;
  };

  explicit DtlsSession(Handlers handlers);
  DtlsSession(const DtlsSession&) = delete;
  DtlsSession& operator=(const DtlsSession&) = delete;

  /// Of the own certificate, in the form of an SDP line.
  const std::string& fingerprint() const { return fingerprint_; }
  State state() const { return state_; }

  /// The handshake fails unless the peer's certificate has the SHA-256 digest `peer_fingerprint`.
  void Start(bool client, std::string peer_fingerprint);
  void Receive(const Bytes& datagram);
  void Send(const void* data, std::size_t size);
  /// Tells the peer, without calling on_state.
  void Close();
  /// Valid once connected.
  SrtpKeys ExportSrtpKeys() const;

 private:
  static BIO_METHOD* OutputMethod();
  bool Configure();
  void Advance();
  void SetState(State state);

  const Handlers handlers_;
  Owned<SSL_CTX, SSL_CTX_free> context_;
  Owned<SSL, SSL_free> ssl_;
  std::string fingerprint_;
  std::string peer_fingerprint_;
  State state_ = State::kNew;
  Timer retransmit_timer_;
};

}  // namespace taurel
