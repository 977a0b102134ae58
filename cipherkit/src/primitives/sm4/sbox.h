// The SM4 S-box, derived at compile time from its algebraic form S(x) = A(A(x)^-1) in GF(2^8).
// All fields of that size are isomorphic, so a change of basis lets the inversion of the
// processor's AES or GFNI instructions serve.
#pragma once

#include <array>
#include <cstdint>

namespace cipherkit::sm4 {

constexpr unsigned kSm4Polynomial = 0x1F5;
constexpr unsigned kAesPolynomial = 0x11B;

using ByteMap = std::array<uint8_t, 256>;

template <typename Function>
constexpr ByteMap Tabulate(Function function) {
  ByteMap map{};
  for (unsigned x = 0; x < 256; ++x) map[x] = static_cast<uint8_t>(function(x));
  return map;
}

constexpr ByteMap Reversed(const ByteMap& map) {
  ByteMap reversed{};
  for (unsigned x = 0; x < 256; ++x) reversed[map[x]] = static_cast<uint8_t>(x);
  return reversed;
}

constexpr unsigned Multiply(unsigned a, unsigned b, unsigned polynomial) {
  unsigned product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= polynomial;
  }
  return product;
}

/// x^254, which also maps 0 to 0.
constexpr unsigned Invert(unsigned x, unsigned polynomial) {
  unsigned result = 1;
  for (int i = 0; i < 7; ++i) {
    x = Multiply(x, x, polynomial);
    result = Multiply(result, x, polynomial);
  }
  return result;
}

/// The circulant matrix with this first row, then the constant.
constexpr unsigned Affine(unsigned x, unsigned row, unsigned constant) {
  for (int bit = 0; bit < 8; ++bit) {
    constant ^= static_cast<unsigned>(__builtin_parity(x & (row << bit | row >> (8 - bit)))) << bit;
  }
  return constant;
}

constexpr unsigned Sm4Affine(unsigned x) { return Affine(x, 0xA7, 0xD3); }
constexpr unsigned AesAffine(unsigned x) { return Affine(x, 0xF1, 0x63); }

inline constexpr ByteMap kSbox =
    Tabulate([](unsigned x) { return Sm4Affine(Invert(Sm4Affine(x), kSm4Polynomial)); });
static_assert(kSbox[0] == 0xD6 && kSbox[1] == 0x90 && kSbox[255] == 0x48);

/// The binary polynomial `bits` at `point` of the AES field.
constexpr unsigned Evaluate(unsigned bits, unsigned point) {
  unsigned value = 0;
  for (int bit = 8; bit >= 0; --bit) {
    value = Multiply(value, point, kAesPolynomial) ^ (bits >> bit & 1);
  }
  return value;
}

inline constexpr ByteMap kToAesField = [] {
  unsigned root = 2;
  while (Evaluate(kSm4Polynomial, root) != 0) ++root;
  return Tabulate([root](unsigned x) { return Evaluate(x, root); });
}();
inline constexpr ByteMap kFromAesField = Reversed(kToAesField);
inline constexpr ByteMap kUndoAesAffine = Reversed(Tabulate(AesAffine));

// The affine maps that turn the AES field's inversion, or the AES S-box, into SM4's S-box.
inline constexpr ByteMap kBeforeInversion = Tabulate([](unsigned x) { return kToAesField[Sm4Affine(x)]; });
inline constexpr ByteMap kAfterInversion = Tabulate([](unsigned x) { return Sm4Affine(kFromAesField[x]); });
inline constexpr ByteMap kAfterAesSbox =
    Tabulate([](unsigned x) { return kAfterInversion[kUndoAesAffine[x]]; });

}  // namespace cipherkit::sm4
