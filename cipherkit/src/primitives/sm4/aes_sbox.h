// SM4's S-box from the AES S-box: affine maps before and after, one nibble table lookup for each half
// of a byte. A kernel includes this after sliced.h and supplies the last AES round on its vectors.
#pragma once

#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

/// An affine map of bytes is the XOR of what it does to each half.
struct NibbleTables {
  ByteTable low{}, high{};

  constexpr explicit NibbleTables(const ByteMap& map) {
    for (unsigned i = 0; i < 16; ++i) {
      low[i] = map[i];
      high[i] = map[i << 4] ^ map[0];
    }
  }
};

constexpr NibbleTables kBefore(kBeforeInversion);
constexpr NibbleTables kAfter(kAfterAesSbox);
constexpr ByteTable kUndoShiftRows = {0, 13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6, 3};

SM4_INLINE Words Apply(const NibbleTables& map, Words x) {
  return Lookup(Broadcast(map.low), x & 0x0F0F0F0F) ^ Lookup(Broadcast(map.high), (x >> 4) & 0x0F0F0F0F);
}

/// `kLastAesRound` is SubBytes and ShiftRows, without a round key.
template <Words (*kLastAesRound)(Words)>
SM4_INLINE Words SubstituteThroughAes(Words x) {
  return Permute(Apply(kAfter, kLastAesRound(Apply(kBefore, x))), kUndoShiftRows);
}

}  // namespace
}  // namespace cipherkit::sm4
