// The small forms in which 16-byte keys are wrapped and proved.
#pragma once

#include "cipherkit/records.h"
#include "primitives/bytes.h"

namespace cipherkit {

constexpr uint32_t kCheckBytesSize = 12;

/// One block of SM4-CBC.
void WrapBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* in, uint8_t* out);
void UnwrapBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* in, uint8_t* out);

/// A check block is random bytes and their CRC under a key: it proves that the key came out right.
void MakeCheckBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* check_bytes, uint8_t* out);
bool CheckBlockHolds(const uint8_t* key, const uint8_t* iv, const uint8_t* block);

void ProtectKey(const device_record& device, const uint8_t* key, protected_key& out);

/// A device's key in the clear, wiped with the object; false when it did not open.
class ClearKey {
 public:
  ClearKey(const device_record& device, const protected_key& key);
  /// `device` is not used, and may be null, for a raw key.
  ClearKey(const device_record* device, uint8_t key_mode, const uint8_t* key);

  explicit operator bool() const { return opened_; }
  const uint8_t* bytes() const { return plain_.bytes; }

 private:
  Secret<sizeof(protected_key)> plain_;
  bool opened_ = false;
};

/// Gives a record in which kind and version are set its key, under the slot's KEK, and a fresh
/// check block. False without random bytes.
enum class CheckIv { kRandom, kZero };
bool SealKeyRecord(uint32_t slot, const uint8_t* key, CheckIv iv, centre_key_record& record);

// The last block of a ciphertext, padded as in PKCS #7.

/// `size` is below 16.
void PadBlock(const uint8_t* rest, uint32_t size, Block& block);
/// How many bytes come before the padding; -1 when there is none.
int UnpaddedSize(const uint8_t* block);

}  // namespace cipherkit
