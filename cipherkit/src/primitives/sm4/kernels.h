// The ways to put many independent blocks through SM4. Each takes the 32 round keys of either
// direction, and `in` may be `out`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cipherkit::sm4 {

/// Every kernel works on a whole number of batches of this many blocks.
constexpr size_t kBatchBlocks = 64;

using KernelFunction = void(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);
/// A mode that XORs each block's result in as it goes: counter mode, which moves `state` (the big-endian
/// counter) on by `blocks`, or CBC decryption, which finds the ciphertext block before `in` in `state`
/// and leaves the last one there.
using ModeFunction = void(const uint32_t* round_keys, uint8_t* state, const uint8_t* in, uint8_t* out,
                          size_t blocks);

/// Takes any number of blocks.
KernelFunction CryptPortable;
KernelFunction CryptWithAes, CryptWithVaes, CryptWithGfni, CryptWithGfniAvx512, CryptWithSm4Instructions;
ModeFunction CounterWithAes, CounterWithVaes, CounterWithGfni, CounterWithGfniAvx512;
ModeFunction DecryptCbcWithAes, DecryptCbcWithVaes, DecryptCbcWithGfni, DecryptCbcWithGfniAvx512;

/// A kernel without its own modes leaves them null; they are then built on `crypt`.
struct Kernel {
  const char* name;
  bool (*supported)();
  KernelFunction* crypt;
  ModeFunction* apply_counter;
  ModeFunction* decrypt_cbc;
};

bool HasAes();
bool HasVaes();
bool HasGfni();
bool HasGfniAvx512();
bool HasSm4Instructions();

/// The fastest first.
inline constexpr Kernel kKernels[] = {
#if defined(__x86_64__)
    {"gfni-avx512", HasGfniAvx512, CryptWithGfniAvx512, CounterWithGfniAvx512, DecryptCbcWithGfniAvx512},
    {"gfni", HasGfni, CryptWithGfni, CounterWithGfni, DecryptCbcWithGfni},
    {"vaes", HasVaes, CryptWithVaes, CounterWithVaes, DecryptCbcWithVaes},
    {"aes", HasAes, CryptWithAes, CounterWithAes, DecryptCbcWithAes},
#elif defined(__aarch64__)
    {"sm4e", HasSm4Instructions, CryptWithSm4Instructions, nullptr, nullptr},
    {"aes", HasAes, CryptWithAes, CounterWithAes, DecryptCbcWithAes},
#endif
    {"portable", [] { return true; }, CryptPortable, nullptr, nullptr},
};

/// The first kernel of the table that this processor runs.
const Kernel& FastestKernel();

/// Any number of blocks, with the fastest kernel that this processor runs.
void CryptBlocks(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks);

}  // namespace cipherkit::sm4
