#if defined(__x86_64__)

#define SM4_TARGET "avx2,aes,vaes"
#include "primitives/sm4/aes_sbox.h"

namespace cipherkit::sm4 {
namespace {

/// Both halves of the register in one instruction.
SM4_INLINE Words LastAesRound(Words x) {
  return Words(_mm256_aesenclast_epi128(__m256i(x), _mm256_setzero_si256()));
}

using KernelVaes = SlicedKernel<SubstituteThroughAes<LastAesRound>>;

bool HasVaes() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes") && __builtin_cpu_supports("vaes");
}

}  // namespace

extern const Kernel kVaesKernel{
    "vaes", HasVaes, kBlocksAtOnce, KernelVaes::Crypt, KernelVaes::ApplyCounter, KernelVaes::DecryptCbc};

}  // namespace cipherkit::sm4

#endif
