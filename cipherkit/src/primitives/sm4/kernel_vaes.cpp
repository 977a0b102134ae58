#if defined(__x86_64__)

#define SM4_TARGET "avx2,aes,vaes"
#include "primitives/sm4/aes_sbox.h"

namespace cipherkit::sm4 {
namespace {

/// Both halves of the register in one instruction.
SM4_INLINE Words LastAesRound(Words x) { return Words(_mm256_aesenclast_epi128(__m256i(x), _mm256_setzero_si256())); }

using KernelVaes = SlicedKernel<SubstituteThroughAes<LastAesRound>>;

}  // namespace

bool HasVaes() { return HasAes() && __builtin_cpu_supports("vaes"); }

void CryptWithVaes(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelVaes::Crypt(round_keys, in, out, blocks);
}

void CounterWithVaes(const uint32_t* round_keys, uint8_t* counter, const uint8_t* in, uint8_t* out, size_t blocks) {
  KernelVaes::ApplyCounter(round_keys, counter, in, out, blocks);
}

void DecryptCbcWithVaes(const uint32_t* round_keys, uint8_t* chain, const uint8_t* in, uint8_t* out,
                        size_t blocks) {
  KernelVaes::DecryptCbc(round_keys, chain, in, out, blocks);
}

}  // namespace cipherkit::sm4

#endif
