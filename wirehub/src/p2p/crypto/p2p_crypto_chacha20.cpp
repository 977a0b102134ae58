#include "p2p/crypto/p2p_crypto_chacha20.h"

#include <climits>

#include "p2p/crypto/sodium_support.h"

namespace ipc_p2p::crypto {
namespace {

constexpr size_t kKeyBytes = crypto_aead_chacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_chacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kOverheadBytes = kNonceBytes + crypto_aead_chacha20poly1305_ietf_ABYTES;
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
  randombytes_buf(bytes.data(), bytes.size());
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

int P2PCryptoChaCha20::EncryptInPlace(std::string& text, size_t headroom) const {
  const size_t plain_size = text.size();
  const size_t size = plain_size + kOverheadBytes;
  if (text.empty() || size > INT_MAX || shared_secret_.size() != kKeyBytes) return -1;

  text.insert(0, std::string(headroom, '\0') + nonce());
  text.resize(headroom + size);
  const unsigned char* const packet_nonce = Bytes(text) + headroom;
  unsigned char* const body = MutableBytes(text) + headroom + kNonceBytes;
  crypto_aead_chacha20poly1305_ietf_encrypt(body, nullptr, body, plain_size, nullptr, 0, nullptr,
                                            packet_nonce, Bytes(shared_secret_));
  return static_cast<int>(size);
}

int P2PCryptoChaCha20::Decrypt(std::string_view sealed, std::string* out) const {
  if (!out || sealed.size() <= kOverheadBytes || sealed.size() > INT_MAX ||
      shared_secret_.size() != kKeyBytes) {
    return -1;
  }
  std::string plain(sealed.size() - kOverheadBytes, '\0');
  const std::string_view cipher = sealed.substr(kNonceBytes);
  if (crypto_aead_chacha20poly1305_ietf_decrypt(MutableBytes(plain), nullptr, nullptr, Bytes(cipher),
                                                cipher.size(), nullptr, 0, Bytes(sealed),
                                                Bytes(shared_secret_)) != 0) {
    return -1;
  }
  *out = std::move(plain);
  return static_cast<int>(out->size());
}

}  // namespace ipc_p2p::crypto
