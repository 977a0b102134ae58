#pragma once

#include <vector>

namespace srlz {

/// The code that quotes JSON strings and undoes their escapes: byte by byte, in 32-byte blocks
/// with AVX2, or in 64-byte blocks with AVX-512's byte compression.
enum class TextKernel { kBytes, kAvx2, kAvx512 };

/// Those that this processor runs, the plainest first.
std::vector<TextKernel> UsableTextKernels();

/// The last usable one, unless another was chosen.
TextKernel CurrentTextKernel();

/// Makes every thread use `kernel` from now on; for comparing the kernels with each other.
void ChooseTextKernel(TextKernel kernel);

}  // namespace srlz
