// SM4 on vectors that each hold the same word of several blocks. A kernel defines SM4_TARGET, the
// instruction sets it may use, before it includes this file, and supplies the S-box. On x86-64 it may
// define SM4_VECTOR_BITS as 512 for registers of sixteen blocks' words.
#pragma once

#if defined(__x86_64__)
// GCC 12 takes the operand that some AVX-512 intrinsics leave undefined on purpose for a fault.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <arm_neon.h>
#endif

#include <cstring>

#include "primitives/bytes.h"
#include "primitives/sm4/kernels.h"
#include "primitives/sm4/sbox.h"

#define SM4_INLINE [[gnu::target(SM4_TARGET), gnu::always_inline]] inline

namespace cipherkit::sm4 {
// Each kernel needs its own copy, compiled for its own instruction sets.
namespace {

using ByteTable = std::array<uint8_t, 16>;

#if defined(__x86_64__) && SM4_VECTOR_BITS == 512

using Words = uint32_t __attribute__((vector_size(64)));

SM4_INLINE Words Broadcast(const ByteTable& table) {
  return Words(_mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data()))));
}
SM4_INLINE Words Lookup(Words table, Words indexes) {
  return Words(_mm512_shuffle_epi8(__m512i(table), __m512i(indexes)));
}
SM4_INLINE Words ZipLow(Words a, Words b) { return Words(_mm512_unpacklo_epi32(__m512i(a), __m512i(b))); }
SM4_INLINE Words ZipHigh(Words a, Words b) { return Words(_mm512_unpackhi_epi32(__m512i(a), __m512i(b))); }

#elif defined(__x86_64__)

using Words = uint32_t __attribute__((vector_size(32)));

SM4_INLINE Words Broadcast(const ByteTable& table) {
  return Words(_mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data()))));
}
SM4_INLINE Words Lookup(Words table, Words indexes) {
  return Words(_mm256_shuffle_epi8(__m256i(table), __m256i(indexes)));
}
SM4_INLINE Words ZipLow(Words a, Words b) { return Words(_mm256_unpacklo_epi32(__m256i(a), __m256i(b))); }
SM4_INLINE Words ZipHigh(Words a, Words b) { return Words(_mm256_unpackhi_epi32(__m256i(a), __m256i(b))); }

#else

using Words = uint32x4_t;

SM4_INLINE Words Broadcast(const ByteTable& table) { return Words(vld1q_u8(table.data())); }
SM4_INLINE Words Lookup(Words table, Words indexes) {
  return Words(vqtbl1q_u8(uint8x16_t(table), uint8x16_t(indexes)));
}
SM4_INLINE Words ZipLow(Words a, Words b) { return vzip1q_u32(a, b); }
SM4_INLINE Words ZipHigh(Words a, Words b) { return vzip2q_u32(a, b); }

#endif

constexpr ByteTable kSwapBytes = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
constexpr ByteTable kRotate8 = {3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14};
constexpr ByteTable kRotate16 = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
constexpr ByteTable kRotate24 = {1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12};

SM4_INLINE Words Permute(Words x, const ByteTable& order) { return Lookup(x, Broadcast(order)); }

#if SM4_VECTOR_BITS == 512

constexpr int kXorOfThree = 0x96;

/// Overwrites its first operand, so that operand should be one that dies here.
SM4_INLINE Words XorOfThree(Words a, Words b, Words c) {
  return Words(_mm512_ternarylogic_epi32(__m512i(a), __m512i(b), __m512i(c), kXorOfThree));
}

template <int kBits>
SM4_INLINE Words RotateLeft(Words x) {
  return Words(_mm512_rol_epi32(__m512i(x), kBits));
}

/// The table in a register that the optimiser cannot see into. It would turn a shuffle that rotates by
/// whole bytes into a bit rotation, and on 512-bit registers bit rotations share their one port with GFNI,
/// while shuffles have the other to themselves.
SM4_INLINE Words HiddenTable(const ByteTable& order) {
  Words table = Broadcast(order);
  asm("" : "+v"(table));
  return table;
}

/// `word` ^ L(x), whose rotations by 2, 10 and 18 are one rotation by 2 of x ^ (x <<< 8) ^ (x <<< 16).
SM4_INLINE Words MixIn(Words word, Words x) {
  const Words inner = XorOfThree(Lookup(x, HiddenTable(kRotate8)), Lookup(x, HiddenTable(kRotate16)), x);
  // The rotation ends the longest chain of steps, so it goes in last.
  return XorOfThree(word, x, Lookup(x, HiddenTable(kRotate24))) ^ RotateLeft<2>(inner);
}

#else

SM4_INLINE Words XorOfThree(Words a, Words b, Words c) { return a ^ b ^ c; }

SM4_INLINE Words Diffuse(Words x) {
  const Words inner = x ^ Permute(x, kRotate8) ^ Permute(x, kRotate16);
  return x ^ Permute(x, kRotate24) ^ (inner << 2) ^ (inner >> 30);
}

