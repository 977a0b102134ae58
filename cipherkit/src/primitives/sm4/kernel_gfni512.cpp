/*
 * Builds the GFNI kernel for x86-64 on 512-bit vectors; its S-box handles 64 bytes at a time.
 */
#if defined(__x86_64__)

#define SM4_TARGET "avx512f,avx512bw,gfni"
// Must be defined before the include of sliced.h to have any effect there.
#define SM4_VECTOR_BITS 512
#include "primitives/sm4/gfni_matrices.h"
#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

SM4_INLINE Words Substitute(Words x) {
  const __m512i mapped =
      _mm512_gf2p8affine_epi64_epi8(__m512i(x), _mm512_set1_epi64(kBeforeMatrix), kBeforeConstant);
  return Words(_mm512_gf2p8affineinv_epi64_epi8(mapped, _mm512_set1_epi64(kAfterMatrix), kAfterConstant));
}

using KernelGfniAvx512 = SlicedKernel<Substitute>;

bool HasGfniAvx512() {
  // Asks for each feature named in SM4_TARGET, since the compiler may use any of them throughout
  // the kernel.
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("gfni");
}

}  // namespace

extern const Kernel kGfniAvx512Kernel{"gfni-avx512",
                                      HasGfniAvx512,
                                      kBlocksAtOnce,
                                      KernelGfniAvx512::Crypt,
                                      KernelGfniAvx512::ApplyCounter,
                                      KernelGfniAvx512::DecryptCbc};

}  // namespace cipherkit::sm4

#endif
