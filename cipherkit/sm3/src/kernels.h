// The ways to fold whole blocks into a chaining value. Each gives the same answer; the table says which
// this processor can run.
#pragma once

#include <cstdint>

namespace sm3 {

using CompressFunction = void(uint32_t state[8], const uint8_t* blocks, uint32_t count);

struct Kernel {
  const char* name;
  bool (*supported)();
  CompressFunction* compress;
};

/// Each defined in its own file, compiled for its own instruction sets.
extern const Kernel kAvx512Kernel, kAvx2Kernel, kBmi2Kernel, kPortableKernel;

/// The fastest first.
inline const Kernel* const kKernels[] = {
#if defined(__x86_64__)
    &kAvx512Kernel,
    &kAvx2Kernel,
    &kBmi2Kernel,
#endif
    &kPortableKernel,
};

/// The first kernel of the table that this processor runs.
const Kernel& FastestKernel();

}  // namespace sm3
