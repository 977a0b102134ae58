#include <iterator>
#include <limits>

#include "wirehub/crc64_fold.h"

namespace wirehub::crc64 {
namespace {

uint64_t FoldNothing(uint64_t, const uint8_t*, uint64_t, Folded&) { return 0; }

bool Anywhere() { return true; }

}  // namespace

extern const FoldKernel kTableKernel{"table", Anywhere, 0, FoldNothing};

uint64_t Fold(size_t first, uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded) {
  static const auto least_lengths = [] {
    std::array<uint64_t, std::size(kFoldKernels)> lengths{};
    for (size_t i = 0; i < lengths.size(); ++i) {
      lengths[i] =
          kFoldKernels[i]->supported() ? kFoldKernels[i]->least_length : std::numeric_limits<uint64_t>::max();
    }
    return lengths;
  }();
  for (size_t i = first; i < least_lengths.size(); ++i) {
    if (length >= least_lengths[i]) return kFoldKernels[i]->fold(crc, bytes, length, folded);
  }
  return 0;
}

}  // namespace wirehub::crc64
