// The ways to put many independent blocks through SM4. Each takes the 32 round keys of either
// direction, and `in` may be `out`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cipherkit::sm4 {

/// Every kernel works on a whole number of batches of this many blocks.
constexpr size_t kBatchBlocks = 64;

using KernelFunction = void(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);

/// Takes any number of blocks.
KernelFunction CryptPortable;
KernelFunction CryptWithAes;
KernelFunction CryptWithGfni;
KernelFunction CryptWithGfniAvx512;
KernelFunction CryptWithSm4Instructions;

struct Kernel {
  const char* name;
  bool (*supported)();
  KernelFunction* crypt;
};

bool HasAes();
bool HasGfni();
bool HasGfniAvx512();
bool HasSm4Instructions();

/// The fastest first.
inline constexpr Kernel kKernels[] = {
#if defined(__x86_64__)
    {"gfni-avx512", HasGfniAvx512, CryptWithGfniAvx512},
    {"gfni", HasGfni, CryptWithGfni},
    {"aes", HasAes, CryptWithAes},
#elif defined(__aarch64__)
    {"sm4e", HasSm4Instructions, CryptWithSm4Instructions},
    {"aes", HasAes, CryptWithAes},
#endif
    {"portable", [] { return true; }, CryptPortable},
};

/// Any number of blocks, with the fastest kernel that this processor runs.
void CryptBlocks(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);

}  // namespace cipherkit::sm4
