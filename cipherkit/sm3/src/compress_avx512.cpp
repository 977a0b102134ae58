/*
 * Builds the same batch code with one-instruction vector rotations. They work on 256-bit
 * registers, so AVX-512VL is needed besides AVX-512F, and the support check covers every set that
 * SM3_TARGET allows.
 */
#if defined(__x86_64__)

#define SM3_TARGET "avx2,avx512f,avx512vl,bmi,bmi2"
#define SM3_ROTATE_LANES 1
#include "batched.h"

namespace sm3 {
namespace {

[[gnu::target(SM3_TARGET)]] void CompressAvx512(uint32_t* state, const uint8_t* blocks, uint32_t count) {
  CompressBatched(state, blocks, count);
}

bool HasAvx512() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2");
}

}  // namespace

extern const Kernel kAvx512Kernel{"avx512", HasAvx512, CompressAvx512};

}  // namespace sm3

#endif
