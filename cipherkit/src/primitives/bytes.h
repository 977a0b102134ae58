// Small tools for the fixed-size byte fields of records and messages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/wire_bytes.h"

namespace cipherkit {

constexpr uint32_t kBlockSize = 16;

using Block = uint8_t[kBlockSize];

template <typename T>
const uint8_t* BytesOf(const T& record) {
  static_assert(alignof(T) == 1 && !std::is_pointer_v<T>);
  return reinterpret_cast<const uint8_t*>(&record);
}

/// The record that lies at `bytes`. The caller has checked that all of it is there.
template <typename T>
const T& View(const uint8_t* bytes) {
  static_assert(alignof(T) == 1);
  return *reinterpret_cast<const T*>(bytes);
}

/// Zeroes the record at `bytes` and gives it for filling in.
template <typename T>
T& Blank(uint8_t* bytes) {
  static_assert(alignof(T) == 1);
  std::memset(bytes, 0, sizeof(T));
  return *reinterpret_cast<T*>(bytes);
}

/// Fills a field; its type gives the size.
template <size_t kSize>
void Set(uint8_t (&field)[kSize], const void* source) {
  std::memcpy(field, source, kSize);
}

/// Copies a field out, unless the caller does not want it.
template <size_t kSize>
void Give(const uint8_t (&field)[kSize], uint8_t* destination) {
  if (destination) std::memcpy(destination, field, kSize);
}

/// Takes the same time wherever the bytes differ.
inline bool SameBytes(const void* a, const void* b, size_t size) {
  uint8_t difference = 0;
  for (size_t i = 0; i < size; ++i) {
    difference |= static_cast<const uint8_t*>(a)[i] ^ static_cast<const uint8_t*>(b)[i];
  }
  return difference == 0;
}

template <size_t kSize>
bool Same(const uint8_t (&field)[kSize], const void* other) {
  return SameBytes(field, other, kSize);
}

/// True also when nothing is expected.
template <size_t kSize>
bool Meets(const uint8_t (&field)[kSize], const uint8_t* expected) {
  return !expected || Same(field, expected);
}

inline bool AllZero(const uint8_t* bytes, size_t size) {
  uint8_t any = 0;
  for (size_t i = 0; i < size; ++i) any |= bytes[i];
  return any == 0;
}

template <typename Word>
Word LoadBig(const uint8_t* bytes) {
  return base::LoadBigEndian<Word>(bytes);
}

template <typename Word>
void StoreBig(Word value, uint8_t* bytes) {
  base::StoreBigEndian(value, bytes);
}

constexpr uint64_t RoundUp(uint64_t size, uint64_t multiple) {
  return (size + multiple - 1) / multiple * multiple;
}

/// A record that starts as zeros and is wiped when it goes out of scope.
template <typename T>
struct Wiped : T {
  Wiped() : T() {}
  explicit Wiped(const T& value) : T(value) {}
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;
  ~Wiped() { explicit_bzero(static_cast<T*>(this), sizeof(T)); }
};

template <size_t kSize>
struct ByteArray {
  uint8_t bytes[kSize];
};

template <size_t kSize>
using Secret = Wiped<ByteArray<kSize>>;

}  // namespace cipherkit
