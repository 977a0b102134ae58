/*
 * Buffers a message into 64-byte blocks, pads it, and builds the one-call hash and the HMAC on
 * top. SM3_HASH works in a fresh context on each call, so between pieces only the chaining value
 * in the caller's `out` survives; that is why such pieces must be whole blocks. SM3_MAC carries
 * its inner hash the same way and needs the key again at the finish, for the outer hash.
 */
#include "sm3/sm3.h"

#include <algorithm>
#include <cstring>

#include "round.h"

namespace {

using sm3::kBlockSize;
using sm3::kDigestSize;

constexpr uint32_t kInitialValue[8] = {0x7380166F, 0x4914B2B9, 0x172442D7, 0xDA8A0600,
                                       0xA96F30BC, 0x163138AA, 0xE38DEE4D, 0xB0FB0E4E};

void StoreChainingValue(const sm3_context& context, uint8_t* out) {
  for (int i = 0; i < 8; ++i) sm3::StoreWord(context.chaining_value[i], out + 4 * i);
}

bool ArgumentsAreValid(uint32_t len, uint32_t out_len, uint32_t mode) {
  if (out_len < 1 || out_len > kDigestSize || mode > kSm3Finish) return false;
  return mode == kSm3OneShot || mode == kSm3Finish || len % kBlockSize == 0;
}

/// The chaining value after the HMAC key block, each byte combined with `pad`.
void HashKeyBlock(const uint8_t* key, uint32_t key_len, uint8_t pad, uint8_t* chaining_value) {
  uint8_t block[kBlockSize] = {};
  if (key_len > kBlockSize) {
    SM3_HASH(key, key_len, key_len, block, kDigestSize, kSm3OneShot);
  } else {
    std::copy_n(key, key_len, block);
  }
  for (uint8_t& byte : block) byte ^= pad;
  // The start mode adds no padding, so the total given here is not used.
  SM3_HASH(block, kBlockSize, 0, chaining_value, kDigestSize, kSm3Start);
  explicit_bzero(block, sizeof block);
}

}  // namespace

void SM3_Init(sm3_context* context) {
  std::copy_n(kInitialValue, 8, context->chaining_value);
  context->buffered = 0;
}

// With 10 bytes buffered and 130 new ones, 54 complete the block, 64 are folded straight from the
// input and 12 stay for the next call.
int SM3_Update(sm3_context* context, const uint8_t* data, uint32_t len) {
  if (context->buffered > 0) {
    const uint32_t taken = std::min(len, kBlockSize - context->buffered);
    std::copy_n(data, taken, context->block + context->buffered);
    context->buffered += taken;
    if (context->buffered < kBlockSize) return 0;
    sm3::CompressBlocks(context->chaining_value, context->block, 1);
    data += taken;
    len -= taken;
  }
  sm3::CompressBlocks(context->chaining_value, data, len / kBlockSize);
  context->buffered = len % kBlockSize;
  std::copy_n(data + (len - context->buffered), context->buffered, context->block);
  return 0;
}

int SM3_Final(uint8_t* out, uint32_t out_len, sm3_context* context, uint32_t total_len) {
  uint8_t padding[2 * kBlockSize] = {0x80};
  // Places the length so that it ends a block: 3 buffered bytes give 53, and 3 + 53 + 8 = 64; 60
  // buffered bytes leave no room, so it goes at 60 and the padding ends at 128.
  const uint32_t length_at = (context->buffered < 56 ? 56 : 120) - context->buffered;
  // The bit count is 64 bits wide; this word takes the three bits that the shift by 3 below pushes
  // out.
  sm3::StoreWord(total_len >> 29, padding + length_at);
  sm3::StoreWord(total_len << 3, padding + length_at + 4);
  SM3_Update(context, padding, length_at + 8);

  uint8_t digest[kDigestSize];
  StoreChainingValue(*context, digest);
  std::copy_n(digest, std::min(out_len, kDigestSize), out);
  return 0;
}

int SM3_HASH(const uint8_t* data, uint32_t len, uint32_t total_len, uint8_t* out, uint32_t out_len,
             uint32_t mode) {
  if (!ArgumentsAreValid(len, out_len, mode)) return -1;
  sm3_context context;
  SM3_Init(&context);
  if (mode == kSm3Middle || mode == kSm3Finish) {
    // Reads 32 bytes of `out` as input, even when the finish is to write fewer.
    for (int i = 0; i < 8; ++i) context.chaining_value[i] = sm3::LoadWord(out + 4 * i);
  }
  SM3_Update(&context, data, mode == kSm3OneShot ? total_len : len);
  if (mode == kSm3OneShot || mode == kSm3Finish) return SM3_Final(out, out_len, &context, total_len);
  StoreChainingValue(context, out);
  return 0;
}

int SM3_MAC(const uint8_t* key, uint32_t key_len, const uint8_t* data, uint32_t len, uint32_t total_len,
            uint8_t* out, uint32_t out_len, uint32_t mode) {
  if (!ArgumentsAreValid(len, out_len, mode)) return -1;
  uint8_t inner[kDigestSize];
  if (mode == kSm3OneShot || mode == kSm3Start) {
    HashKeyBlock(key, key_len, 0x36, inner);
  } else {
    std::copy_n(out, kDigestSize, inner);
  }
  if (mode == kSm3Start || mode == kSm3Middle) {
    // A first piece also goes in as a middle one, since the key block has already been hashed
    // ahead of it.
    SM3_HASH(data, len, 0, inner, kDigestSize, kSm3Middle);
    std::copy_n(inner, kDigestSize, out);
    return 0;
  }
  // The inner message begins with the key block, so 150 bytes of data are padded as 214.
  SM3_HASH(data, mode == kSm3OneShot ? total_len : len, total_len + kBlockSize, inner, kDigestSize,
           kSm3Finish);
  uint8_t outer[kDigestSize];
  HashKeyBlock(key, key_len, 0x5C, outer);
  SM3_HASH(inner, kDigestSize, kBlockSize + kDigestSize, outer, kDigestSize, kSm3Finish);
  // In one shot this is the first write to `out`, after the last read of the key and the data.
  std::copy_n(outer, out_len, out);
  return 0;
}
