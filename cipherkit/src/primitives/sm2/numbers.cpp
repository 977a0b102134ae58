/*
 * Implements modular arithmetic once, as templates over the modulus, and exposes it for P and for
 * N. Add and Subtract correct by at most one modulus, through masks instead of branches;
 * Montgomery multiplies limb by limb and leaves a factor of 2^-256. Field elements carry a factor
 * of 2^256 to make up for it, so one Montgomery call is their product, while scalars are plain
 * numbers and need a second call.
 */
#include "primitives/sm2/numbers.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "primitives/bytes.h"

#define SM2_INLINE [[gnu::always_inline]] inline
#define SM2_UNROLL _Pragma("GCC unroll 4")

namespace cipherkit::sm2 {
namespace {

using Wide = unsigned __int128;
using Carry = unsigned char;

constexpr ecc_num kOne = {1, 0, 0, 0};

SM2_INLINE uint64_t AddLimb(uint64_t a, uint64_t b, Carry& carry) {
#if defined(__x86_64__)
  unsigned long long sum;
  carry = _addcarry_u64(carry, a, b, &sum);
#else
  const Wide sum = Wide{a} + b + carry;
  carry = static_cast<Carry>(sum >> 64);
#endif
  return static_cast<uint64_t>(sum);
}

SM2_INLINE uint64_t SubtractLimb(uint64_t a, uint64_t b, Carry& borrow) {
#if defined(__x86_64__)
  unsigned long long difference;
  borrow = _subborrow_u64(borrow, a, b, &difference);
#else
  const Wide difference = Wide{a} - b - borrow;
  // A negative difference wraps around 2^128 and sets the top bit, while any other is below 2^64:
  // 0 - 1 gives 2^128 - 1, so the borrow is 1.
  borrow = static_cast<Carry>(difference >> 127);
#endif
  return static_cast<uint64_t>(difference);
}

SM2_INLINE ecc_num Sum(const ecc_num& a, const ecc_num& b, Carry& carry) {
  // Braces evaluate their elements from left to right, so the carry passes from the lowest limb to
  // the highest.
  return {AddLimb(a[0], b[0], carry), AddLimb(a[1], b[1], carry), AddLimb(a[2], b[2], carry),
          AddLimb(a[3], b[3], carry)};
}

SM2_INLINE ecc_num Difference(const ecc_num& a, const ecc_num& b, Carry& borrow) {
  return {SubtractLimb(a[0], b[0], borrow), SubtractLimb(a[1], b[1], borrow),
          SubtractLimb(a[2], b[2], borrow), SubtractLimb(a[3], b[3], borrow)};
}

/// Reduces `top` * 2^256 + `a`, which is below twice the modulus.
template <const Modulus& kModulus>
SM2_INLINE ecc_num ReduceOnce(const ecc_num& a, uint64_t top) {
  Carry borrow = 0;
  const ecc_num reduced = Difference(a, kModulus.value, borrow);
  // A borrow that `top` cannot absorb means the value was below the modulus already, and `a` is
  // kept.
  SubtractLimb(top, 0, borrow);
  return Select(MaskOf(borrow), a, reduced);
}

template <const Modulus& kModulus>
SM2_INLINE ecc_num Add(const ecc_num& a, const ecc_num& b) {
  Carry carry = 0;
  const ecc_num sum = Sum(a, b, carry);
  return ReduceOnce<kModulus>(sum, carry);
}

template <const Modulus& kModulus>
SM2_INLINE ecc_num Subtract(const ecc_num& a, const ecc_num& b) {
  Carry borrow = 0, carry = 0;
  const ecc_num difference = Difference(a, b, borrow);
  // After a borrow the difference is 2^256 too high; adding the modulus carries out of the top
  // limb, and dropping that carry sets it right.
  return Sum(difference, Select(MaskOf(borrow), kModulus.value, {}), carry);
}

/// The running sum of a Montgomery product.
struct Accumulator {
  ecc_num low{};
  uint64_t high = 0;
  uint64_t overflow = 0;

  SM2_INLINE void AddProduct(const ecc_num& a, uint64_t factor) {
    ecc_num lower, upper;
    SM2_UNROLL
    for (int i = 0; i < 4; ++i) {
      const Wide product = Wide{a[i]} * factor;
      lower[i] = static_cast<uint64_t>(product);
      upper[i] = static_cast<uint64_t>(product >> 64);
    }
    Carry carry = 0;
    const ecc_num row = Sum(lower, {0, upper[0], upper[1], upper[2]}, carry);
    const uint64_t row_top = AddLimb(upper[3], 0, carry);
    carry = 0;
    low = Sum(low, row, carry);
    high = AddLimb(high, row_top, carry);
    overflow = AddLimb(overflow, 0, carry);
  }

