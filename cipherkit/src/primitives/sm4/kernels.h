// The ways to put many independent blocks through SM4. Each takes the 32 round keys of either
// direction, and `in` may be `out`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cipherkit::sm4 {

/// The most blocks that any kernel takes at once; each takes a whole number of its own batches.
constexpr size_t kBatchBlocks = 64;

using KernelFunction = void(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);
/// A mode that XORs each block's result in as it goes: counter mode, which moves `state` (the big-endian
/// counter) on by `blocks`, or CBC decryption, which finds the ciphertext block before `in` in `state`
/// and leaves the last one there.
using ModeFunction = void(const uint32_t* round_keys, uint8_t* state, const uint8_t* in, uint8_t* out,
                          size_t blocks);

/// Takes any number of blocks.
KernelFunction CryptPortable;

/// A kernel without its own modes leaves them null; they are then built on `crypt`.
struct Kernel {
  const char* name;
  bool (*supported)();
  /// Its batch: a divisor of kBatchBlocks.
  size_t blocks_at_once;
  KernelFunction* crypt;
  ModeFunction* apply_counter;
  ModeFunction* decrypt_cbc;
};

/// Each defined in its own file, compiled for its own instruction sets.
extern const Kernel kGfniAvx512Kernel, kGfniKernel, kVaesKernel, kAesKernel, kSm4InstructionsKernel,
    kPortableKernel;

/// The fastest first.
inline const Kernel* const kKernels[] = {
#if defined(__x86_64__)
    &kGfniAvx512Kernel, &kGfniKernel, &kVaesKernel, &kAesKernel,
#elif defined(__aarch64__)
    &kSm4InstructionsKernel,
    &kAesKernel,
#endif
    &kPortableKernel,
};

/// The first kernel of the table that this processor runs.
const Kernel& FastestKernel();

/// Any number of blocks, with the fastest kernel that this processor runs.
void CryptBlocks(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);

}  // namespace cipherkit::sm4
