#if defined(__x86_64__)

#define SM4_TARGET "avx512f,avx512bw,gfni"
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

}  // namespace

bool HasGfniAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("gfni");
}

void CryptWithGfniAvx512(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfniAvx512::Crypt(round_keys, in, out, blocks);
}

void CounterWithGfniAvx512(const uint32_t* round_keys, uint8_t* counter, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfniAvx512::ApplyCounter(round_keys, counter, in, out, blocks);
}

void DecryptCbcWithGfniAvx512(const uint32_t* round_keys, uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelGfniAvx512::DecryptCbc(round_keys, chain, in, out, blocks);
}

}  // namespace cipherkit::sm4

#endif
