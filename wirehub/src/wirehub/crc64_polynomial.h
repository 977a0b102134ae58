#pragma once

#include <cstdint>

/// Arithmetic modulo the polynomial of the CRC.
namespace wirehub::crc64 {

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

/// The factor of a carry-less multiply that moves a CRC past `count` bytes, one x short because the
/// product of two reflected polynomials comes out one bit short.
constexpr uint64_t FactorPast(uint64_t count) { return Multiply(ZeroBytes(count - 1), kOne >> 7); }

}  // namespace wirehub::crc64
