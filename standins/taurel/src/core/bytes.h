#pragma once

#include <cstdint>
#include <vector>

namespace taurel {

using Bytes = std::vector<std::uint8_t>;

}  // namespace taurel
