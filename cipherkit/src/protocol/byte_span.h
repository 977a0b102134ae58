#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cipherkit/result_codes.h"
#include "protocol/wire.h"

namespace cipherkit {

/// Borrowed bytes as the host passes them, or of a container or field.
struct Bytes : Piece {
  Bytes() : Piece{} {}
  Bytes(const void* start, uint32_t length) : Piece{static_cast<const uint8_t*>(start), length} {}
  Bytes(const std::vector<uint8_t>& bytes) : Bytes(bytes.data(), static_cast<uint32_t>(bytes.size())) {}
  template <size_t kSize>
  Bytes(const std::array<uint8_t, kSize>& bytes) : Bytes(bytes.data(), kSize) {}
  template <size_t kSize>
  Bytes(const uint8_t (&bytes)[kSize]) : Bytes(bytes, kSize) {}

  /// The host's lengths are signed.
  int signed_size() const { return static_cast<int>(size); }
  bool given() const { return data && signed_size() > 0; }

  /// The caller has checked the range.
  Bytes Slice(uint32_t offset, uint32_t length) const { return {data + offset, length}; }
  Bytes From(uint32_t offset) const { return Slice(offset, size - offset); }

  bool Holds(uint32_t offset, Bytes part) const {
    return uint64_t{offset} + part.size <= size &&
           (part.size == 0 || std::memcmp(data + offset, part.data, part.size) == 0);
  }
  /// Heads and signatures start with a tag of three bytes; that of "PK" ends in its zero.
  bool HasTag(const char* tag) const { return Holds(0, {tag, 3}); }

  /// ACLs, cipher heads and application signatures all end in the CRC of the rest.
  bool EndsInCrc() const { return EndsWithCrc(data, size); }

  bool operator==(Bytes other) const { return size == other.size && Holds(0, other); }
  bool operator!=(Bytes other) const { return !(*this == other); }
};

/// What C callers pass: no bytes, or an address.
inline bool Lent(const void* data, uint32_t size) { return data || size == 0; }

/// Gives C callers a copy that they free(); -520 without memory, and then nothing is written.
inline int HandOver(Bytes bytes, uint8_t** buffer, uint32_t* length) {
  auto* const copy = static_cast<uint8_t*>(std::malloc(bytes.size ? bytes.size : 1));
  if (!copy) return kErrNoMemory;
  if (bytes.size) std::memcpy(copy, bytes.data, bytes.size);
  *buffer = copy;
  *length = bytes.size;
  return kOk;
}

inline void Append(std::vector<uint8_t>& to, Bytes bytes) {
  to.insert(to.end(), bytes.data, bytes.data + bytes.size);
}

/// Zeroes a plain record in a way that the compiler cannot drop.
template <typename Record>
void Wipe(Record& record) {
  explicit_bzero(&record, sizeof record);
}

}  // namespace cipherkit
