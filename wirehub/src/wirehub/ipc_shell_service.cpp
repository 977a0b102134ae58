/*
 * Supplies the ids, checksums, encodings, peer check and key agreement that the P2P library asks
 * of its shell service. For a connection, the offering side starts with NewCryptoContext(), which
 * holds a key pair; the other side builds its own context from the offer and derives the secret at
 * once; the offering side then finishes with the answer. The multipoint pair needs no answer: one
 * end makes key pair and secret together, the other loads the secret from the info it receives. A
 * context method that fails logs an error and returns null, so callers test the pointer.
 */
#include "wirehub/ipc_shell_service.h"

#include <modp_b64.h>
#include <uuid/uuid.h>

#include <cstdio>

#include "p2p/base/logging.h"
#include "p2p/crypto/p2p_crypto_chacha20.h"
#include "p2p/crypto/simple_crypto.h"
#include "p2p/net/utilis.h"
#include "wirehub/crc64.h"
#include "wirehub/peer_check.h"

namespace wirehub {
namespace {

using Context = P2PFileShellService::Context;
using ipc_p2p::crypto::kCryptoIdChaCha20;
using ipc_p2p::crypto::P2PCryptoChaCha20;

constexpr char kLogSource[] = "src/wirehub/ipc_shell_service";
constexpr char kWithOffer[] = "[p2p_crypto] NegotiateCryptoContextWithOffer";
constexpr char kWithAnswer[] = "[p2p_crypto] NegotiateCryptoContextWithAnswer";
constexpr char kWithMultipoint[] = "[p2p_crypto] NegotiateCryptoContextWithMultipoint";
constexpr char kNewMultipoint[] = "[p2p_crypto] NewMultipointCryptoContext";

// The id travels as text among the other entries of the info map, so it is parsed out each time it
// is needed.
int CryptoIdOf(const ipc_p2p::biz::InfoMap& info) {
  return ipc_p2p::net::utilis::ParseLeadingInt(
      P2PCryptoChaCha20::GetEncryptInfoValue(info, ipc_p2p::biz::kEncryptionIdKey, ""));
}

}  // namespace

// Gives 38 characters: braces around 32 upper-case hex digits in groups of 8-4-4-4-12. If the
// sixteen bytes were 00, 01, 02 and so on up to 0F, the result would be
// {03020100-0504-0706-0809-0A0B0C0D0E0F}.
std::string P2PFileShellService::NewGuid() {
  uuid_t bytes;
  uuid_generate(bytes);
  // The first three groups are little-endian numbers.
  constexpr int kByteOrder[] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  std::string text = "{";
  for (int i = 0; i < 16; ++i) {
    // `i` counts bytes written, two digits each, so a dash before bytes 4, 6, 8 and 10 closes
    // groups of 8, 4, 4 and 4 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Two digits and the terminating zero that snprintf() writes.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", bytes[kByteOrder[i]]);
    text += digits;
  }
  return text + "}";
}

// `crc` is the running value: passing the result of one call to the next continues the sum over
// several buffers. Null data leaves it unchanged, whatever the length.
uint64_t P2PFileShellService::CRC64(uint64_t crc, const void* data, uint32_t length) {
  return data ? crc64_update(crc, data, length) : crc;
}

bool P2PFileShellService::Base64Encode(const std::string& in, std::string* out) {
  // The length macro leaves room for a terminating zero, which the resize cuts off again. Five
  // bytes of input reserve 9 characters and end as 8.
  std::string text(modp_b64_encode_len(in.size()), '\0');
  text.resize(modp_b64_encode(text.data(), in.data(), in.size()));
  *out = std::move(text);
  return true;
}

bool P2PFileShellService::Base64Decode(const std::string& in, std::string* out) {
  // An upper bound, since padding is known only after decoding; the resize below trims it to the
  // real size.
  std::string bytes(modp_b64_decode_len(in.size()), '\0');
  const size_t size = modp_b64_decode(bytes.data(), in.data(), in.size());
  // The decoder reports bad input as the largest size_t. It has to be caught before resize(),
  // which would throw on such a length.
  const bool valid = size != static_cast<size_t>(-1);
  bytes.resize(valid ? size : 0);
  *out = std::move(bytes);
  return valid;
}

bool P2PFileShellService::SimpleEncrpt(const std::string& key, const std::string& text, std::string* out) {
  return ipc_p2p::crypto::SimpleEncrpt(key, text, out);
}

bool P2PFileShellService::SimpleDecrypt(const std::string& key, const std::string& text, std::string* out) {
  return ipc_p2p::crypto::SimpleDecrypt(key, text, out);
}

// With the option at exactly "1" the owner check is skipped. With another value or none,
// IsAddressSecurity() judges each peer afresh. The option has to be set before the first call, as
// a later change is not seen; threads that arrive together wait for that one reading.
bool P2PFileShellService::IsKnownedEnableAddress(const void* handle, ipc_p2p::net::SocketAddress remote,
                                                 const InfoMap& extra_info) {
  // Read once: the first peer settles it for the life of the process.
  static const bool s_disable_verify = [this] {
    std::string value;
    return GetOption(kOptionDisableVerify, &value) && value == "1";
  }();
  return s_disable_verify || IsAddressSecurity(handle, remote, extra_info);
}

void P2PFileShellService::GetHandleshakeExtrainfo(InfoMap& extra_info) {
  GetPlatformHandleshakeExtralInfo(extra_info);
}

// The returned context has a key pair but no shared secret; one of the Negotiate methods adds
// that.
Context P2PFileShellService::NewCryptoContext(int crypto_id, bool degrade) {
  // Used for the log alone. With `degrade`, an id of -1 is reported as kCryptoIdChaCha20; any
  // other id is reported as given.
  const int selected_id = degrade && crypto_id == -1 ? kCryptoIdChaCha20 : crypto_id;
  const Context context = std::make_shared<P2PCryptoChaCha20>();
  if (!context->InitKeyPair()) {
    P2P_LOG(Error) << "[p2p_crypto] NewCryptoContext InitKeyPair failed selected_crypto_id:" << selected_id;
    return nullptr;
  }
  P2P_LOG(Info) << "[p2p_crypto] NewCryptoContext success crypto_id:" << crypto_id
                << " selected_crypto_id:" << selected_id;
  return context;
}

// The answering side. It makes a key pair of its own and joins it with the offer's info, so the
// context it returns already has its secret. The id in that context may differ from the one
// offered, and the offering side then treats the answer as degraded.
Context P2PFileShellService::NegotiateCryptoContextWithOffer(const InfoMap& offer_info) {
  if (offer_info.empty()) {
    P2P_LOG(Error) << kWithOffer << " failed offer_encrypto_info is empty";
    return nullptr;
  }
  const int offer_id = CryptoIdOf(offer_info);
  P2P_LOG(Info) << kWithOffer << " offer_crypto_id:" << offer_id;
  Context context = NewCryptoContext(offer_id, false);
  if (!context) {
    P2P_LOG(Warning) << kWithOffer << " try degrade offer_crypto_id:" << offer_id;
    context = NewCryptoContext(kCryptoIdChaCha20, false);
    P2P_LOG(Info) << kWithOffer << " try degrade to chacha20 alog result:" << (context != nullptr);
  }
  if (!context) {
    P2P_LOG(Error) << kWithOffer << " negotiate failed offer_crypto_id:" << offer_id;
    return nullptr;
  }
  // Comes after NewCryptoContext(), because the secret is derived from this side's key pair and
  // the offer. A context without a secret is not handed out.
  if (!context->InitSharedSecret(offer_info)) {
    P2P_LOG(Error) << kWithOffer << " InitSharedSecret failed crypto_id:" << context->crypto_id();
    return nullptr;
  }
  P2P_LOG(Info) << kWithOffer << " success offer_crypto_id:" << offer_id
                << " answer_crypto_id:" << context->crypto_id();
  return context;
}

// The offering side's second half. With equal ids the result is `offer_context` itself, now with
// its secret; with different ids it is a new object that carries the same key pair, and
// `offer_context` gets no secret.
Context P2PFileShellService::NegotiateCryptoContextWithAnswer(const Context& offer_context,
                                                              const InfoMap& answer_info) {
  if (!offer_context || answer_info.empty()) {
    P2P_LOG(Error) << kWithAnswer << " failed"
                   << (offer_context ? " answer_encrypto_info is empty" : " offer_encrypto_starter invalid");
    return nullptr;
  }
  const int answer_id = CryptoIdOf(answer_info);
  const int offer_id = offer_context->crypto_id();
  P2P_LOG(Info) << kWithAnswer << " answer_crypto_id:" << answer_id << " offer_crypto_id:" << offer_id;

  Context context = offer_context;
  const bool degraded = answer_id != offer_id;
  if (degraded) {
    P2P_LOG(Info) << kWithAnswer << " answer crypto context has degraded answer_crypto_id:" << answer_id
                  << " offer_crypto_id:" << offer_id;
    // This also generates a key pair, which the copy below replaces with the offer's.
    context = NewCryptoContext(answer_id, false);
    if (!context) {
      P2P_LOG(Error) << kWithAnswer << " try degrade with answer crypto context failed"
                     << " answer_crypto_id:" << answer_id;
      return nullptr;
    }
    // The peer already has the offer's public key.
    context->CopyKeyPairFrom(*offer_context);
  }
  // Must follow the copy of the key pair: the peer computed its secret from the offer's public
  // key, so a secret from a fresh pair would not match.
  if (!context->InitSharedSecret(answer_info)) {
    P2P_LOG(Error) << kWithAnswer << (degraded ? " degraded" : " not degraded")
                   << " InitSharedSecret with crypto context failed answer_crypto_id:" << answer_id;
    return nullptr;
  }
  P2P_LOG(Info) << kWithAnswer << " success offer_crypto_id:" << context->crypto_id()
                << " answer_crypto_id:" << answer_id;
  return context;
}

// Stricter than NewCryptoContext(): an id other than kCryptoIdChaCha20, -1 included, is refused
// instead of being served with ChaCha20. No peer takes part, so the context is complete on return.
Context P2PFileShellService::NewMultipointCryptoContext(int crypto_id) {
  if (crypto_id != kCryptoIdChaCha20) {
    P2P_LOG(Error) << kNewMultipoint << " not support crypto_id:" << crypto_id;
    return nullptr;
  }
  const Context context = std::make_shared<P2PCryptoChaCha20>();
  if (!context->InitKeyPairAndSharedSecret()) {
    P2P_LOG(Error) << kNewMultipoint << "  InitKeyPairAndSharedSecret failed! crypto_id:" << crypto_id;
    return nullptr;
  }
  P2P_LOG(Info) << kNewMultipoint << " success crypto_id:" << crypto_id;
  return context;
}

// The receiving end of NewMultipointCryptoContext(). No key pair is made here, as the secret comes
// out of `info` rather than from an exchange.
Context P2PFileShellService::NegotiateCryptoContextWithMultipointOffer(const InfoMap& info) {
  if (info.empty()) {
    P2P_LOG(Error) << kWithMultipoint << " failed encrypto_info is empty";
    return nullptr;
  }
  const int crypto_id = CryptoIdOf(info);
  P2P_LOG(Info) << kWithMultipoint << " crypto_id:" << crypto_id;
  if (crypto_id != kCryptoIdChaCha20) {
    P2P_LOG(Error) << kWithMultipoint << " not support! crypto_id:" << crypto_id;
    return nullptr;
  }
  const Context context = std::make_shared<P2PCryptoChaCha20>();
  if (!context->reset_shared_secret(info)) {
    P2P_LOG(Error) << kWithMultipoint << " SetSharedSecret failed crypto_id:" << crypto_id
                   << " encrypto_info_size:" << info.size();
    return nullptr;
  }
  P2P_LOG(Info) << kNewMultipoint << " success crypto_id:" << crypto_id;
  return context;
}

}  // namespace wirehub
