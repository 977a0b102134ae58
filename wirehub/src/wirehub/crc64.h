#pragma once

#include <cstddef>
#include <cstdint>

namespace wirehub {

/// CRC-64/XZ. Start from 0; pass the previous result to continue.
uint64_t crc64_update(uint64_t crc, const void* data, uint64_t length);

/// The CRC of two blocks joined, from their own CRCs and the length of the second.
uint64_t crc64_combine(uint64_t crc1, uint64_t crc2, uint64_t length2);

namespace crc64 {

/// As crc64_update, with the kernels of the table in crc64_fold.h from `first_kernel` on.
uint64_t Update(size_t first_kernel, uint64_t crc, const void* data, uint64_t length);

}  // namespace crc64

}  // namespace wirehub