SM4_INLINE Words MixIn(Words word, Words x) { return word ^ Diffuse(x); }

#endif

SM4_INLINE void Transpose(Words& a, Words& b, Words& c, Words& d) {
  const Words ac_low = ZipLow(a, c), ac_high = ZipHigh(a, c);
  const Words bd_low = ZipLow(b, d), bd_high = ZipHigh(b, d);
  a = ZipLow(ac_low, bd_low);
  b = ZipHigh(ac_low, bd_low);
  c = ZipLow(ac_high, bd_high);
  d = ZipHigh(ac_high, bd_high);
}

// A round is one long chain of dependent steps; independent groups keep the processor busy.
constexpr int kGroups = 4;
constexpr size_t kBlocksPerWords = sizeof(Words) / 16;
constexpr size_t kBlocksAtOnce = kGroups * 4 * kBlocksPerWords;
static_assert(kBatchBlocks % kBlocksAtOnce == 0);

/// Each group holds words 0 to 3 of its blocks. Word k of 128-bit lane L comes from block
/// kBlocksPerWords * k + L of the group.
using Groups = Words[kGroups][4];

SM4_INLINE Words LoadWords(const uint8_t* bytes) {
  Words x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

SM4_INLINE void StoreWords(Words x, uint8_t* bytes) { std::memcpy(bytes, &x, sizeof x); }

/// Asks for the lines of the batch that starts a few batches after `in` and `out`. Left to itself, an
/// x86-64 processor runs a call much larger than its second-level cache a quarter slower than one that
/// fits; this recovers most of that. Elsewhere it has not been measured, so it does nothing.
SM4_INLINE void PrefetchAhead([[maybe_unused]] const uint8_t* in, [[maybe_unused]] const uint8_t* out) {
#if defined(__x86_64__)
  constexpr size_t kLine = 64, kBatchSize = 16 * kBlocksAtOnce, kAhead = 4 * kBatchSize;
#pragma GCC unroll 16
  for (size_t at = kAhead; at < kAhead + kBatchSize; at += kLine) {
    __builtin_prefetch(in + at);
    __builtin_prefetch(out + at, 1);
  }
#endif
}

SM4_INLINE void LoadBlocks(const uint8_t* in, Groups& groups) {
#pragma GCC unroll 4
  for (auto& x : groups) {
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i, in += sizeof(Words)) x[i] = Permute(LoadWords(in), kSwapBytes);
    Transpose(x[0], x[1], x[2], x[3]);
  }
}

template <Words (*kSubstitute)(Words)>
SM4_INLINE void Rounds(const uint32_t* round_keys, Groups& groups) {
  for (int round = 0; round < 32; round += 4) {
#pragma GCC unroll 2
    for (int i = 0; i < 4; i += 2) {
      // Rounds i and i + 1 both take in words i + 2 and i + 3.
      Words shared[kGroups];
#pragma GCC unroll 4
      for (int group = 0; group < kGroups; ++group) {
        shared[group] = groups[group][(i + 2) % 4] ^ groups[group][(i + 3) % 4];
      }
#pragma GCC unroll 4
      for (int group = 0; group < kGroups; ++group) {
        Words(&x)[4] = groups[group];
        const Words input = XorOfThree(Words{} + round_keys[round + i], shared[group], x[i + 1]);
        x[i] = MixIn(x[i], kSubstitute(input));
      }
#pragma GCC unroll 4
      for (int group = 0; group < kGroups; ++group) {
        Words(&x)[4] = groups[group];
        const Words input = XorOfThree(shared[group], x[i], Words{} + round_keys[round + i + 1]);
        x[i + 1] = MixIn(x[i + 1], kSubstitute(input));
      }
    }
  }
  // Back to whole blocks, in the reversed word order that ends SM4.
#pragma GCC unroll 4
  for (auto& x : groups) Transpose(x[3], x[2], x[1], x[0]);
}

/// Register `i` of a group's output, as bytes: it holds the group's blocks from kBlocksPerWords * i on.
SM4_INLINE Words Output(const Words (&x)[4], int i) { return Permute(x[3 - i], kSwapBytes); }

template <Words (*kSubstitute)(Words)>
SM4_INLINE void CryptSliced(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  for (; blocks > 0; blocks -= kBlocksAtOnce, in += 16 * kBlocksAtOnce) {
    PrefetchAhead(in, out);
    Groups groups;
    LoadBlocks(in, groups);
    Rounds<kSubstitute>(round_keys, groups);
#pragma GCC unroll 4
    for (auto& x : groups) {
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i, out += sizeof(Words)) StoreWords(Output(x, i), out);
    }
  }
}

