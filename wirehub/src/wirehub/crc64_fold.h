#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wirehub::crc64 {

using Block = std::array<uint8_t, 64>;
using Folded = std::array<uint8_t, 16>;

/// Folds leading bytes of `bytes` into sixteen bytes that leave the same register, run from 0, as
/// they do run from `crc`, and returns how many bytes that was; 0 leaves them all to the table.
using FoldFunction = uint64_t(uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded);

struct FoldKernel {
  const char* name;
  bool (*supported)();
  /// The shortest input that it takes: below it, a kernel further down the table is faster.
  uint64_t least_length;
  FoldFunction* fold;
};

/// Each defined in its own file, compiled for its own instruction sets.
extern const FoldKernel kVpclmul512Kernel, kVpclmul256Kernel, kCarrylessKernel, kTableKernel;

/// The fastest first. The last, which folds nothing, runs anywhere.
inline const FoldKernel* const kFoldKernels[] = {
#if defined(__x86_64__)
    &kVpclmul512Kernel,
    &kVpclmul256Kernel,
#endif
    &kCarrylessKernel,
    &kTableKernel,
};

/// Folds with the first kernel, from `kFoldKernels[first]` on, that this processor runs and that
/// takes `length` bytes.
uint64_t Fold(size_t first, uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded);

}  // namespace wirehub::crc64
