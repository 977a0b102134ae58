/*
 * Wraps the shared batch code as a kernel whose vector rotations are two shifts and an or, and
 * checks for the BMI sets its scalar rounds use.
 */
#if defined(__x86_64__)

#define SM3_TARGET "avx2,bmi,bmi2"
#define SM3_ROTATE_LANES 0
#include "batched.h"

namespace sm3 {
namespace {

[[gnu::target(SM3_TARGET)]] void CompressAvx2(uint32_t* state, const uint8_t* blocks, uint32_t count) {
  CompressBatched(state, blocks, count);
}

bool HasAvx2() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

}  // namespace

extern const Kernel kAvx2Kernel{"avx2", HasAvx2, CompressAvx2};

}  // namespace sm3

#endif
