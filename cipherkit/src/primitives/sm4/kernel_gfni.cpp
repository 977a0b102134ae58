#if defined(__x86_64__)

#define SM4_TARGET "avx2,gfni"
#include "primitives/sm4/gfni_matrices.h"
#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

SM4_INLINE Words Substitute(Words x) {
  const __m256i mapped =
      _mm256_gf2p8affine_epi64_epi8(__m256i(x), _mm256_set1_epi64x(kBeforeMatrix), kBeforeConstant);
  return Words(_mm256_gf2p8affineinv_epi64_epi8(mapped, _mm256_set1_epi64x(kAfterMatrix), kAfterConstant));
}

using KernelGfni = SlicedKernel<Substitute>;

}  // namespace

bool HasGfni() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni"); }

void CryptWithGfni(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfni::Crypt(round_keys, in, out, blocks);
}

void CounterWithGfni(const uint32_t* round_keys, uint8_t* counter, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfni::ApplyCounter(round_keys, counter, in, out, blocks);
}

void DecryptCbcWithGfni(const uint32_t* round_keys, uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfni::DecryptCbc(round_keys, chain, in, out, blocks);
}

}  // namespace cipherkit::sm4

#endif
