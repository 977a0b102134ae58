#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ipc_p2p::biz {

using InfoMap = std::map<std::string, std::string>;

constexpr char kEncryptionIdKey[] = "e_id";
constexpr char kEncryptionPublicKey[] = "e_p_k";
constexpr char kEncryptionSharedSecret[] = "e_s_s";

/// Spare capacity behind an opened text, which lets a parser read it in whole vector words.
constexpr size_t kDecryptSlackBytes = 64;

/// Sees a sealed body piece by piece, in order, each while it is still in the cache.
using SealedPieces = std::function<void(std::string_view)>;

/// The keys of one connection. Once they are set, any number of threads may encrypt and decrypt.
class P2PCryptoContext {
 public:
  /// Wipes the keys.
  virtual ~P2PCryptoContext();

  virtual int crypto_id() const = 0;
  virtual bool InitKeyPair() = 0;
  virtual bool InitKeyPairAndSharedSecret() = 0;
  virtual std::string nonce() const = 0;
  virtual bool InitSharedSecret(const InfoMap& peer_info) = 0;
  /// What the peer needs to agree on the secret; never the secret itself.
  virtual InfoMap GetEncryptContext() const = 0;

  /// These four return the number of bytes produced, or -1 with the output untouched.
  int Encrypt(std::string_view plain, std::string* out) const;
  /// The plain text gets at least kDecryptSlackBytes of spare capacity.
  virtual int Decrypt(std::string_view sealed, std::string* out, const SealedPieces& pieces = {}) const = 0;
  /// Replaces `text` with `headroom` zero bytes, which are not counted, and its sealed form.
  int EncryptInPlace(std::string& text, size_t headroom) const;
  /// Seals the plain text that starts at `start` where it lies: the sealed body begins
  /// sealed_prefix_bytes() before it, and the rest of the seal is appended. The bytes in front
  /// of the sealed body stay as they are.
  virtual int SealInPlace(std::string& text, size_t start, const SealedPieces& pieces = {}) const = 0;
  /// The bytes of a sealed body before its plain text.
  virtual size_t sealed_prefix_bytes() const = 0;

  static std::string GetEncryptInfoValue(const InfoMap& info, const std::string& key,
                                         const std::string& fallback);
  /// Takes the map's "e_s_s"; false when that is empty.
  bool reset_shared_secret(const InfoMap& info);
  void CopyKeyPairFrom(const P2PCryptoContext& other);

  const std::string& shared_secret() const { return shared_secret_; }

 protected:
  std::string public_key_;
  std::string private_key_;
  std::string shared_secret_;
};

}  // namespace ipc_p2p::biz
