/*
 * Runs OpenSSL's DTLS over datagrams that the owner carries, and takes the SRTP keys from the
 * handshake. Receive puts an incoming datagram into a memory BIO and Advance reads until OpenSSL
 * wants more; whatever OpenSSL writes goes straight to the send handler through a BIO of its own.
 * Start has to come first, as Receive and Send do nothing before it. The state moves from kNew
 * through kHandshaking to kConnected or kEnded, and a failed setup goes to kEnded at once.
 */
#include "net/dtls_session.h"

#include <openssl/err.h>
#include <openssl/x509.h>

#include <algorithm>

#include "base/strings.h"
#include "core/log.h"
#include "core/random.h"

namespace taurel {
namespace {

using CertificatePtr = Owned<X509, X509_free>;

constexpr long kMtuBytes = 1200;
constexpr long kDaySeconds = 24 * 60 * 60;
constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kSaltBytes = 14;
constexpr unsigned kFirstRetransmitUs = 200'000;
constexpr unsigned kLongestRetransmitUs = 3'000'000;
constexpr Milliseconds kRetransmitCheck{50};

// The chain stops at the first step that fails, and the half-made certificate is then freed on
// return. Validity begins a day in the past, so a peer whose clock runs some hours behind still
// finds it valid.
CertificatePtr SelfSign(EVP_PKEY* key) {
  CertificatePtr certificate(X509_new());
  X509* raw = certificate.get();
  const auto* common_name = reinterpret_cast<const unsigned char*>("taurel");
  const bool made =
      raw && ASN1_INTEGER_set_uint64(X509_get_serialNumber(raw), RandomNumber()) &&
      X509_gmtime_adj(X509_getm_notBefore(raw), -kDaySeconds) &&
      X509_gmtime_adj(X509_getm_notAfter(raw), 30 * kDaySeconds) &&
      X509_NAME_add_entry_by_txt(X509_get_subject_name(raw), "CN", MBSTRING_ASC, common_name, -1, -1, 0) &&
      X509_set_issuer_name(raw, X509_get_subject_name(raw)) && X509_set_pubkey(raw, key) &&
      X509_sign(raw, key, EVP_sha256());
  return made ? std::move(certificate) : nullptr;
}

// Upper-case hex pairs with colons between them: the bytes 10 and 255 give "0A:FF". VerifyPeer
// compares this text exactly, so the fingerprint given to Start must have the same form.
std::string FingerprintOf(const X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (!certificate || !X509_digest(certificate, EVP_sha256(), digest, &size)) return "";
  std::string text;
  for (unsigned i = 0; i < size; ++i) text += base::StringPrintf(i ? ":%02X" : "%02X", digest[i]);
  return text;
}

// The certificate is self-signed; the signalled fingerprint is all that vouches for it.
int VerifyPeer(X509_STORE_CTX* store, void* expected_fingerprint) {
  if (FingerprintOf(X509_STORE_CTX_get0_cert(store)) == *static_cast<std::string*>(expected_fingerprint))
    return 1;
  X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
  return 0;
}

}  // namespace

DtlsSession::DtlsSession(Handlers handlers)
    : handlers_(std::move(handlers)), context_(SSL_CTX_new(DTLS_method())) {
  // After a failure ssl_ may be null; kEnded keeps Start, Receive, Send and Close from touching
  // it. The state is set directly, so on_state does not run and the owner has to look at state().
  if (Configure()) return;
  state_ = State::kEnded;
  ReportError(kErrorTransport, ERR_GET_REASON(ERR_get_error()), "cannot set up DTLS");
}

// A memory BIO would run the datagrams together.
BIO_METHOD* DtlsSession::OutputMethod() {
  // One method table serves all sessions for the life of the process; each BIO finds its session
  // through its data pointer.
  static BIO_METHOD* const method = [] {
    BIO_METHOD* result = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "datagram output");
    BIO_meth_set_write(result, [](BIO* bio, const char* data, int size) {
      static_cast<DtlsSession*>(BIO_get_data(bio))->handlers_.send(Bytes(data, data + size));
      return size;
    });
    // OpenSSL flushes after writing a handshake flight and takes a zero as failure, so the flush
    // must succeed although nothing is buffered. Other commands get 0.
    BIO_meth_set_ctrl(result,
                      [](BIO*, int command, long, void*) -> long { return command == BIO_CTRL_FLUSH; });
    return result;
  }();
  return method;
}

