#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace taurel {

// The first byte of every RTP and RTCP packet.
inline constexpr std::uint8_t kVersionMask = 0xC0;
inline constexpr std::uint8_t kVersion2 = 0x80;
inline constexpr std::uint8_t kPaddingBit = 0x20;

/// Reads big-endian numbers. Past the end it gives zeros and ok() turns false for good.
class WireReader {
 public:
  WireReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  std::size_t remaining() const { return size_; }

  /// A reader of the next `size` bytes.
  WireReader Take(std::size_t size) {
    if (size > size_) {
      ok_ = false;
      size = size_ = 0;
    }
    const WireReader taken(data_, size);
    data_ += size;
    size_ -= size;
    return taken;
  }

  template <typename Unsigned>
  Unsigned Read() {
    const WireReader field = Take(sizeof(Unsigned));
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < field.size_; ++i) value = value << 8 | field.data_[i];
    return static_cast<Unsigned>(value);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool ok_ = true;
};

template <typename Unsigned>
void Write(Bytes& out, Unsigned value) {
  for (int shift = 8 * (sizeof value - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace taurel
