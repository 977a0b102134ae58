/*
 * Finds out which text kernels the processor can run and keeps one process-wide choice among them.
 * The first use of Chosen() sets it to the last usable kernel, and ChooseTextKernel() replaces it.
 */
#include "p2p/idl/text_kernel.h"

#include <atomic>

namespace srlz {
namespace {

/// What each kernel needs of the processor beyond the one before it.
bool Runs(TextKernel kernel) {
#if defined(__x86_64__)
  switch (kernel) {
    case TextKernel::kBytes:
      return true;
    case TextKernel::kAvx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case TextKernel::kAvx512:
      return Runs(TextKernel::kAvx2) && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
             __builtin_cpu_supports("bmi2");
  }
  return false;
#else
  return kernel == TextKernel::kBytes;
#endif
}

std::atomic<TextKernel>& Chosen() {
  // back() needs a non-empty list, which holds because kBytes passes Runs() on every platform.
  static std::atomic<TextKernel> chosen{UsableTextKernels().back()};
  return chosen;
}

}  // namespace

std::vector<TextKernel> UsableTextKernels() {
  std::vector<TextKernel> usable;
  for (const TextKernel kernel : {TextKernel::kBytes, TextKernel::kAvx2, TextKernel::kAvx512}) {
    if (Runs(kernel)) usable.push_back(kernel);
  }
  return usable;
}

TextKernel CurrentTextKernel() { return Chosen().load(std::memory_order_relaxed); }

// Does not ask Runs(), so the caller must take `kernel` from UsableTextKernels().
void ChooseTextKernel(TextKernel kernel) { Chosen().store(kernel, std::memory_order_relaxed); }

}  // namespace srlz
