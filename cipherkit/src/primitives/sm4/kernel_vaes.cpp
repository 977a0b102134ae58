#if defined(__x86_64__)

#include <cpuid.h>

#define SM4_TARGET "avx2,aes,vaes"
#include "primitives/sm4/aes_sbox.h"

namespace cipherkit::sm4 {
namespace {

/// Both halves of the register in one instruction.
SM4_INLINE Words LastAesRound(Words x) {
  return Words(_mm256_aesenclast_epi128(__m256i(x), _mm256_setzero_si256()));
}

using KernelVaes = SlicedKernel<SubstituteThroughAes<LastAesRound>>;

// Clang 14 refuses "vaes" as a feature name, so its bit (leaf 7, ECX) is read here. The check for AVX2
// also asks whether the system saves the 256-bit registers, which is all that VAES on them needs.
bool HasVaes() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes") &&
         __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & bit_VAES) != 0;
}

}  // namespace

extern const Kernel kVaesKernel{
    "vaes", HasVaes, kBlocksAtOnce, KernelVaes::Crypt, KernelVaes::ApplyCounter, KernelVaes::DecryptCbc};

}  // namespace cipherkit::sm4

#endif
