#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace base {

// A width below the type's size serves fields whose width a table gives. Each works in the type itself, so
// that GCC still sees one load or store of a whole word.

/// The first `width` bytes as one number, most significant byte first.
template <typename Unsigned = std::uint64_t>
Unsigned LoadBigEndian(const std::uint8_t* bytes, std::size_t width = sizeof(Unsigned)) {
  Unsigned value = 0;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < width; ++i) value = static_cast<Unsigned>(value << 8 | bytes[i]);
  return value;
}

/// The first `width` bytes as one number, least significant byte first.
template <typename Unsigned = std::uint64_t>
Unsigned LoadLittleEndian(const std::uint8_t* bytes, std::size_t width = sizeof(Unsigned)) {
  Unsigned value = 0;
  // Inside a caller's loop GCC 12 no longer merges these bytes into one load; MD5 was 6% slower for it.
  if (width == sizeof value && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
#pragma GCC unroll 8
  for (std::size_t i = 0; i < width; ++i) value = static_cast<Unsigned>(value | Unsigned{bytes[i]} << 8 * i);
  return value;
}

/// Writes the low `width` bytes of `value`, most significant first.
template <typename Unsigned>
void StoreBigEndian(Unsigned value, std::uint8_t* bytes, std::size_t width = sizeof(Unsigned)) {
#pragma GCC unroll 8
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> 8 * (width - 1 - i));
}

/// Writes the low `width` bytes of `value`, least significant first.
template <typename Unsigned>
void StoreLittleEndian(Unsigned value, std::uint8_t* bytes, std::size_t width = sizeof(Unsigned)) {
#pragma GCC unroll 8
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> 8 * i);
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
