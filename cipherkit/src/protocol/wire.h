// Reading and writing the protocol's byte strings.
#pragma once

#include <cstddef>

#include "base/wire_bytes.h"
#include "cipherkit/protocol/message.h"
#include "primitives/bytes.h"
#include "primitives/digest.h"

namespace cipherkit {

constexpr uint32_t kCrcSize = 4;
constexpr uint32_t kMacSize = 16;
constexpr uint32_t kIdSize = 4;

/// Reads front to back. Once a read does not fit, it and all later ones give nothing.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, uint32_t size) : in_(data, size) {}

  bool ok() const { return in_.ok(); }
  uint32_t left() const { return static_cast<uint32_t>(in_.remaining()); }
  const uint8_t* position() const { return in_.data(); }

  /// Sizes are 64-bit, so that sums of a message's length fields cannot wrap.
  Piece Take(uint64_t size) {
    const base::ByteReader taken = in_.Take(size);
    return taken.ok() ? Piece{taken.data(), static_cast<uint32_t>(taken.remaining())} : Piece{};
  }

  /// Null when it does not fit.
  template <typename T>
  const T* Record() {
    return reinterpret_cast<const T*>(Take(sizeof(T)).data);
  }

  /// A length field of type `Length` and its bytes, without the field.
  template <typename Length>
  Piece Counted() {
    const Piece field = Take(sizeof(Length));
    return ok() ? Take(LoadBig<Length>(field.data)) : Piece{};
  }

  /// A length field, its bytes and their padding to a multiple of 4, as one piece.
  template <typename Length>
  Piece PaddedBlock() {
    const uint8_t* start = position();
    Take(-(sizeof(Length) + Counted<Length>().size) % 4);
    return Since(start);
  }

  /// What has been read from `start` on.
  Piece Since(const uint8_t* start) const {
    return ok() ? Piece{start, static_cast<uint32_t>(position() - start)} : Piece{};
  }

 private:
  base::ByteReader in_;
};

/// Writes front to back into a buffer that the caller has sized.
class ByteWriter {
 public:
  explicit ByteWriter(uint8_t* out) : start_(out), next_(out) {}

  uint32_t size() const { return static_cast<uint32_t>(next_ - start_); }

  /// Passes over `size` bytes, which the caller fills.
  uint8_t* Reserve(size_t size) { return (next_ += size) - size; }

  /// Appends a zeroed record for filling in.
  template <typename T>
  T& Add() {
    return Blank<T>(Reserve(sizeof(T)));
  }

  void Put(Piece piece) { next_ = std::copy_n(piece.data, piece.size, next_); }

  template <typename Word>
  void PutBig(Word value) {
    StoreBig(value, Reserve(sizeof value));
  }

  void ZerosUpTo(uint64_t total) { next_ = std::fill_n(next_, total - size(), 0); }

  // These two cover everything written so far.
  void PutCrc();
  void PutMac(const uint8_t* key);

 private:
  uint8_t* start_;
  uint8_t* next_;
};

/// True when the last bytes of `size` are the CRC, or the MAC, of those before them.
bool EndsWithCrc(const uint8_t* data, uint32_t size);
bool EndsWithMac(const uint8_t* data, uint32_t size, const uint8_t* key);

/// For a record whose last member is `crc`.
template <typename T>
void SetCrc(T& record) {
  GenCRC(BytesOf(record), sizeof(T) - kCrcSize, record.crc);
}

template <typename T>
bool CrcHolds(const T& record) {
  return EndsWithCrc(BytesOf(record), sizeof(T));
}

/// For a record that ends with `signature_length` and `signature`: the bytes before them.
template <typename T>
Piece SignedPart(const T& record) {
  return {BytesOf(record), offsetof(T, signature_length)};
}

}  // namespace cipherkit
