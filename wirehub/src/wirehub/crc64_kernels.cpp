#include <iterator>
#include <limits>

#include "wirehub/crc64_fold.h"

namespace wirehub::crc64 {
namespace {

uint64_t FoldNothing(uint64_t, const uint8_t*, uint64_t, Folded&) { return 0; }

bool Anywhere() { return true; }

struct Choice {
  uint64_t least_length;
  FoldFunction* fold;
};

std::array<Choice, std::size(kFoldKernels)> ChooseKernels() {
#if defined(__x86_64__)
  // The first call may come from a constructor that runs before the runtime has looked at the processor.
  __builtin_cpu_init();
#endif
  std::array<Choice, std::size(kFoldKernels)> choices{};
  for (size_t i = 0; i < choices.size(); ++i) {
    const FoldKernel& kernel = *kFoldKernels[i];
    choices[i] = kernel.supported() ? Choice{kernel.least_length, kernel.fold}
                                    : Choice{std::numeric_limits<uint64_t>::max(), nullptr};
  }
  return choices;
}

}  // namespace

extern const FoldKernel kTableKernel{"table", Anywhere, 0, FoldNothing};

uint64_t Fold(size_t first, uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded) {
  // In one cache line, which a short call on a thread that has just woken up may find cold.
  alignas(64) static const auto kChoices = ChooseKernels();
  for (size_t i = first; i < kChoices.size(); ++i) {
    if (length >= kChoices[i].least_length) return kChoices[i].fold(crc, bytes, length, folded);
  }
  return 0;
}

}  // namespace wirehub::crc64
