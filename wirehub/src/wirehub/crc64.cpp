/*
 * Computes the checksum in two stages: a folding kernel, if one takes the input, shrinks the
 * leading bytes to sixteen, and the table handles those and the rest, eight bytes at a time and
 * then singly.
 */
#include "wirehub/crc64.h"

#include <endian.h>

#include <array>
#include <cstring>

#include "wirehub/crc64_fold.h"
#include "wirehub/crc64_polynomial.h"

namespace wirehub {
namespace {

/// Row k holds the CRC of a byte followed by k zero bytes.
constexpr auto crc64_little_table = [] {
  std::array<std::array<uint64_t, 256>, 8> table{};
  for (size_t byte = 0; byte < 256; ++byte) {
    uint64_t crc = byte;
    for (auto& row : table) {
      // `crc` carries over from row to row, so row 0 is eight steps from the byte and row 7 is
      // sixty-four.
      for (int bit = 0; bit < 8; ++bit) crc = crc64::TimesX(crc);
      row[byte] = crc;
    }
  }
  return table;
}();

inline uint64_t UpdateWithWord(uint64_t crc, const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  // After the conversion the first byte is the lowest. Seven more bytes follow it, hence row 7;
  // the last byte uses row 0.
  word = le64toh(word) ^ crc;
  const auto& rows = crc64_little_table;
  return rows[7][word & 0xFF] ^ rows[6][(word >> 8) & 0xFF] ^ rows[5][(word >> 16) & 0xFF] ^
         rows[4][(word >> 24) & 0xFF] ^ rows[3][(word >> 32) & 0xFF] ^ rows[2][(word >> 40) & 0xFF] ^
         rows[1][(word >> 48) & 0xFF] ^ rows[0][word >> 56];
}

uint64_t UpdateWithTable(uint64_t crc, const uint8_t* bytes, uint64_t length) {
  for (; length >= 8; bytes += 8, length -= 8) crc = UpdateWithWord(crc, bytes);
  for (; length > 0; ++bytes, --length) crc = crc64_little_table[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace

namespace crc64 {

uint64_t Update(size_t first_kernel, uint64_t crc, const void* data, uint64_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Undoes the inversion at the end of the previous call, which is what lets results be chained.
  crc = ~crc;
  Folded folded;
  if (const uint64_t taken = Fold(first_kernel, crc, bytes, length, folded)) {
    // Starts from 0 because the fold has already worked `crc` in. Of 200 bytes, a kernel with
    // 64-byte blocks takes 192 and leaves 8, one table word.
    crc = UpdateWithTable(0, folded.data(), folded.size());
    bytes += taken;
    length -= taken;
  }
  return ~UpdateWithTable(crc, bytes, length);
}

}  // namespace crc64

uint64_t crc64_update(uint64_t crc, const void* data, uint64_t length) {
  return crc64::Update(0, crc, data, length);
}

uint64_t crc64_combine(uint64_t crc1, uint64_t crc2, uint64_t length2) {
  // Moves the first CRC past `length2` bytes, then adds the second by XOR.
  return length2 == 0 ? crc1 : crc64::Multiply(crc1, crc64::ZeroBytes(length2)) ^ crc2;
}

}  // namespace wirehub
