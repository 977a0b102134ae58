#if defined(__x86_64__)

#define CRC64_TARGET "avx2,vpclmulqdq"
#define CRC64_VECTOR_BYTES 32
#include "wirehub/crc64_fold_wide.h"

namespace wirehub::crc64 {
namespace {

bool HasVpclmul256() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq"); }

}  // namespace

// Below two kibibytes it is no faster than the narrow fold.
extern const FoldKernel kVpclmul256Kernel{"vpclmulqdq-256", HasVpclmul256, 2048, WideFold::Fold};

}  // namespace wirehub::crc64

#endif
