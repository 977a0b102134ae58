#if defined(__x86_64__)

#define SM4_TARGET "avx2,gfni"
#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

/// The linear part of an affine map as GFNI takes it: byte 7 - i makes output bit i.
constexpr uint64_t MatrixOf(const ByteMap& map) {
  uint64_t matrix = 0;
  for (int from = 0; from < 8; ++from) {
    const uint64_t column = map[1 << from] ^ map[0];
    for (int to = 0; to < 8; ++to) matrix |= (column >> to & 1) << (8 * (7 - to) + from);
  }
  return matrix;
}

constexpr uint64_t kBeforeMatrix = MatrixOf(kBeforeInversion);
constexpr uint64_t kAfterMatrix = MatrixOf(kAfterInversion);
constexpr int kBeforeConstant = kBeforeInversion[0];
constexpr int kAfterConstant = kAfterInversion[0];

SM4_INLINE Words Substitute(Words x) {
  const __m256i mapped =
      _mm256_gf2p8affine_epi64_epi8(__m256i(x), _mm256_set1_epi64x(kBeforeMatrix), kBeforeConstant);
  return Words(_mm256_gf2p8affineinv_epi64_epi8(mapped, _mm256_set1_epi64x(kAfterMatrix), kAfterConstant));
}

[[gnu::target(SM4_TARGET)]] void Crypt(const uint32_t* round_keys, const uint8_t* in, uint8_t* out,
                                       size_t blocks) {
  CryptSliced<Substitute>(round_keys, in, out, blocks);
}

}  // namespace

bool HasGfni() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni"); }

void CryptWithGfni(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  Crypt(round_keys, in, out, blocks);
}

}  // namespace cipherkit::sm4

#endif