bool DtlsSession::Configure() {
  const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  const auto certificate = key ? SelfSign(key.get()) : nullptr;
  SSL_CTX* context = context_.get();
  // The SRTP call returns 0 on success, unlike the others in this condition.
  if (!context || !certificate || !SSL_CTX_use_certificate(context, certificate.get()) ||
      !SSL_CTX_use_PrivateKey(context, key.get()) ||
      !SSL_CTX_set_min_proto_version(context, DTLS1_2_VERSION) ||
      SSL_CTX_set_tlsext_use_srtp(context, "SRTP_AES128_CM_SHA1_80") != 0) {
    return false;
  }
  // As a server, OpenSSL would otherwise accept a client that shows no certificate, and VerifyPeer
  // would never run.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  // Start fills peer_fingerprint_ later; the callback holds the address of the member, which stays
  // put because a session cannot be copied.
  SSL_CTX_set_cert_verify_callback(context, VerifyPeer, &peer_fingerprint_);
  SSL_CTX_set_options(context, SSL_OP_NO_QUERY_MTU | SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION);
  ssl_.reset(SSL_new(context));
  if (!ssl_) return false;
  BIO* input = BIO_new(BIO_s_mem());
  BIO* output = BIO_new(OutputMethod());
  // ssl_ owns both BIOs from here on, so this comes before the null check: if only one was made,
  // it is freed with ssl_.
  SSL_set_bio(ssl_.get(), input, output);
  if (!input || !output) return false;
  // An empty input must mean "try again later". As an end of file it would make SSL_read fail
  // between datagrams.
  BIO_set_mem_eof_return(input, -1);
  BIO_set_data(output, this);
  BIO_set_init(output, 1);
  SSL_set_mtu(ssl_.get(), kMtuBytes);
  // OpenSSL passes 0 the first time, so the waits are 200, 400, 800 and 1600 ms, then 3 s each.
  DTLS_set_timer_cb(ssl_.get(), [](SSL*, unsigned previous_us) {
    return std::clamp(previous_us * 2, kFirstRetransmitUs, kLongestRetransmitUs);
  });
  fingerprint_ = FingerprintOf(certificate.get());
  return true;
}

void DtlsSession::Start(bool client, std::string peer_fingerprint) {
  if (state_ != State::kNew) return;
  state_ = State::kHandshaking;
  // Must be in place before Advance, since the handshake it drives ends up in VerifyPeer.
  peer_fingerprint_ = std::move(peer_fingerprint);
  client ? SSL_set_connect_state(ssl_.get()) : SSL_set_accept_state(ssl_.get());
  // Polls OpenSSL's own timer: the call does nothing until a wait has run out, then sends the last
  // flight again. It is negative once OpenSSL gives up.
  retransmit_timer_.Start(kRetransmitCheck, [this] {
    if (DTLSv1_handle_timeout(ssl_.get()) < 0) SetState(State::kEnded);
  });
  // A client sends its first flight here; a server only finds that it has nothing to read.
  Advance();
}

void DtlsSession::Receive(const Bytes& datagram) {
  if (state_ != State::kHandshaking && state_ != State::kConnected) return;
  BIO_write(SSL_get_rbio(ssl_.get()), datagram.data(), static_cast<int>(datagram.size()));
  Advance();
}

void DtlsSession::Advance() {
  // The state is tested again each round because a handler may have called Close.
  for (std::uint8_t record[SSL3_RT_MAX_PLAIN_LENGTH]; state_ != State::kEnded;) {
    // SSL_get_error also looks at the thread's error queue, where a leftover from another call
    // would pass for a failure of this read.
    ERR_clear_error();
    const int result = SSL_read(ssl_.get(), record, sizeof record);
    const int error = SSL_get_error(ssl_.get(), result);
    if (error == SSL_ERROR_ZERO_RETURN) return SetState(State::kEnded);
    if (error != SSL_ERROR_NONE && error != SSL_ERROR_WANT_READ) {
      const unsigned long code = ERR_get_error();
      const char* reason = ERR_reason_error_string(code);
      ReportError(kErrorTransport, ERR_GET_REASON(code),
                  std::string("DTLS failed: ") + (reason ? reason : "unknown"));
      return SetState(State::kEnded);
    }
    // SSL_read also runs the handshake, which can finish without yielding data, so this comes
    // before the return on an empty read. A peer that agrees on no SRTP profile ends the session.
    if (state_ == State::kHandshaking && SSL_is_init_finished(ssl_.get())) {
      SetState(SSL_get_selected_srtp_profile(ssl_.get()) ? State::kConnected : State::kEnded);
    }
    if (result <= 0) return;
    handlers_.on_data(Bytes(record, record + result));
  }
}

void DtlsSession::Send(const void* data, std::size_t size) {
  if (state_ == State::kConnected) SSL_write(ssl_.get(), data, static_cast<int>(size));
}

void DtlsSession::Close() {
  // The closing alert leaves through the send handler during this call.
  if (state_ == State::kConnected) SSL_shutdown(ssl_.get());
  state_ = State::kEnded;
}

SrtpKeys DtlsSession::ExportSrtpKeys() const {
  constexpr std::string_view kLabel = "EXTRACTOR-dtls_srtp";
  // Laid out as client key, server key, client salt, server salt.
  std::uint8_t material[2 * (kKeyBytes + kSaltBytes)];
  if (SSL_export_keying_material(ssl_.get(), material, sizeof material, kLabel.data(), kLabel.size(), nullptr,
                                 0, 0) != 1) {
    return {};
  }
  // The offsets are 0 and 16 for the keys, 32 and 46 for the salts. The server's result therefore
  // joins bytes 16 to 31 with bytes 46 to 59.
  const auto key_of = [&](bool server) {
    Bytes key(kKeyBytes + kSaltBytes);
    std::copy_n(material + (server ? kKeyBytes : 0), kKeyBytes, key.begin());
    std::copy_n(material + 2 * kKeyBytes + (server ? kSaltBytes : 0), kSaltBytes, key.begin() + kKeyBytes);
    return key;
  };
  const bool server = SSL_is_server(ssl_.get());
  // Each side sends with the key of its own role: a client gets the client key for sending and the
  // server key for receiving.
  return {key_of(server), key_of(!server)};
}

void DtlsSession::SetState(State state) {
  // Only the handshake needs the timer, and both states set through here end it.
  retransmit_timer_.Stop();
  state_ = state;
  handlers_.on_state();
}

}  // namespace taurel
