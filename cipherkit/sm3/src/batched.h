// SM3 eight blocks at a time on x86-64. The message schedules do not depend on the chaining value, so
// the eight blocks' schedules are expanded side by side, one block to a vector lane; the rounds then
// run block after block, in scalar registers, reading their words from that table. A kernel defines
// SM3_TARGET, the instruction sets it may use, before it includes this file, and SM3_ROTATE_LANES as 1
// where the vector unit has a rotation of its own. The rounds of a batch expand the next one themselves.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "kernels.h"
#include "round.h"

#define SM3_INLINE [[gnu::target(SM3_TARGET), gnu::always_inline]] inline

/// The rounds of `count` blocks whose schedules are columns of `words`, one after another; needs BMI1 and
/// BMI2.
extern "C" void sm3_rounds_bmi2(uint32_t state[8], const uint32_t* words, size_t count);
/// The rounds of a whole batch, expanding rows 16 on of `next` among them; needs AVX-512VL as well.
extern "C" void sm3_rounds_expand_avx512(uint32_t state[8], const uint32_t* words, size_t count,
                                         uint32_t* next);
/// The same with AVX2 alone.
extern "C" void sm3_rounds_expand_avx2(uint32_t state[8], const uint32_t* words, size_t count,
                                       uint32_t* next);

namespace sm3 {
// Each kernel needs its own copy, compiled for its own instruction sets.
namespace {

constexpr uint32_t kLanes = 8;

/// Row j holds word j of the eight blocks, W[0..71] and then W'[0..67]; the rounds of block b read
/// column b. The rounds' own expansion makes seven rows for each block, 56 in all from row 16, so four
/// more of each than the 68 words of W and the 64 of W' that the hash defines.
constexpr uint32_t kPrimeRows = 72;
struct alignas(32) Schedule {
  uint32_t words[(72 + 68) * kLanes];
};

template <int kBits>
SM3_INLINE __m256i RotateLanes(__m256i x) {
#if SM3_ROTATE_LANES
  return _mm256_rol_epi32(x, kBits);
#else
  return _mm256_or_si256(_mm256_slli_epi32(x, kBits), _mm256_srli_epi32(x, 32 - kBits));
#endif
}

SM3_INLINE __m256i Xor3(__m256i x, __m256i y, __m256i z) {
#if SM3_ROTATE_LANES
  return _mm256_ternarylogic_epi32(x, y, z, 0x96);
#else
  return _mm256_xor_si256(x, _mm256_xor_si256(y, z));
#endif
}

/// P1(x) = x ^ (x <<< 15) ^ (x <<< 23); without a vector rotation, x ^ ((x ^ (x <<< 8)) <<< 15), where a
/// byte shuffle turns by 8.
SM3_INLINE __m256i P1Lanes(__m256i x) {
#if SM3_ROTATE_LANES
  return Xor3(x, RotateLanes<15>(x), RotateLanes<23>(x));
#else
  const __m256i by_8 = _mm256_setr_epi8(3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14, 3, 0, 1, 2, 7,
                                        4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14);
  return _mm256_xor_si256(x, RotateLanes<15>(_mm256_xor_si256(x, _mm256_shuffle_epi8(x, by_8))));
#endif
}

SM3_INLINE void Store(Schedule& schedule, int j, __m256i x) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(schedule.words + kLanes * j), x);
}

SM3_INLINE __m256i Row(const Schedule& schedule, int j) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(schedule.words + kLanes * j));
}

/// Message words 4 * kQuarter to 4 * kQuarter + 3 of each block as rows, and the rows of W' that they
/// complete. Each register takes the words of block b in its low half and of block b + 4 in its high half,
/// so that the transposition needs no shuffle across the halves.
template <int kQuarter>
SM3_INLINE void LoadMessages(const uint8_t* blocks, Schedule& schedule) {
  const __m256i big_endian = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1,
                                              0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  const auto words = [&](uint32_t block) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + kBlockSize * block + 16 * kQuarter));
  };
  __m256i r[4];
#pragma GCC unroll 4
  for (uint32_t block = 0; block < 4; ++block) {
    const __m256i pair = _mm256_inserti128_si256(_mm256_castsi128_si256(words(block)), words(block + 4), 1);
    r[block] = _mm256_shuffle_epi8(pair, big_endian);
  }
  const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
  Store(schedule, 4 * kQuarter, _mm256_unpacklo_epi64(t0, t2));
  Store(schedule, 4 * kQuarter + 1, _mm256_unpackhi_epi64(t0, t2));
  Store(schedule, 4 * kQuarter + 2, _mm256_unpacklo_epi64(t1, t3));
  Store(schedule, 4 * kQuarter + 3, _mm256_unpackhi_epi64(t1, t3));
  if constexpr (kQuarter > 0) {
#pragma GCC unroll 4
    for (int j = 4 * kQuarter - 4; j < 4 * kQuarter; ++j) {
      Store(schedule, kPrimeRows + j, _mm256_xor_si256(Row(schedule, j), Row(schedule, j + 4)));
    }
  }
}

