#pragma once

#include <array>
#include <cstdint>

namespace wirehub::crc64 {

using Block = std::array<uint8_t, 64>;

/// Folds the leading whole blocks of `bytes` into one that leaves the same register, run from 0, as
/// they do run from `crc`. Returns how many bytes that was: 0 for a short input, and on a processor
/// without carry-less multiplication.
uint64_t Fold(uint64_t crc, const uint8_t* bytes, uint64_t length, Block& folded);

}  // namespace wirehub::crc64
