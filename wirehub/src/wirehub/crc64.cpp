#include "wirehub/crc64.h"

#include <endian.h>

#include <array>
#include <cstring>

namespace wirehub {
namespace {

constexpr uint64_t kPolynomial = 0xC96C5795D7870F42;  // ECMA-182, reflected

// Polynomials are reflected: the top bit is x^0.
constexpr uint64_t kOne = uint64_t{1} << 63;

constexpr uint64_t TimesX(uint64_t value) { return (value >> 1) ^ (value & 1 ? kPolynomial : 0); }

constexpr uint64_t Multiply(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  for (uint64_t term = kOne; term != 0; term >>= 1, b = TimesX(b)) {
    if (a & term) product ^= b;
  }
  return product;
}

/// The factor that moves a CRC past `count` zero bytes.
constexpr uint64_t ZeroBytes(uint64_t count) {
  uint64_t factor = kOne;
  for (uint64_t power = kOne >> 8; count != 0; count >>= 1, power = Multiply(power, power)) {
    if (count & 1) factor = Multiply(factor, power);
  }
  return factor;
}

/// Row k holds the CRC of a byte followed by k zero bytes.
constexpr auto crc64_little_table = [] {
  std::array<std::array<uint64_t, 256>, 8> table{};
  for (size_t byte = 0; byte < 256; ++byte) {
    uint64_t crc = byte;
    for (auto& row : table) {
      for (int bit = 0; bit < 8; ++bit) crc = TimesX(crc);
      row[byte] = crc;
    }
  }
  return table;
}();

inline uint64_t UpdateWithWord(uint64_t crc, const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  word = le64toh(word) ^ crc;
  const auto& rows = crc64_little_table;
  return rows[7][word & 0xFF] ^ rows[6][(word >> 8) & 0xFF] ^ rows[5][(word >> 16) & 0xFF] ^
         rows[4][(word >> 24) & 0xFF] ^ rows[3][(word >> 32) & 0xFF] ^ rows[2][(word >> 40) & 0xFF] ^
         rows[1][(word >> 48) & 0xFF] ^ rows[0][word >> 56];
}

constexpr size_t kLaneBytes = 4096;
constexpr size_t kBlockBytes = 4 * kLaneBytes;

// Each step waits for the table look-ups of the one before; four independent lanes overlap them.
uint64_t UpdateWithBlock(uint64_t crc, const uint8_t* block) {
  constexpr uint64_t kPastLane = ZeroBytes(kLaneBytes);
  uint64_t second = 0, third = 0, fourth = 0;
  for (const uint8_t* word = block; word < block + kLaneBytes; word += 8) {
    crc = UpdateWithWord(crc, word);
    second = UpdateWithWord(second, word + kLaneBytes);
    third = UpdateWithWord(third, word + 2 * kLaneBytes);
    fourth = UpdateWithWord(fourth, word + 3 * kLaneBytes);
  }
  for (const uint64_t lane : {second, third, fourth}) crc = Multiply(kPastLane, crc) ^ lane;
  return crc;
}

}  // namespace

uint64_t crc64_update(uint64_t crc, const void* data, uint64_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  crc = ~crc;
  for (; length >= kBlockBytes; bytes += kBlockBytes, length -= kBlockBytes) {
    crc = UpdateWithBlock(crc, bytes);
  }
  for (; length >= 8; bytes += 8, length -= 8) crc = UpdateWithWord(crc, bytes);
  for (; length > 0; ++bytes, --length) crc = crc64_little_table[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint64_t crc64_combine(uint64_t crc1, uint64_t crc2, uint64_t length2) {
  return length2 == 0 ? crc1 : Multiply(crc1, ZeroBytes(length2)) ^ crc2;
}

}  // namespace wirehub
