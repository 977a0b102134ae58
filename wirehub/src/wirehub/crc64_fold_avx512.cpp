#if defined(__x86_64__)

// The compiler takes avx512f to bring avx2 with it, and uses it for the 256-bit extracts.
#define CRC64_TARGET "avx2,avx512f,vpclmulqdq"
#define CRC64_VECTOR_BYTES 64
#include "wirehub/crc64_fold_wide.h"

namespace wirehub::crc64 {
namespace {

bool HasVpclmul512() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("vpclmulqdq");
}

}  // namespace

// Below a kibibyte it is no faster than the narrow fold, and the wide registers' first use after
// idle is slow, which a short call would pay for alone.
extern const FoldKernel kVpclmul512Kernel{"vpclmulqdq-512", HasVpclmul512, 1024, WideFold::Fold};

}  // namespace wirehub::crc64

#endif