/// The counter's low word for each place of the last register, relative to the group's first block.
constexpr auto kCounterSteps = [] {
  std::array<uint32_t, sizeof(Words) / 4> steps{};
  for (uint32_t place = 0; place < steps.size(); ++place)
    steps[place] = kBlocksPerWords * (place % 4) + place / 4;
  return steps;
}();

/// The counter blocks, made in place where the low 32 bits do not wrap within the batch.
SM4_INLINE void LoadCounters(uint64_t high, uint64_t low, Groups& groups) {
  const uint32_t first = static_cast<uint32_t>(low);
  if (first > UINT32_MAX - (kBlocksAtOnce - 1)) {
    uint8_t counters[16 * kBlocksAtOnce];
    for (size_t i = 0; i < kBlocksAtOnce; ++i) {
      StoreBig(high, counters + 16 * i);
      StoreBig(low, counters + 16 * i + 8);
      high += ++low == 0;
    }
    return LoadBlocks(counters, groups);
  }
  Words steps;
  std::memcpy(&steps, kCounterSteps.data(), sizeof steps);
#pragma GCC unroll 4
  for (int group = 0; group < kGroups; ++group) {
    Words(&x)[4] = groups[group];
    x[0] = Words{} + static_cast<uint32_t>(high >> 32);
    x[1] = Words{} + static_cast<uint32_t>(high);
    x[2] = Words{} + static_cast<uint32_t>(low >> 32);
    x[3] = steps + (first + static_cast<uint32_t>(group * 4 * kBlocksPerWords));
  }
}

/// `counter` is big-endian and moves on by `blocks`.
template <Words (*kSubstitute)(Words)>
SM4_INLINE void CounterSliced(const uint32_t* round_keys, uint8_t* counter, const uint8_t* in, uint8_t* out,
                              size_t blocks) {
  uint64_t high = LoadBig<uint64_t>(counter), low = LoadBig<uint64_t>(counter + 8);
  for (; blocks > 0; blocks -= kBlocksAtOnce) {
    PrefetchAhead(in, out);
    Groups groups;
    LoadCounters(high, low, groups);
    Rounds<kSubstitute>(round_keys, groups);
#pragma GCC unroll 4
    for (auto& x : groups) {
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i, in += sizeof(Words), out += sizeof(Words)) {
        StoreWords(Output(x, i) ^ LoadWords(in), out);
      }
    }
    low += kBlocksAtOnce;
    high += low < kBlocksAtOnce;
  }
  StoreBig(high, counter);
  StoreBig(low, counter + 8);
}

/// `chain` holds the ciphertext block before `in`, and at the end the last one.
template <Words (*kSubstitute)(Words)>
SM4_INLINE void DecryptCbcSliced(const uint32_t* round_keys, uint8_t* chain, const uint8_t* in, uint8_t* out,
                                 size_t blocks) {
  for (; blocks > 0; blocks -= kBlocksAtOnce, in += 16 * kBlocksAtOnce, out += 16 * kBlocksAtOnce) {
    uint8_t first_previous[sizeof(Words)];
    std::memcpy(first_previous, chain, 16);
    std::memcpy(first_previous + 16, in, sizeof(Words) - 16);
    std::memcpy(chain, in + 16 * (kBlocksAtOnce - 1), 16);
    PrefetchAhead(in, out);
    Groups groups;
    LoadBlocks(in, groups);
    Rounds<kSubstitute>(round_keys, groups);
    // Backwards, so that in place no ciphertext block is overwritten before the next block has used it.
#pragma GCC unroll 4
    for (int group = kGroups - 1; group >= 0; --group) {
#pragma GCC unroll 4
      for (int i = 3; i >= 0; --i) {
        const size_t at = 16 * kBlocksPerWords * (4 * group + i);
        const Words previous = at == 0 ? LoadWords(first_previous) : LoadWords(in + at - 16);
        StoreWords(Output(groups[group], i) ^ previous, out + at);
      }
    }
  }
}

/// A kernel's entry points, for the S-box that it supplies.
template <Words (*kSubstitute)(Words)>
struct SlicedKernel {
  [[gnu::target(SM4_TARGET)]] static void Crypt(const uint32_t* round_keys, const uint8_t* in, uint8_t* out,
                                                size_t blocks) {
    CryptSliced<kSubstitute>(round_keys, in, out, blocks);
  }
  [[gnu::target(SM4_TARGET)]] static void ApplyCounter(const uint32_t* round_keys, uint8_t* counter,
                                                       const uint8_t* in, uint8_t* out, size_t blocks) {
    CounterSliced<kSubstitute>(round_keys, counter, in, out, blocks);
  }
  [[gnu::target(SM4_TARGET)]] static void DecryptCbc(const uint32_t* round_keys, uint8_t* chain,
                                                     const uint8_t* in, uint8_t* out, size_t blocks) {
    DecryptCbcSliced<kSubstitute>(round_keys, chain, in, out, blocks);
  }
};

}  // namespace
}  // namespace cipherkit::sm4
