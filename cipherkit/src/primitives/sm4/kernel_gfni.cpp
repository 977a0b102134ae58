/*
 * Builds an SM4 kernel for x86-64 on 256-bit vectors, with the S-box done by two GFNI
 * instructions.
 */
#if defined(__x86_64__)

#define SM4_TARGET "avx2,gfni"
#include "primitives/sm4/gfni_matrices.h"
#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

SM4_INLINE Words Substitute(Words x) {
  const __m256i mapped =
      _mm256_gf2p8affine_epi64_epi8(__m256i(x), _mm256_set1_epi64x(kBeforeMatrix), kBeforeConstant);
  // Inverts each byte in the AES field before applying the matrix and constant, so no table is
  // looked up.
  return Words(_mm256_gf2p8affineinv_epi64_epi8(mapped, _mm256_set1_epi64x(kAfterMatrix), kAfterConstant));
}

using KernelGfni = SlicedKernel<Substitute>;

bool HasGfni() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni"); }

}  // namespace

extern const Kernel kGfniKernel{
    "gfni", HasGfni, kBlocksAtOnce, KernelGfni::Crypt, KernelGfni::ApplyCounter, KernelGfni::DecryptCbc};

}  // namespace cipherkit::sm4

#endif
