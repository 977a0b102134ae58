#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles.h"

namespace taurel {

inline constexpr std::size_t kSrtpCipherKeyBytes = 16;
inline constexpr std::size_t kSrtpSaltBytes = 14;
inline constexpr std::size_t kSrtpAuthKeyBytes = 20;
inline constexpr std::size_t kSrtpTagBytes = 10;
inline constexpr std::size_t kSha1Bytes = 20;

using CounterBlock = std::array<std::uint8_t, 16>;

/// AES-128 in counter mode. The key schedule is made once, and the key stream is the encryption of the
/// counter blocks, so that no call starts the cipher again.
class AesCounter {
 public:
  explicit AesCounter(const std::uint8_t* key);

  bool ok() const { return context_ != nullptr; }
  /// XORs the key stream that starts at `counter` into `data`, in place.
  bool Apply(const CounterBlock& counter, std::uint8_t* data, std::size_t size);

 private:
  Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context_;
};

/// HMAC-SHA1 cut to 80 bits, keyed once.
class HmacSha1 {
 public:
  explicit HmacSha1(const std::uint8_t* key);

  bool ok() const { return context_ != nullptr; }
  /// Over `data` and then `suffix`.
  bool Tag(const std::uint8_t* data, std::size_t size, const std::uint8_t* suffix, std::size_t suffix_size,
           std::uint8_t* tag);
  /// Compares in constant time.
  bool Verify(const std::uint8_t* data, std::size_t size, const std::uint8_t* suffix, std::size_t suffix_size,
              const std::uint8_t* tag);

 private:
  static constexpr std::size_t kBlockBytes = 64;

  bool Digest(const std::array<std::uint8_t, kBlockBytes>& pad, const std::uint8_t* data, std::size_t size,
              const std::uint8_t* suffix, std::size_t suffix_size, std::uint8_t* digest);

  Owned<EVP_MD, EVP_MD_free> sha1_;
  Owned<EVP_MD_CTX, EVP_MD_CTX_free> context_;
  std::array<std::uint8_t, kBlockBytes> inner_pad_{};
  std::array<std::uint8_t, kBlockBytes> outer_pad_{};
};

/// The session keys of one kind of packet (RTP or RTCP) in one direction.
struct SessionKeys {
  std::array<std::uint8_t, kSrtpCipherKeyBytes> cipher_key{};
  std::array<std::uint8_t, kSrtpAuthKeyBytes> auth_key{};
  std::array<std::uint8_t, kSrtpSaltBytes> salt{};
};

/// What encrypts and authenticates one kind of packet in one direction.
class PacketCipher {
 public:
  explicit PacketCipher(const SessionKeys& keys);

  bool ok() const { return cipher_.ok() && mac_.ok(); }
  /// Encrypts or decrypts in place the bytes of the packet with index `index` (48 bits for RTP, 31 for RTCP).
  bool Crypt(std::uint32_t ssrc, std::uint64_t index, std::uint8_t* data, std::size_t size);
  HmacSha1& mac() { return mac_; }

 private:
  AesCounter cipher_;
  HmacSha1 mac_;
  const std::array<std::uint8_t, kSrtpSaltBytes> salt_;
};

}  // namespace taurel
