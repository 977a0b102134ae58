#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

template <typename Unsigned>
Unsigned LoadBigEndian(const std::uint8_t* bytes) {
  Unsigned value = 0;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) value = static_cast<Unsigned>(value << 8 | bytes[i]);
  return value;
}

template <typename Unsigned>
void StoreBigEndian(Unsigned value, std::uint8_t* bytes) {
#pragma GCC unroll 8
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(Unsigned) - 1 - i)));
  }
}

template <typename Unsigned>
void AppendBigEndian(std::vector<std::uint8_t>& out, Unsigned value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof value);
  StoreBigEndian(value, out.data() + at);
}

/// Reads wire bytes front to back. Once a read does not fit, it and every later one give nothing (no bytes, a
/// zero) and ok() stays false, so a parser may read a whole record and check once.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t remaining() const { return size_; }

  /// A reader of the next `size` bytes. The size is 64-bit, so that sums of length fields cannot wrap.
  ByteReader Take(std::uint64_t size) {
    if (!ok_ || size > size_) {
      ok_ = false;
      size = size_ = 0;
    }
    ByteReader taken(data_, size);
    taken.ok_ = ok_;
    data_ += size;
    size_ -= size;
    return taken;
  }

  template <typename Unsigned>
  Unsigned Read() {
    const ByteReader field = Take(sizeof(Unsigned));
    return field.ok_ ? LoadBigEndian<Unsigned>(field.data_) : 0;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool ok_ = true;
};

}  // namespace base
