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
  const __m128i no_key = _mm_setzero_si128();
  const __m128i low = _mm_aesenclast_si128(_mm256_castsi256_si128(__m256i(x)), no_key);
  const __m128i high = _mm_aesenclast_si128(_mm256_extracti128_si256(__m256i(x), 1), no_key);
  return Words(_mm256_set_m128i(high, low));
#else
  return Words(vaeseq_u8(uint8x16_t(x), vdupq_n_u8(0)));
#endif
}

using KernelAes = SlicedKernel<SubstituteThroughAes<LastAesRound>>;

}  // namespace

bool HasAes() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes");
#else
  return getauxval(AT_HWCAP) & HWCAP_AES;
#endif
}

void CryptWithAes(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelAes::Crypt(round_keys, in, out, blocks);
}

void CounterWithAes(const uint32_t* round_keys, uint8_t* counter, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelAes::ApplyCounter(round_keys, counter, in, out, blocks);
}

void DecryptCbcWithAes(const uint32_t* round_keys, uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelAes::DecryptCbc(round_keys, chain, in, out, blocks);
}

}  // namespace cipherkit::sm4

#endif
