/*
 * Chooses a kernel once, on first use, and sends blocks to it. The portable entry closes the
 * table, so the search cannot come up empty.
 */
#include "kernels.h"

#include <algorithm>
#include <iterator>

#include "round.h"

namespace sm3 {

const Kernel& FastestKernel() {
  static const Kernel& fastest = **std::find_if(std::begin(kKernels), std::end(kKernels),
                                                [](const Kernel* kernel) { return kernel->supported(); });
  return fastest;
}

void CompressBlocks(uint32_t state[8], const uint8_t* blocks, uint32_t count) {
  if (count > 0) FastestKernel().compress(state, blocks, count);
}

}  // namespace sm3
