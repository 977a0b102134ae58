#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/primitives/sm4.h"
#include "primitives/bytes.h"
#include "primitives/sm4/block_cipher.h"

using namespace cipherkit;

void CipXOR(const uint8_t* a, const uint8_t* b, uint32_t len, uint8_t* out) { sm4::Xor(a, b, len, out); }

int BlockAlgo_ECBEnc(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* out) {
  return SM4_EncECB(key, kBlockSize, in, len, out);
}

int BlockAlgo_ECBDec(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* out) {
  return SM4_DecECB(key, kBlockSize, in, len, out);
}

int BlockAlgo_CBCEnc(const uint8_t* in, uint32_t len, uint8_t* iv, const uint8_t* key, uint8_t* out,
                     uint32_t update_iv) {
  return SM4_EncCBC(key, kBlockSize, in, len, out, iv, update_iv);
}

int BlockAlgo_CBCDec(const uint8_t* in, uint32_t len, uint8_t* iv, const uint8_t* key, uint8_t* out,
                     uint32_t update_iv) {
  return SM4_DecCBC(key, kBlockSize, in, len, out, iv, update_iv);
}

int BlockAlgo_MAC(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* mac16) {
  return SM4_MAC(in, len, key, mac16);
}

void AddCTRIV(uint8_t* counter, uint32_t n) {
  const uint64_t low = LoadBig<uint64_t>(counter + 8) + n;
  StoreBig<uint64_t>(LoadBig<uint64_t>(counter) + (low < n), counter);
  StoreBig(low, counter + 8);
}

int CipAlgo_ASDK_CTREncWithoutOffset(const uint8_t* in, uint32_t len, uint8_t* counter, const uint8_t* key,
                                     uint8_t* out) {
  if (len % kBlockSize != 0) return 1;
  sm4::BlockCipher(key).ApplyCounter(counter, 0, in, out, len);
  AddCTRIV(counter, len / kBlockSize);
  return 0;
}

int CipAlgo_ASDK_CTRDecWithoutOffset(const uint8_t* in, uint32_t len, uint8_t* counter, const uint8_t* key,
                                     uint8_t* out) {
  return CipAlgo_ASDK_CTREncWithoutOffset(in, len, counter, key, out);
}

int CipAlgo_ASDK_CTREncWithOffset(const uint8_t* in, uint32_t len, const uint8_t* counter, uint32_t offset,
                                  const uint8_t* key, uint8_t* out) {
  Block first;
  Set(first, counter);
  AddCTRIV(first, offset / kBlockSize);
  sm4::BlockCipher(key).ApplyCounter(first, offset % kBlockSize, in, out, len);
  return 0;
}

int CipAlgo_ASDK_CTRDecWithOffset(const uint8_t* in, uint32_t len, const uint8_t* counter, uint32_t offset,
                                  const uint8_t* key, uint8_t* out) {
  return CipAlgo_ASDK_CTREncWithOffset(in, len, counter, offset, key, out);
}

int CipAlgo_ASDK_MAC(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* mac16) {
  if (len == 0) return 200;
  const uint32_t rest = len % kBlockSize;
  if (len < kBlockSize || rest == 0) return SM4_MAC(in, len, key, mac16);
  // One encryption more than a plain CBC-MAC: emergency keys and HKs are derived this way.
  Secret<2 * kBlockSize> last;
  SM4_MAC(in, len - rest, key, last.bytes);
  std::copy_n(in + len - rest, rest, last.bytes + kBlockSize);
  return SM4_MAC(last.bytes, sizeof last, key, mac16);
}
