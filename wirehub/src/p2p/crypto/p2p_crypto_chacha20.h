#pragma once

#include "p2p/p2p_crypto_context.h"

namespace ipc_p2p::crypto {

constexpr int kCryptoIdChaCha20 = 2;

/// X25519 key agreement and ChaCha20-Poly1305. A sealed body is nonce, ciphertext, tag.
class P2PCryptoChaCha20 : public biz::P2PCryptoContext {
 public:
  P2PCryptoChaCha20();

  int crypto_id() const override { return kCryptoIdChaCha20; }
  bool InitKeyPair() override;
  bool InitKeyPairAndSharedSecret() override;
  std::string nonce() const override;
  bool InitSharedSecret(const biz::InfoMap& peer_info) override;
  biz::InfoMap GetEncryptContext() const override;
  int Decrypt(std::string_view sealed, std::string* out, const biz::SealedPieces& pieces) const override;
  int SealInPlace(std::string& text, size_t start, const biz::SealedPieces& pieces) const override;
  size_t sealed_prefix_bytes() const override;
};

}  // namespace ipc_p2p::crypto
