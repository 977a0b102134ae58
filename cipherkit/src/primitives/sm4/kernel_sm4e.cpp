/*
 * Encrypts or decrypts blocks with the SM4 instructions of AArch64, eight states side by side, the
 * direction depending only on the round keys given.
 */
#if defined(__aarch64__)

#include <arm_neon.h>
#include <sys/auxv.h>

#include "primitives/sm4/kernels.h"

namespace cipherkit::sm4 {
namespace {

constexpr size_t kBlocksAtOnce = 8;
static_assert(kBatchBlocks % kBlocksAtOnce == 0);

// `blocks` must be a multiple of 8: the unsigned count would otherwise step past 0 and the loop
// run on.
[[gnu::target("arch=armv8.2-a+sm4")]] void Crypt(const uint32_t* round_keys, const uint8_t* in, uint8_t* out,
                                                 size_t blocks) {
  for (; blocks > 0; blocks -= kBlocksAtOnce) {
    uint32x4_t states[kBlocksAtOnce];
#pragma GCC unroll 8
    for (uint32x4_t& state : states) {
      // SM4 reads its words big-endian, so the bytes of each are swapped.
      state = vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(in)));
      in += 16;
    }
    for (int round = 0; round < 32; round += 4) {
      const uint32x4_t keys = vld1q_u32(round_keys + round);
#pragma GCC unroll 8
      // One instruction does four rounds, so eight passes make the 32.
      for (uint32x4_t& state : states) state = vsm4eq_u32(state, keys);
    }
#pragma GCC unroll 8
    for (const uint32x4_t& state : states) {
      // Reversed words, each big-endian: all 16 bytes in reverse.
      const uint8x16_t halves_reversed = vrev64q_u8(vreinterpretq_u8_u32(state));
      vst1q_u8(out, vextq_u8(halves_reversed, halves_reversed, 8));
      out += 16;
    }
  }
}

bool HasSm4Instructions() { return getauxval(AT_HWCAP) & HWCAP_SM4; }

}  // namespace

// Without modes of its own, it leaves CBC and counter chaining to BlockCipher.
extern const Kernel kSm4InstructionsKernel{"sm4e", HasSm4Instructions, kBlocksAtOnce, Crypt, nullptr,
                                           nullptr};

}  // namespace cipherkit::sm4

#endif
