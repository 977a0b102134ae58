/*
 * Puts any number of blocks through the fastest SM4 kernel that the processor supports: whole
 * batches go straight to it, and the rest goes through a padded buffer or the portable code.
 */
#include "primitives/sm4/kernels.h"

#include <iterator>

#include "primitives/bytes.h"

namespace cipherkit::sm4 {
namespace {

/// From this many blocks on, a batch that is mostly filler still beats the portable code.
constexpr size_t kWorthABatch = 4;

}  // namespace

const Kernel& FastestKernel() {
  // The search cannot run off the table: the portable kernel ends it and supports every processor.
  static const Kernel& fastest = **std::find_if(std::begin(kKernels), std::end(kKernels),
                                                [](const Kernel* kernel) { return kernel->supported(); });
  return fastest;
}

void CryptBlocks(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  const Kernel& kernel = FastestKernel();
  KernelFunction* const crypt = kernel.crypt;
  const size_t rest = blocks % kernel.blocks_at_once;
  if (blocks > rest) crypt(round_keys, in, out, blocks - rest);
  in += (blocks - rest) * kBlockSize;
  out += (blocks - rest) * kBlockSize;

  if (rest < kWorthABatch || crypt == CryptPortable) {
    return CryptPortable(round_keys, in, out, rest);
  }
  // With 70 blocks and batches of 64, 6 remain: the kernel works on all 64 places, but only 6
  // results are copied out.
  Secret<kBatchBlocks * kBlockSize> batch;
  std::copy_n(in, rest * kBlockSize, batch.bytes);
  crypt(round_keys, batch.bytes, batch.bytes, kernel.blocks_at_once);
  std::copy_n(batch.bytes, rest * kBlockSize, out);
}

}  // namespace cipherkit::sm4