  /// Adds the multiple of the modulus that clears the lowest limb, and drops that limb.
  template <const Modulus& kModulus>
  SM2_INLINE void DropLimb() {
    if constexpr (kModulus.value[0] == P.value[0]) {
      // (P + 1) / 2^64 is 2^192 - 2^160 - 2^32 + 1, so the multiple takes only shifts.
      const uint64_t m = low[0];
      Carry borrow = 0, carry = 0;
      // m * P is m * (P + 1) - m, and the -m clears the lowest limb. What remains, divided by
      // 2^64, is m * (2^192 + 1) less m * (2^160 + 2^32), the two operands here.
      const ecc_num multiple = Difference({m, 0, 0, m}, {m << 32, m >> 32, m << 32, m >> 32}, borrow);
      low = Sum({low[1], low[2], low[3], high}, multiple, carry);
      high = AddLimb(overflow, 0, carry);
    } else {
      // The factor makes the lowest limb of the sum 0 modulo 2^64, so dropping it loses nothing.
      AddProduct(kModulus.value, low[0] * kModulus.negated_inverse);
      low = {low[1], low[2], low[3], high};
      high = overflow;
    }
    overflow = 0;
  }
};

/// a * b / 2^256.
template <const Modulus& kModulus>
ecc_num Montgomery(const ecc_num& a, const ecc_num& b) {
  Accumulator sum;
  SM2_UNROLL
  for (int i = 0; i < 4; ++i) {
    sum.AddProduct(a, b[i]);
    sum.DropLimb<kModulus>();
  }
  // It is enough that one factor is below the modulus: the sum then stays below twice the modulus
  // and one subtraction reduces it. ToElement() relies on this for numbers of P and above.
  return ReduceOnce<kModulus>(sum.low, sum.high);
}

/// Base and result are in Montgomery form.
template <const Modulus& kModulus>
ecc_num Raise(const ecc_num& base, const ecc_num& exponent) {
  ecc_num powers[16] = {Montgomery<kModulus>(kOne, kModulus.r_squared)};
  for (int i = 1; i < 16; ++i) powers[i] = Montgomery<kModulus>(powers[i - 1], base);
  ecc_num result = powers[0];
  for (int bit = 252; bit >= 0; bit -= 4) {
    for (int i = 0; i < 4; ++i) result = Montgomery<kModulus>(result, result);
    // Takes the exponent four bits at a time from the top. For 0x35, the digit 3 gives base^3,
    // four squarings base^48, and the digit 5 base^53; a digit of 0 multiplies by one.
    result = Montgomery<kModulus>(result, powers[exponent[bit / 64] >> (bit % 64) & 15]);
  }
  return result;
}

/// By Fermat's little theorem, which unlike Euclid takes the same steps for every operand.
template <const Modulus& kModulus>
ecc_num Invert(const ecc_num& a) {
  ecc_num exponent = kModulus.value;
  exponent[0] -= 2;
  return Raise<kModulus>(a, exponent);
}

}  // namespace

ecc_num LoadNumber(const uint8_t* bytes) {
  return {LoadBig<uint64_t>(bytes + 24), LoadBig<uint64_t>(bytes + 16), LoadBig<uint64_t>(bytes + 8),
          LoadBig<uint64_t>(bytes)};
}

void StoreNumber(const ecc_num& number, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) StoreBig(number[3 - i], bytes + 8 * i);
}

bool compare(const ecc_num& a, const ecc_num& b) {
  Carry borrow = 0;
  Difference(a, b, borrow);
  return borrow == 0;
}

Element ToElement(const ecc_num& number) { return {Montgomery<P>(number, P.r_squared)}; }
ecc_num ToNumber(const Element& element) { return Montgomery<P>(element.limbs, kOne); }

Element add(const Element& a, const Element& b) { return {Add<P>(a.limbs, b.limbs)}; }
Element sub(const Element& a, const Element& b) { return {Subtract<P>(a.limbs, b.limbs)}; }
Element mul(const Element& a, const Element& b) { return {Montgomery<P>(a.limbs, b.limbs)}; }
Element squ(const Element& a) { return mul(a, a); }
Element inv(const Element& a) { return {Invert<P>(a.limbs)}; }

Element Power(const Element& base, const ecc_num& exponent) { return {Raise<P>(base.limbs, exponent)}; }

// One subtraction is enough for any 256-bit number, as 2 * N is above 2^256.
ecc_num modorder(const ecc_num& a) { return ReduceOnce<N>(a, 0); }
ecc_num modadd(const ecc_num& a, const ecc_num& b) { return Add<N>(a, b); }
ecc_num modsub(const ecc_num& a, const ecc_num& b) { return Subtract<N>(a, b); }

ecc_num mulmodorder(const ecc_num& a, const ecc_num& b) {
  // The first product is a * b / 2^256; the second, by 2^512 / 2^256, brings it back to a * b.
  return Montgomery<N>(Montgomery<N>(a, b), N.r_squared);
}

ecc_num modinv(const ecc_num& a) { return Montgomery<N>(Invert<N>(Montgomery<N>(a, N.r_squared)), kOne); }

bool IsScalar(const ecc_num& a) { return (IsZero(a) | MaskOf(compare(a, N.value))) == 0; }

}  // namespace cipherkit::sm2
