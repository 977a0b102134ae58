#if defined(__x86_64__)
#define SM4_TARGET "avx2,aes"
#elif defined(__aarch64__)
#define SM4_TARGET "+crypto"
#include <sys/auxv.h>
#endif

#if defined(SM4_TARGET)

#include "primitives/sm4/sliced.h"

namespace cipherkit::sm4 {
namespace {

/// An affine map of bytes is the XOR of what it does to each half.
struct NibbleTables {
  ByteTable low{}, high{};

  constexpr explicit NibbleTables(const ByteMap& map) {
    for (unsigned i = 0; i < 16; ++i) {
      low[i] = map[i];
      high[i] = map[i << 4] ^ map[0];
    }
  }
};

constexpr NibbleTables kBefore(kBeforeInversion);
constexpr NibbleTables kAfter(kAfterAesSbox);
constexpr ByteTable kUndoShiftRows = {0, 13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6, 3};

SM4_INLINE Words Apply(const NibbleTables& map, Words x) {
  return Lookup(Broadcast(map.low), x & 0x0F0F0F0F) ^ Lookup(Broadcast(map.high), (x >> 4) & 0x0F0F0F0F);
}

SM4_INLINE Words SubBytesAndShiftRows(Words x) {
#if defined(__x86_64__)
  const __m128i no_key = _mm_setzero_si128();
  const __m128i low = _mm_aesenclast_si128(_mm256_castsi256_si128(__m256i(x)), no_key);
  const __m128i high = _mm_aesenclast_si128(_mm256_extracti128_si256(__m256i(x), 1), no_key);
  return Words(_mm256_set_m128i(high, low));
#else
  return Words(vaeseq_u8(uint8x16_t(x), vdupq_n_u8(0)));
#endif
}

SM4_INLINE Words Substitute(Words x) {
  return Permute(Apply(kAfter, SubBytesAndShiftRows(Apply(kBefore, x))), kUndoShiftRows);
}

using KernelAes = SlicedKernel<Substitute>;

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
