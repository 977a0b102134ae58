// 256-bit arithmetic modulo the curve's prime P and its group order N.
// No branch and no memory index here depends on an operand.
#pragma once

#include <array>
#include <cstdint>

namespace cipherkit::sm2 {

constexpr uint32_t kNumberSize = 32;

/// The least significant limb first.
using ecc_num = std::array<uint64_t, 4>;

/// All ones for true, all zeros for false.
using Mask = uint64_t;

struct Modulus {
  ecc_num value;
  uint64_t negated_inverse;  ///< -1 / value modulo 2^64.
  ecc_num r_squared;         ///< 2^512 modulo value.
};

inline constexpr Modulus P = {
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF00000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFEFFFFFFFF},
    1,
    {0x0000000200000003, 0x00000002FFFFFFFF, 0x0000000100000001, 0x0000000400000002}};
inline constexpr Modulus N = {
    {0x53BBF40939D54123, 0x7203DF6B21C6052B, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFEFFFFFFFF},
    0x327F9E8872350975,
    {0x901192AF7C114F20, 0x3464504ADE6FA2FA, 0x620FC84C3AFFE0D4, 0x1EB5E412A22B3D3B}};

/// 32 bytes, big-endian.
ecc_num LoadNumber(const uint8_t* bytes);
void StoreNumber(const ecc_num& number, uint8_t* bytes);

/// Hides from the compiler that a mask has only two values, or it might branch on it.
inline Mask MaskOf(uint64_t bit) {
  Mask mask = 0 - bit;
  asm("" : "+r"(mask));
  return mask;
}

inline Mask IsZero(const ecc_num& a) { return MaskOf((a[0] | a[1] | a[2] | a[3]) == 0); }

inline ecc_num Select(Mask mask, const ecc_num& yes, const ecc_num& no) {
  const auto limb = [&](int i) { return no[i] ^ (mask & (yes[i] ^ no[i])); };
  return {limb(0), limb(1), limb(2), limb(3)};
}

/// True when a >= b.
bool compare(const ecc_num& a, const ecc_num& b);

/// An element of the field in Montgomery form (times 2^256 modulo P), fully reduced.
struct Element {
  ecc_num limbs;
};

Element ToElement(const ecc_num& number);
ecc_num ToNumber(const Element& element);

Element add(const Element& a, const Element& b);
Element sub(const Element& a, const Element& b);
Element mul(const Element& a, const Element& b);
Element squ(const Element& a);
/// The exponent is public.
Element Power(const Element& base, const ecc_num& exponent);
/// 0 for 0.
Element inv(const Element& a);

// Scalars: plain numbers below N, except the argument of modorder.

ecc_num modorder(const ecc_num& a);
ecc_num modadd(const ecc_num& a, const ecc_num& b);
ecc_num modsub(const ecc_num& a, const ecc_num& b);
ecc_num mulmodorder(const ecc_num& a, const ecc_num& b);
/// 0 for 0.
ecc_num modinv(const ecc_num& a);

/// True for 1 to N - 1.
bool IsScalar(const ecc_num& a);

}  // namespace cipherkit::sm2
