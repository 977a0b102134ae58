#pragma once

#include <array>
#include <cstdint>

namespace wirehub::crc64 {

using Block = std::array<uint8_t, 64>;
using Folded = std::array<uint8_t, 16>;

/// Folds the leading whole blocks of `bytes` into sixteen bytes that leave the same register, run
/// from 0, as they do run from `crc`. Returns how many bytes that was: 0 for an input shorter than a
/// block, and on a processor without carry-less multiplication.
uint64_t Fold(uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded);

}  // namespace wirehub::crc64
