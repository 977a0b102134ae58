#pragma once

#include <cstdint>

namespace wirehub {

/// CRC-64/XZ. Start from 0; pass the previous result to continue.
uint64_t crc64_update(uint64_t crc, const void* data, uint64_t length);

/// The CRC of two blocks joined, from their own CRCs and the length of the second.
uint64_t crc64_combine(uint64_t crc1, uint64_t crc2, uint64_t length2);

}  // namespace wirehub
