/*
 * Builds the SM4 modes on BlockCipher, with status codes of 0 for success and negative values for
 * a wrong key or data length. Each call expands the raw key again and keeps nothing, so a CBC
 * message continues across calls only through the IV handed back. ECB and CBC refuse partial
 * blocks, while OFB, MCB and the MAC each treat a short tail in their own way.
 */
#include "cipherkit/primitives/sm4.h"
#include "primitives/bytes.h"
#include "primitives/sm4/block_cipher.h"

using namespace cipherkit;
using sm4::BlockCipher;

namespace {

constexpr uint32_t kKeySize = 16;

// A length of 0 passes, and the call then succeeds without processing a block.
bool TakesBlocks(uint32_t key_len, uint32_t len) { return key_len == kKeySize && len % kBlockSize == 0; }

int RunCbc(decltype(&BlockCipher::EncryptCbc) direction, const uint8_t* key, uint32_t key_len,
           const uint8_t* in, uint32_t len, uint8_t* out, uint8_t* iv, uint32_t update_iv) {
  if (!TakesBlocks(key_len, len)) return -1;
  Block chain;
  Set(chain, iv);
  (BlockCipher(key).*direction)(chain, in, out, len / kBlockSize);
  // The chain runs in a copy, so the caller's IV changes only when the flag is exactly 1, not for
  // other non-zero values.
  if (update_iv == 1) Give(chain, iv);
  return 0;
}

}  // namespace

int SM4_EncECB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out) {
  if (!TakesBlocks(key_len, len)) return -1;
  BlockCipher(key).Encrypt(in, out, len / kBlockSize);
  return 0;
}

int SM4_DecECB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out) {
  if (!TakesBlocks(key_len, len)) return -1;
  BlockCipher(key).Decrypt(in, out, len / kBlockSize);
  return 0;
}

int SM4_EncCBC(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out,
               uint8_t* iv, uint32_t update_iv) {
  return RunCbc(&BlockCipher::EncryptCbc, key, key_len, in, len, out, iv, update_iv);
}

int SM4_DecCBC(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out,
               uint8_t* iv, uint32_t update_iv) {
  return RunCbc(&BlockCipher::DecryptCbc, key, key_len, in, len, out, iv, update_iv);
}

int SM4_EncOFB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t bits, uint8_t* out,
               const uint8_t* iv) {
  if (key_len != kKeySize) return -1;
  const BlockCipher cipher(key);
  // The length is in bits and is rounded up to bytes: 9 bits process 2 whole bytes.
  const uint32_t size = RoundUp(bits, 8) / 8;
  Secret<kBlockSize> stream;
  Set(stream.bytes, iv);
  for (uint32_t at = 0; at < size; at += kBlockSize) {
    // The keystream feeds only on itself, never on the data, which is why decryption can be the
    // same call.
    cipher.Encrypt(stream.bytes, stream.bytes);
    sm4::Xor(in + at, stream.bytes, std::min(kBlockSize, size - at), out + at);
  }
  return 0;
}

int SM4_DecOFB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t bits, uint8_t* out,
               const uint8_t* iv) {
  return SM4_EncOFB(key, key_len, in, bits, out, iv);
}

int SM4_EncMCB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out) {
  if (len < kBlockSize) return -1;
  if (key_len != kKeySize) return -2;
  const BlockCipher cipher(key);
  const uint32_t rest = len % kBlockSize;
  cipher.Encrypt(in, out, len / kBlockSize);
  if (rest == 0) return 0;
  // For 20 bytes, bytes 0 to 15 are already encrypted; the last 4 are copied behind them, and
  // bytes 4 to 19 are encrypted as one block. The output stays as long as the input, and 12 bytes
  // are encrypted twice.
  std::memmove(out + len - rest, in + len - rest, rest);
  cipher.Encrypt(out + len - kBlockSize, out + len - kBlockSize);
  return 0;
}

int SM4_DecMCB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out) {
  const uint32_t rest = len % kBlockSize;
  if (len < kBlockSize) return -1;
  if (key_len != kKeySize) return rest == 0 ? -2 : -3;
  const BlockCipher cipher(key);
  std::memmove(out, in, len);
  // The overlapping last block was encrypted last, so it must be undone first; that restores the
  // ciphertext which the whole blocks need.
  if (rest != 0) cipher.Decrypt(out + len - kBlockSize, out + len - kBlockSize);
  cipher.Decrypt(out, out, len / kBlockSize);
  return 0;
}

int SM4_MAC(const uint8_t* data, uint32_t len, const uint8_t* key, uint8_t* mac16) {
  const BlockCipher cipher(key);
  const uint32_t rest = len % kBlockSize;
  Secret<kBlockSize> state;
  // Without an output buffer, only the chain value is kept.
  cipher.EncryptCbc(state.bytes, data, nullptr, len / kBlockSize);
  if (rest != 0) {
    // Only the first `rest` bytes of the state change, as if the tail were padded with zeros.
    sm4::Xor(state.bytes, data + len - rest, rest, state.bytes);
    cipher.Encrypt(state.bytes, state.bytes);
  }
  Give(state.bytes, mac16);
  return 0;
}

void SM4_memcpy(uint8_t* destination, const uint8_t* source, uint32_t count) {
  std::copy_n(source, count, destination);
}

void SM4_memsetZero(uint8_t* destination, uint32_t count) { std::fill_n(destination, count, 0); }