/// Rows kFirst to kLast - 1 of W, from the rows before them, and the rows of W' that they complete.
template <int kFirst, int kLast>
SM3_INLINE void ExpandRows(Schedule& schedule) {
#pragma GCC unroll 52
  for (int j = kFirst; j < kLast; ++j) {
    const __m256i x =
        Xor3(Row(schedule, j - 16), Row(schedule, j - 9), RotateLanes<15>(Row(schedule, j - 3)));
    const __m256i w = Xor3(P1Lanes(x), RotateLanes<7>(Row(schedule, j - 13)), Row(schedule, j - 6));
    Store(schedule, j, w);
    Store(schedule, kPrimeRows + j - 4, _mm256_xor_si256(Row(schedule, j - 4), w));
  }
}

SM3_INLINE void ExpandSchedules(const uint8_t* blocks, Schedule& schedule) {
  LoadMessages<0>(blocks, schedule);
  LoadMessages<1>(blocks, schedule);
  LoadMessages<2>(blocks, schedule);
  LoadMessages<3>(blocks, schedule);
  ExpandRows<16, 68>(schedule);
}

/// The rounds of a whole batch with the expansion of the following one among them: the rounds wait on
/// their own results and leave room that the vector work fills. The input after that batch, up to
/// `end`, is asked for now, so that it is at hand when its turn comes.
SM3_INLINE void CompressOverlapped(uint32_t* state, const Schedule& current, const uint8_t* following,
                                   const uint8_t* end, Schedule& next) {
  const size_t left = static_cast<size_t>(end - following);
  for (size_t offset = kLanes * kBlockSize; offset < std::min<size_t>(left, 2 * kLanes * kBlockSize);
       offset += kBlockSize) {
    _mm_prefetch(reinterpret_cast<const char*>(following + offset), _MM_HINT_T0);
  }
  LoadMessages<0>(following, next);
  LoadMessages<1>(following, next);
  LoadMessages<2>(following, next);
  LoadMessages<3>(following, next);
#if SM3_ROTATE_LANES
  sm3_rounds_expand_avx512(state, current.words, kLanes, next.words);
#else
  sm3_rounds_expand_avx2(state, current.words, kLanes, next.words);
#endif
}

/// From this many blocks on, a batch that is partly filler beats the scalar kernel, which expands each
/// block's schedule in its rounds. Three blocks gain a few hundredths in a batch on some cores and lose
/// more on others, so they stay scalar.
constexpr uint32_t kWorthABatch = 4;

/// A last batch that is not full is expanded from a copy, so that no lane reads past the input.
SM3_INLINE void CompressBatched(uint32_t* state, const uint8_t* blocks, uint32_t count) {
  const uint32_t batches = count / kLanes, rest = count % kLanes;
  if (batches == 0 && rest < kWorthABatch) return kBmi2Kernel.compress(state, blocks, count);

  Schedule schedules[2];
  if (batches > 0) ExpandSchedules(blocks, schedules[0]);
  for (uint32_t batch = 0; batch < batches; ++batch) {
    const Schedule& current = schedules[batch % 2];
    if (batch + 1 < batches) {
      CompressOverlapped(state, current, blocks + kLanes * kBlockSize * (batch + 1),
                         blocks + kBlockSize * count, schedules[(batch + 1) % 2]);
    } else {
      sm3_rounds_bmi2(state, current.words, kLanes);
    }
  }
  const uint8_t* tail = blocks + kLanes * kBlockSize * batches;
  if (rest >= kWorthABatch) {
    uint8_t copy[kLanes * kBlockSize] = {};
    std::memcpy(copy, tail, rest * kBlockSize);
    ExpandSchedules(copy, schedules[0]);
    sm3_rounds_bmi2(state, schedules[0].words, rest);
    explicit_bzero(copy, sizeof copy);
  } else if (rest > 0) {
    kBmi2Kernel.compress(state, tail, rest);
  }
  // The schedules hold what the message held, which may be a key.
  explicit_bzero(schedules, (batches > 1 ? 2 : 1) * sizeof(Schedule));
}

}  // namespace
}  // namespace sm3
