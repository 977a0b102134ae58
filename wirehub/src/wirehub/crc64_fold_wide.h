// The fold on registers of several 128-bit lanes. A kernel defines CRC64_TARGET, the instruction sets
// it may use, and CRC64_VECTOR_BYTES, 32 or 64, before it includes this file.
#pragma once

// GCC 12 warns of the operand that the AVX-512 extracts leave undefined on purpose.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <utility>

#include "wirehub/crc64_fold.h"
#include "wirehub/crc64_polynomial.h"

#define CRC64_INLINE [[gnu::target(CRC64_TARGET), gnu::always_inline]] inline

namespace wirehub::crc64 {
// Each kernel needs its own copy, compiled for its own instruction sets.
namespace {

using Vector = uint64_t __attribute__((vector_size(CRC64_VECTOR_BYTES)));
using Lane = uint64_t __attribute__((vector_size(16)));

constexpr size_t kLanes = sizeof(Vector) / sizeof(Lane);

/// Each lane's halves times the same lane's halves of `factors`, the two products added.
CRC64_INLINE Vector MultiplyHalves(Vector lanes, Vector factors) {
#if CRC64_VECTOR_BYTES == 64
  const auto a = __m512i(lanes), b = __m512i(factors);
  return Vector(_mm512_clmulepi64_epi128(a, b, 0x00) ^ _mm512_clmulepi64_epi128(a, b, 0x11));
#else
  const auto a = __m256i(lanes), b = __m256i(factors);
  return Vector(_mm256_clmulepi64_epi128(a, b, 0x00) ^ _mm256_clmulepi64_epi128(a, b, 0x11));
#endif
}

CRC64_INLINE Lane SumOfLanes(Vector lanes) {
#if CRC64_VECTOR_BYTES == 64
  const __m256i halves =
      _mm512_extracti64x4_epi64(__m512i(lanes), 1) ^ _mm512_castsi512_si256(__m512i(lanes));
#else
  const __m256i halves = __m256i(lanes);
#endif
  return Lane(_mm256_extracti128_si256(halves, 1) ^ _mm256_castsi256_si128(halves));
}

CRC64_INLINE Lane LastLane(Vector lanes) {
#if CRC64_VECTOR_BYTES == 64
  return Lane(_mm512_extracti32x4_epi32(__m512i(lanes), 3));
#else
  return Lane(_mm256_extracti128_si256(__m256i(lanes), 1));
#endif
}

CRC64_INLINE Vector LoadVector(const uint8_t* bytes) {
  Vector vector;
  std::memcpy(&vector, bytes, sizeof vector);
  return vector;
}

/// The factors that move lane i forward by `distance(i)` bytes, to fold it into the lane that lies
/// there; a distance of 0 leaves the lane out.
template <typename Distance, size_t... kWord>
[[gnu::target(CRC64_TARGET)]] constexpr Vector Factors(Distance distance, std::index_sequence<kWord...>) {
  // The first half of a lane lies 8 bytes further from where it goes than the second.
  return Vector{(distance(kWord / 2) == 0 ? 0 : FactorPast(distance(kWord / 2) + (kWord % 2 ? 0 : 8)))...};
}

template <typename Distance>
[[gnu::target(CRC64_TARGET)]] constexpr Vector Factors(Distance distance) {
  return Factors(distance, std::make_index_sequence<2 * kLanes>());
}

/// Moves every lane forward by `vectors` registers' bytes.
[[gnu::target(CRC64_TARGET)]] constexpr Vector PastVectors(size_t vectors) {
  return Factors([vectors](size_t) { return vectors * sizeof(Vector); });
}

struct WideFold {
  /// Enough registers in flight to hide the multiplies' latency; more were no faster.
  static constexpr size_t kAccumulators = 4;
  static constexpr size_t kStride = kAccumulators * sizeof(Vector);

  [[gnu::target(CRC64_TARGET)]] static uint64_t Fold(uint64_t crc, const uint8_t* bytes, uint64_t length,
                                                     Folded& folded) {
    if (length < kStride) return 0;
    const uint64_t taken = length - length % sizeof(Vector);
    const uint8_t* const end = bytes + taken;

    Vector accumulators[kAccumulators];
#pragma GCC unroll 4
    for (size_t i = 0; i < kAccumulators; ++i) accumulators[i] = LoadVector(bytes + i * sizeof(Vector));
    accumulators[0][0] ^= crc;
    constexpr Vector kPastStride = PastVectors(kAccumulators);
    for (bytes += kStride; end - bytes >= static_cast<ptrdiff_t>(kStride); bytes += kStride) {
#pragma GCC unroll 4
      for (size_t i = 0; i < kAccumulators; ++i) {
        accumulators[i] =
            MultiplyHalves(accumulators[i], kPastStride) ^ LoadVector(bytes + i * sizeof(Vector));
      }
    }

    constexpr Vector kPastThree = PastVectors(3), kPastTwo = PastVectors(2), kPastOne = PastVectors(1);
    static_assert(kAccumulators == 4);
    Vector joined = MultiplyHalves(accumulators[0], kPastThree) ^ MultiplyHalves(accumulators[1], kPastTwo) ^
                    MultiplyHalves(accumulators[2], kPastOne) ^ accumulators[3];
    for (; bytes != end; bytes += sizeof(Vector))
      joined = MultiplyHalves(joined, kPastOne) ^ LoadVector(bytes);

    constexpr Vector kToLastLane = Factors([](size_t lane) { return (kLanes - 1 - lane) * sizeof(Lane); });
    const Lane last = SumOfLanes(MultiplyHalves(joined, kToLastLane)) ^ LastLane(joined);
    static_assert(sizeof last == sizeof folded);
    std::memcpy(folded.data(), &last, sizeof last);
    return taken;
  }
};

}  // namespace
}  // namespace wirehub::crc64
