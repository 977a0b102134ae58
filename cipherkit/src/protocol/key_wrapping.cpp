#include "protocol/key_wrapping.h"

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/key_heads.h"
#include "log/log.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

namespace cipherkit {

void WrapBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* in, uint8_t* out) {
  CipXOR(in, iv, kBlockSize, out);
  BlockAlgo_ECBEnc(out, kBlockSize, key, out);
}

void UnwrapBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* in, uint8_t* out) {
  BlockAlgo_ECBDec(in, kBlockSize, key, out);
  CipXOR(out, iv, kBlockSize, out);
}

void MakeCheckBlock(const uint8_t* key, const uint8_t* iv, const uint8_t* check_bytes, uint8_t* out) {
  ByteWriter plain(out);
  plain.Put({check_bytes, kCheckBytesSize});
  plain.PutCrc();
  WrapBlock(key, iv, out, out);
}

bool CheckBlockHolds(const uint8_t* key, const uint8_t* iv, const uint8_t* block) {
  Block plain;
  UnwrapBlock(key, iv, block, plain);
  return EndsWithCrc(plain, kBlockSize);
}

void ProtectKey(const device_record& device, const uint8_t* key, protected_key& out) {
  ByteWriter plain(out.bytes);
  plain.Put({key, kBlockSize});
  plain.PutCrc();
  plain.ZerosUpTo(sizeof out);
  BlockAlgo_ECBEnc(out.bytes, sizeof out, device.kpk, out.bytes);
}

ClearKey::ClearKey(const device_record& device, const protected_key& key)
    : ClearKey(&device, kKeyModeProtected, key.bytes) {}

ClearKey::ClearKey(const device_record* device, uint8_t key_mode, const uint8_t* key) {
  if (key_mode == kKeyModeRaw) {
    std::copy_n(key, kBlockSize, plain_.bytes);
    opened_ = true;
  } else if (key_mode == kKeyModeProtected) {
    BlockAlgo_ECBDec(key, sizeof plain_, device->kpk, plain_.bytes);
    opened_ = EndsWithCrc(plain_.bytes, kBlockSize + kCrcSize);
  }
}

bool SealKeyRecord(uint32_t slot, const uint8_t* key, CheckIv iv, centre_key_record& record) {
  uint8_t check_bytes[kCheckBytesSize];
  if (GetRand(sizeof check_bytes, check_bytes) != 0) return false;
  if (iv == CheckIv::kRandom && GetRand(kBlockSize, record.check_iv) != 0) return false;
  MakeCheckBlock(key, record.check_iv, check_bytes, record.check_block);
  ToKekForm(slot, key, record.key);
  return true;
}

void PadBlock(const uint8_t* rest, uint32_t size, Block& block) {
  std::fill_n(std::copy_n(rest, size, block), kBlockSize - size, kBlockSize - size);
}

int UnpaddedSize(const uint8_t* block) {
  const uint32_t padding = block[kBlockSize - 1];
  if (padding < 1 || padding > kBlockSize) return -1;
  const auto equal = std::count(block + kBlockSize - padding, block + kBlockSize, padding);
  return equal == padding ? static_cast<int>(kBlockSize - padding) : -1;
}

}  // namespace cipherkit

int CipProcV2_ASDK_PreDecPK(const device_record* device, const protected_key* key, uint8_t* out32) {
  const cipherkit::ClearKey clear(*device, *key);
  if (!clear) {
    cipherkit::LogError("Verify fail! \r\n");
    return 2;
  }
  std::copy_n(clear.bytes(), sizeof(protected_key), out32);
  return 0;
}

int CipProc_ASDK_PreDecPK(const device_record* device, const protected_key* key, uint8_t* out32) {
  return CipProcV2_ASDK_PreDecPK(device, key, out32);
}
