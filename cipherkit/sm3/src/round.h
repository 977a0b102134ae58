// The word functions that the plain and the unrolled compression share.
#pragma once

#include <array>
#include <cstdint>

namespace sm3 {

constexpr uint32_t kBlockSize = 64;
constexpr uint32_t kDigestSize = 32;

constexpr uint32_t Rotate(uint32_t x, uint32_t bits) { return (x << (bits & 31)) | (x >> (-bits & 31)); }

constexpr uint32_t P0(uint32_t x) { return x ^ Rotate(x, 9) ^ Rotate(x, 17); }
constexpr uint32_t P1(uint32_t x) { return x ^ Rotate(x, 15) ^ Rotate(x, 23); }

constexpr uint32_t RoundF(uint32_t x, uint32_t y, uint32_t z, uint32_t round) {
  return round < 16 ? x ^ (y ^ z) : (y & z) | (x & (y | z));
}

constexpr uint32_t RoundG(uint32_t x, uint32_t y, uint32_t z, uint32_t round) {
  return round < 16 ? x ^ (y ^ z) : z ^ (x & (y ^ z));
}

/// Message word j from the words 16, 13, 9, 6 and 3 places before it.
constexpr uint32_t Expand(uint32_t w16, uint32_t w13, uint32_t w9, uint32_t w6, uint32_t w3) {
  return P1(w16 ^ w9 ^ Rotate(w3, 15)) ^ Rotate(w13, 7) ^ w6;
}

inline constexpr auto kRoundConstants = [] {
  std::array<uint32_t, 64> constants{};
  for (uint32_t j = 0; j < 64; ++j) constants[j] = Rotate(j < 16 ? 0x79CC4519 : 0x7A879D8A, j);
  return constants;
}();

inline uint32_t LoadWord(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline void StoreWord(uint32_t word, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(word >> (24 - 8 * i));
}

/// Folds `count` whole blocks into `state`, straight from the input.
void CompressBlocks(uint32_t state[8], const uint8_t* blocks, uint32_t count);

}  // namespace sm3
