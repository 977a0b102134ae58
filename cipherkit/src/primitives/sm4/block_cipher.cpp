// The modes whose blocks are independent, and so can go through the kernels many at once.
#include "primitives/sm4/block_cipher.h"

#include <endian.h>

#include "primitives/bytes.h"
#include "primitives/sm4/kernels.h"

namespace cipherkit::sm4 {
namespace {

/// Small enough to stay in the first-level cache between its two passes.
constexpr size_t kChunkSize = 4 * kBatchBlocks * kBlockSize;

// Both operands are loaded before the store, so `out` may be either of them, and memcpy lets the
// pointers have any alignment.
void XorBlock(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  using Lanes = uint64_t __attribute__((vector_size(kBlockSize)));
  Lanes x, y;
  std::memcpy(&x, a, kBlockSize);
  std::memcpy(&y, b, kBlockSize);
  x ^= y;
  std::memcpy(out, &x, kBlockSize);
}

/// How many blocks to put through apart so that the kernels' stores start on a cache line. Stores that
/// straddle two lines cost a large call more than the few blocks do.
size_t BlocksBeforeCacheLine(const uint8_t* out, size_t blocks) {
  constexpr size_t kCacheLine = 64;
  constexpr size_t kWorthAligning = 1024;
  const size_t misalignment = reinterpret_cast<uintptr_t>(out) % kCacheLine;
  // Whole blocks move the address by 16 bytes at a time, so an offset that is no multiple of 16
  // can never reach a line's start.
  if (blocks < kWorthAligning || misalignment % kBlockSize != 0) return 0;
  // At offset 48 this gives (64 - 48) / 16 = 1 block; the outer remainder turns the 64 of an
  // aligned address into 0.
  return (kCacheLine - misalignment) % kCacheLine / kBlockSize;
}

}  // namespace

void Xor(const uint8_t* a, const uint8_t* b, size_t size, uint8_t* out) {
  size_t at = 0;
  // Whole blocks first, then single bytes: 20 bytes are one block and 4 bytes.
  for (; at + kBlockSize <= size; at += kBlockSize) XorBlock(a + at, b + at, out + at);
  for (; at < size; ++at) out[at] = a[at] ^ b[at];
}

BlockCipher::~BlockCipher() {
  // A plain memset of an object about to die could be optimized away.
  explicit_bzero(encrypt_keys_, sizeof encrypt_keys_);
  explicit_bzero(decrypt_keys_, sizeof decrypt_keys_);
}

void BlockCipher::Encrypt(const uint8_t* in, uint8_t* out, size_t blocks) const {
  CryptBlocks(encrypt_keys_, in, out, blocks);
}

void BlockCipher::Decrypt(const uint8_t* in, uint8_t* out, size_t blocks) const {
  // SM4 decrypts with the steps of encryption and the round keys in reverse order, so only the key
  // array differs.
  CryptBlocks(decrypt_keys_, in, out, blocks);
}

void BlockCipher::DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const {
  const Kernel& kernel = FastestKernel();
  ModeFunction* const decrypt = kernel.decrypt_cbc;
  // A kernel may have no CBC of its own, as the sm4e one; the chunks then do all the work.
  if (decrypt == nullptr) return DecryptCbcInChunks(chain, in, out, blocks);
  const size_t head = BlocksBeforeCacheLine(out, blocks);
  DecryptCbcInChunks(chain, in, out, head);
  // The kernel takes only multiples of its width. For 1030 blocks, a head of 1 and a width of 16,
  // it gets 1029 - 5 = 1024 and the last call the other 5. `chain` links the three parts, so they
  // must run in this order.
  const size_t whole = (blocks - head) - (blocks - head) % kernel.blocks_at_once;
  if (whole > 0) decrypt(decrypt_keys_, chain, in + head * kBlockSize, out + head * kBlockSize, whole);
  const size_t done = head + whole;
  DecryptCbcInChunks(chain, in + done * kBlockSize, out + done * kBlockSize, blocks - done);
}

void BlockCipher::DecryptCbcInChunks(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const {
  // Decrypting to a separate buffer keeps the ciphertext intact for the XORs below when `in` is
  // `out`.
  Secret<kChunkSize> decrypted;
  for (size_t left = blocks * kBlockSize; left > 0;) {
    const size_t size = std::min(left, kChunkSize);
    Decrypt(in, decrypted.bytes, size / kBlockSize);
    XorBlock(decrypted.bytes, chain, decrypted.bytes);
    // Saved for the next chunk before the output can overwrite it, but after the old value has
    // gone into the first block.
    std::memcpy(chain, in + size - kBlockSize, kBlockSize);
    // Backwards, so that in place no ciphertext block is overwritten before it has been used.
    for (size_t at = size - kBlockSize; at > 0; at -= kBlockSize) {
      XorBlock(decrypted.bytes + at, in + at - kBlockSize, out + at);
    }
    // Block 0 is stored last, since in place it overwrites the ciphertext that block 1 needs.
    std::memcpy(out, decrypted.bytes, kBlockSize);
    in += size;
    out += size;
    left -= size;
  }
}

void BlockCipher::ApplyCounter(const uint8_t* counter, size_t skip, const uint8_t* in, uint8_t* out,
                               size_t size) const {
  Block next;
  Set(next, counter);
  if (skip > 0) {
    // Finishes the block begun earlier, so that the rest starts on a block boundary. With a skip
    // of 5 and 40 bytes, 11 are done here and 29 start at the next counter.
    const size_t used = std::min(size, kBlockSize - skip);
    ApplyKeyStream(next, skip, in, out, used);
    in += used;
    out += used;
    size -= used;
  }
  const Kernel& kernel = FastestKernel();
  if (ModeFunction* const apply = kernel.apply_counter) {
    const size_t head = BlocksBeforeCacheLine(out, size / kBlockSize);
    ApplyKeyStream(next, 0, in, out, head * kBlockSize);
    in += head * kBlockSize;
    out += head * kBlockSize;
    size -= head * kBlockSize;
    // The remainder binds tighter than the minus: this is the block count less what does not fill
    // a kernel run.
    const size_t whole = size / kBlockSize - size / kBlockSize % kernel.blocks_at_once;
    if (whole > 0) apply(encrypt_keys_, next, in, out, whole);
    in += whole * kBlockSize;
    out += whole * kBlockSize;
    size -= whole * kBlockSize;
  }
  // Takes what is left, a partial last block included, or everything after the skip if the kernel
  // has no counter mode. It continues from `next`, which the earlier steps must have moved on.
  ApplyKeyStream(next, 0, in, out, size);
}

void BlockCipher::ApplyKeyStream(uint8_t* counter, size_t skip, const uint8_t* in, uint8_t* out,
                                 size_t size) const {
  uint64_t high = LoadBig<uint64_t>(counter);
  uint64_t low = LoadBig<uint64_t>(counter + 8);
  Secret<kChunkSize> stream;
  while (size > 0) {
    const size_t used = std::min(size, kChunkSize - skip);
    // Skipped bytes need key stream too: a skip of 5 and 20 bytes make 25, so 2 blocks.
    const size_t blocks = RoundUp(skip + used, kBlockSize) / kBlockSize;
    for (size_t i = 0; i < blocks; ++i) {
      const uint64_t block[2] = {htobe64(high), htobe64(low)};
      std::memcpy(stream.bytes + i * kBlockSize, block, kBlockSize);
      // The counter is one 128-bit big-endian number; when the low half wraps to 0, the carry goes
      // into the high half.
      high += ++low == 0;
    }
    Encrypt(stream.bytes, stream.bytes, blocks);
    Xor(in, stream.bytes + skip, used, out);
    in += used;
    out += used;
    size -= used;
    // Only the first chunk begins inside a block; if another follows, this one was used to its
    // end.
    skip = 0;
  }
  StoreBig(high, counter);
  StoreBig(low, counter + 8);
}

}  // namespace cipherkit::sm4
