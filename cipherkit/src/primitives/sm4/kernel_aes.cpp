/*
 * Builds an SM4 kernel on the AES instructions of x86-64 or AArch64, whose last round supplies the
 * byte substitution for SlicedKernel. HasAes tells whether the processor can run it.
 */
#if defined(__x86_64__)
#define SM4_TARGET "avx2,aes"
#elif defined(__aarch64__)
#define SM4_TARGET "+crypto"
#include <sys/auxv.h>
#endif

#if defined(SM4_TARGET)

#include "primitives/sm4/aes_sbox.h"

namespace cipherkit::sm4 {
namespace {

SM4_INLINE Words LastAesRound(Words x) {
#if defined(__x86_64__)
  // With a zero key the round's XOR changes nothing, whether it comes last, as on x86, or first,
  // as on ARM.
  const __m128i no_key = _mm_setzero_si128();
  const __m128i low = _mm_aesenclast_si128(_mm256_castsi256_si128(__m256i(x)), no_key);
  const __m128i high = _mm_aesenclast_si128(_mm256_extracti128_si256(__m256i(x), 1), no_key);
  return Words(_mm256_set_m128i(high, low));
#else
  return Words(vaeseq_u8(uint8x16_t(x), vdupq_n_u8(0)));
#endif
}

using KernelAes = SlicedKernel<SubstituteThroughAes<LastAesRound>>;

bool HasAes() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes");
#else
  return getauxval(AT_HWCAP) & HWCAP_AES;
#endif
}

}  // namespace

extern const Kernel kAesKernel{
    "aes", HasAes, kBlocksAtOnce, KernelAes::Crypt, KernelAes::ApplyCounter, KernelAes::DecryptCbc};

}  // namespace cipherkit::sm4

#endif
