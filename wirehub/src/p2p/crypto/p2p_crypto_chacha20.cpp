#include "p2p/crypto/p2p_crypto_chacha20.h"

#include <climits>

#include "p2p/crypto/chacha20_poly1305.h"
#include "p2p/crypto/nonce_reserve.h"
#include "p2p/crypto/sodium_support.h"

namespace ipc_p2p::crypto {
namespace {

constexpr size_t kKeyBytes = kAeadKeyBytes;
constexpr size_t kNonceBytes = kAeadNonceBytes;
constexpr size_t kOverheadBytes = kNonceBytes + kAeadTagBytes;
static_assert(kKeyBytes == crypto_scalarmult_BYTES && kKeyBytes == crypto_scalarmult_SCALARBYTES);

}  // namespace

P2PCryptoChaCha20::P2PCryptoChaCha20() { EnsureSodium(); }

bool P2PCryptoChaCha20::InitKeyPair() {
  if (!EnsureSodium()) return false;
  private_key_.resize(kKeyBytes);
  public_key_.resize(kKeyBytes);
  randombytes_buf(private_key_.data(), private_key_.size());
  return crypto_scalarmult_base(MutableBytes(public_key_), Bytes(private_key_)) == 0;
}

bool P2PCryptoChaCha20::InitKeyPairAndSharedSecret() {
  return InitKeyPair() && InitSharedSecret(GetEncryptContext());
}

std::string P2PCryptoChaCha20::nonce() const {
  // Both directions share one key, so a counter could repeat a nonce; draw it at random.
  std::string bytes(kNonceBytes, '\0');
  DrawNonce(MutableBytes(bytes), bytes.size());
  return bytes;
}

bool P2PCryptoChaCha20::InitSharedSecret(const biz::InfoMap& peer_info) {
  const std::string peer_key = GetEncryptInfoValue(peer_info, biz::kEncryptionPublicKey, "");
  if (peer_key.size() != kKeyBytes || private_key_.size() != kKeyBytes) return false;
  shared_secret_.resize(kKeyBytes);
  if (crypto_scalarmult(MutableBytes(shared_secret_), Bytes(private_key_), Bytes(peer_key)) == 0) {
    return true;
  }
  reset_shared_secret({});
  return false;
}

biz::InfoMap P2PCryptoChaCha20::GetEncryptContext() const {
  return {{biz::kEncryptionIdKey, std::to_string(crypto_id())}, {biz::kEncryptionPublicKey, public_key_}};
}

size_t P2PCryptoChaCha20::sealed_prefix_bytes() const { return kNonceBytes; }

int P2PCryptoChaCha20::SealInPlace(std::string& text, size_t start, const biz::SealedPieces& pieces) const {
  if (start < kNonceBytes || start >= text.size() || shared_secret_.size() != kKeyBytes) return -1;
  const size_t plain_size = text.size() - start;
  if (plain_size + kOverheadBytes > INT_MAX) return -1;

  // Random for the reason given in nonce().
  DrawNonce(MutableBytes(text) + start - kNonceBytes, kNonceBytes);
  text.append(kAeadTagBytes, '\0');
  unsigned char* const nonce = MutableBytes(text) + start - kNonceBytes;
  unsigned char* const body = nonce + kNonceBytes;
  const std::string_view sealed(text.data() + start - kNonceBytes, plain_size + kOverheadBytes);
  if (pieces) pieces(sealed.substr(0, kNonceBytes));
  if (!SealAead(body, plain_size, body + plain_size, nonce, Bytes(shared_secret_), pieces)) {
    text.resize(text.size() - kAeadTagBytes);
    return -1;
  }
  if (pieces) pieces(sealed.substr(kNonceBytes + plain_size));
  return static_cast<int>(sealed.size());
}

int P2PCryptoChaCha20::Decrypt(std::string_view sealed, std::string* out,
                               const biz::SealedPieces& pieces) const {
  if (!out || sealed.size() <= kOverheadBytes || sealed.size() > INT_MAX ||
      shared_secret_.size() != kKeyBytes) {
    return -1;
  }
  std::string plain;
  plain.reserve(sealed.size() - kOverheadBytes + biz::kDecryptSlackBytes);
  if (pieces) pieces(sealed.substr(0, kNonceBytes));
  if (!OpenAead(sealed.substr(kNonceBytes), Bytes(sealed), Bytes(shared_secret_), plain, pieces)) return -1;
  if (pieces) pieces(sealed.substr(sealed.size() - kAeadTagBytes));
  *out = std::move(plain);
  return static_cast<int>(out->size());
}

}  // namespace ipc_p2p::crypto
