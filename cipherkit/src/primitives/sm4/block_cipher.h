#pragma once

#include <cstddef>
#include <cstdint>

namespace cipherkit::sm4 {

/// An expanded key, wiped with the object. Sizes count 16-byte blocks, and `in` may be `out`.
class BlockCipher {
 public:
  explicit BlockCipher(const uint8_t* key);
  BlockCipher(const BlockCipher&) = delete;
  BlockCipher& operator=(const BlockCipher&) = delete;
  ~BlockCipher();

  void Encrypt(const uint8_t* in, uint8_t* out, size_t blocks = 1) const;
  void Decrypt(const uint8_t* in, uint8_t* out, size_t blocks = 1) const;

  /// These two leave the last ciphertext block in `chain`. A null `out` encrypts for that alone.
  void EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const;
  void DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const;

  /// XORs `size` bytes with the key stream of `counter`, of which the first `skip` (0 to 15) bytes
  /// are passed over.
  void ApplyCounter(const uint8_t* counter, size_t skip, const uint8_t* in, uint8_t* out, size_t size) const;

 private:
  /// Without the kernel's own modes.
  void DecryptCbcInChunks(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const;
  /// Moves `counter` past the blocks it has used.
  void ApplyKeyStream(uint8_t* counter, size_t skip, const uint8_t* in, uint8_t* out, size_t size) const;

  uint32_t encrypt_keys_[32];
  uint32_t decrypt_keys_[32];
};

/// `out` may be `a` or `b`.
void Xor(const uint8_t* a, const uint8_t* b, size_t size, uint8_t* out);

}  // namespace cipherkit::sm4
