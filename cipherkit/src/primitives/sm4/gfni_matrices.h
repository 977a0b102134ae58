// SM4's S-box as GFNI computes it: an affine map into the AES field, then inversion and an affine map
// back, in two instructions.
#pragma once

#include <cstdint>

#include "primitives/sm4/sbox.h"

namespace cipherkit::sm4 {

/// The linear part of an affine map as GFNI takes it: byte 7 - i makes output bit i.
constexpr uint64_t MatrixOf(const ByteMap& map) {
  uint64_t matrix = 0;
  for (int from = 0; from < 8; ++from) {
    const uint64_t column = map[1 << from] ^ map[0];
    for (int to = 0; to < 8; ++to) matrix |= (column >> to & 1) << (8 * (7 - to) + from);
  }
  return matrix;
}

inline constexpr uint64_t kBeforeMatrix = MatrixOf(kBeforeInversion);
inline constexpr uint64_t kAfterMatrix = MatrixOf(kAfterInversion);
inline constexpr int kBeforeConstant = kBeforeInversion[0];
inline constexpr int kAfterConstant = kAfterInversion[0];

}  // namespace cipherkit::sm4
