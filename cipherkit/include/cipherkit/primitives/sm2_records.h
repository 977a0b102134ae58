// The records in which SM2 keys and envelopes are stored and sent.
#pragma once

#include <cstdint>

/// A 32-bit little-endian word at any address; reads and assigns like an integer.
struct le_word {
  uint8_t bytes[4];

  constexpr operator uint32_t() const {
    return bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
  }
  constexpr le_word& operator=(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return *this;
  }
};

struct ecc_public_key {
  le_word bits;       ///< Written as 256, never checked.
  uint8_t point[64];  ///< x, then y, big-endian.
};

struct ecc_private_key {
  le_word bits;
  uint8_t key[32];
};

/// An SM2 envelope of up to 136 bytes.
struct ecc_cipher_record {
  le_word length;
  uint8_t c1[64];
  uint8_t c2[136];  ///< Behind its `length` bytes, as much of a second copy of C3 as fits.
  uint8_t c3[32];
};

static_assert(sizeof(ecc_public_key) == 68 && sizeof(ecc_private_key) == 36);
static_assert(sizeof(ecc_cipher_record) == 236);
