#include "primitives/sm2/curve.h"

#include <algorithm>
#include <cstdlib>

namespace cipherkit::sm2 {
namespace {

/// 2^256 - P, which is 1 in Montgomery form.
constexpr Element kOne = {{1, 0xFFFFFFFF, 0, 0x100000000}};

template <typename Point>
using Table = std::array<Point, 16>;

Element Twice(const Element& a) { return add(a, a); }

Element Pick(Mask mask, const Element& yes, const Element& no) { return {Select(mask, yes.limbs, no.limbs)}; }

ecc_affine_point Pick(Mask mask, const ecc_affine_point& yes, const ecc_affine_point& no) {
  return {Pick(mask, yes.x, no.x), Pick(mask, yes.y, no.y)};
}

ecc_jacobian_point Pick(Mask mask, const ecc_jacobian_point& yes, const ecc_jacobian_point& no) {
  return {Pick(mask, yes.x, no.x), Pick(mask, yes.y, no.y), Pick(mask, yes.z, no.z)};
}

/// Reads every entry, so that the cache does not tell which one was wanted.
template <typename Point>
Point Lookup(const Table<Point>& table, uint64_t index) {
  Point found = table[0];
  for (uint64_t i = 1; i < table.size(); ++i) found = Pick(MaskOf(i == index), table[i], found);
  return found;
}

ecc_jacobian_point ToJacobian(const ecc_affine_point& point) {
  return {point.x, point.y, Pick(IsInfinity(point), Element{}, kOne)};
}

Element RightHandSide(const Element& x) { return add(mul(add(squ(x), ToElement(A)), x), ToElement(B)); }

/// a + b, given both over the common denominator `z`.
ecc_jacobian_point AddScaled(const ecc_jacobian_point& a, const ecc_jacobian_point& b,
                             const ecc_affine_point& scaled_a, const ecc_affine_point& scaled_b,
                             const Element& z) {
  const Element h = sub(scaled_b.x, scaled_a.x);
  const Element r = sub(scaled_b.y, scaled_a.y);
  const Mask a_is_infinity = IsZero(a.z.limbs);
  const Mask b_is_infinity = IsZero(b.z.limbs);
  // Never taken while multiplying by a scalar below N: the running multiple and the table's have no
  // bit in common.
  if (IsZero(h.limbs) & IsZero(r.limbs) & ~a_is_infinity & ~b_is_infinity) return projpointdouble(a);

  const Element h2 = squ(h);
  const Element h3 = mul(h2, h);
  const Element v = mul(scaled_a.x, h2);
  ecc_jacobian_point sum;
  sum.x = sub(sub(squ(r), h3), Twice(v));
  sum.y = sub(mul(r, sub(v, sum.x)), mul(scaled_a.y, h3));
  sum.z = mul(z, h);
  return Pick(a_is_infinity, b, Pick(b_is_infinity, a, sum));
}

/// The coordinates of a point whose denominator is multiplied by `z`.
ecc_affine_point Scale(const Element& x, const Element& y, const Element& z) {
  const Element z2 = squ(z);
  return {mul(x, z2), mul(y, mul(z2, z))};
}

/// Entry i of table t is the sum of 2^(64 j + 32 t) G over the bits j of i.
std::array<Table<ecc_affine_point>, 2> MakeBaseTables() {
  std::array<Table<ecc_affine_point>, 2> tables{};
  ecc_jacobian_point tooth = {ToElement(G[0]), ToElement(G[1]), kOne};
  for (size_t bit = 1; bit < 16; bit *= 2) {
    for (auto& table : tables) {
      for (size_t i = 0; i < bit; ++i) table[bit + i] = ToAffine(mixpointadd(tooth, table[i]));
      for (int i = 0; i < 32; ++i) tooth = projpointdouble(tooth);
    }
  }
  return tables;
}

uint64_t CombIndex(const ecc_num& k, int bit) {
  return (k[0] >> bit & 1) | (k[1] >> bit & 1) << 1 | (k[2] >> bit & 1) << 2 | (k[3] >> bit & 1) << 3;
}

/// The odd multiples P, 3P, ..., 15P that a width of five takes.
constexpr int kWindowBits = 5;
using OddMultiples = std::array<ecc_jacobian_point, 1 << (kWindowBits - 2)>;

/// k as digits 0 or odd in [-15, 15], least significant first, at most one of any five in a row not
/// 0, whose sum times the powers of two is k. One more digit than k has bits, for the carry.
std::array<int8_t, 257> SignedWindows(const ecc_num& number) {
  std::array<uint64_t, 5> k = {number[0], number[1], number[2], number[3], 0};
  std::array<int8_t, 257> digits{};
  for (int8_t& digit : digits) {
    if (k[0] & 1) {
      const int window = static_cast<int>(k[0] & ((1 << kWindowBits) - 1));
      digit = static_cast<int8_t>(window >= 1 << (kWindowBits - 1) ? window - (1 << kWindowBits) : window);
      // k - digit, which makes the low five bits 0.
      if (digit > 0) {
        uint64_t borrow = static_cast<uint64_t>(digit);
        for (uint64_t& limb : k) {
          const uint64_t before = limb;
          limb -= borrow;
          borrow = limb > before;
        }
      } else {
        uint64_t carry = static_cast<uint64_t>(-digit);
        for (uint64_t& limb : k) {
          limb += carry;
          carry = limb < carry;
        }
      }
    }
    for (size_t i = 0; i + 1 < k.size(); ++i) k[i] = k[i] >> 1 | k[i + 1] << 63;
    k.back() >>= 1;
  }
  return digits;
}

ecc_jacobian_point Negated(const ecc_jacobian_point& point) { return {point.x, sub({}, point.y), point.z}; }

}  // namespace

ecc_affine_point LoadPoint(const uint8_t* bytes) {
  return {ToElement(LoadNumber(bytes)), ToElement(LoadNumber(bytes + kNumberSize))};
}

void StorePoint(const ecc_affine_point& point, uint8_t* bytes) {
  StoreNumber(ToNumber(point.x), bytes);
  StoreNumber(ToNumber(point.y), bytes + kNumberSize);
}

std::optional<ecc_affine_point> LoadForeignPoint(const uint8_t* bytes) {
  if (compare(LoadNumber(bytes), P.value) || compare(LoadNumber(bytes + kNumberSize), P.value)) {
    return std::nullopt;
  }
  const ecc_affine_point point = LoadPoint(bytes);
  return pointVerify(point) ? std::optional(point) : std::nullopt;
}

bool pointVerify(const ecc_affine_point& point) { return squ(point.y).limbs == RightHandSide(point.x).limbs; }

Mask IsInfinity(const ecc_affine_point& point) { return IsZero(point.x.limbs) & IsZero(point.y.limbs); }

ecc_affine_point ToAffine(const ecc_jacobian_point& point) { return Scale(point.x, point.y, inv(point.z)); }

ecc_jacobian_point projpointdouble(const ecc_jacobian_point& q) {
  // With A = -3, 3 x^2 + A z^4 factors.
  const Element z2 = squ(q.z);
  const Element third = mul(sub(q.x, z2), add(q.x, z2));
  const Element m = add(Twice(third), third);
  const Element two_y2 = Twice(squ(q.y));
  const Element s = Twice(mul(q.x, two_y2));
  ecc_jacobian_point result;
  result.x = sub(squ(m), Twice(s));
  result.y = sub(mul(m, sub(s, result.x)), Twice(squ(two_y2)));
  result.z = Twice(mul(q.y, q.z));
  return result;
}

ecc_jacobian_point projpointadd(const ecc_jacobian_point& a, const ecc_jacobian_point& b) {
  return AddScaled(a, b, Scale(a.x, a.y, b.z), Scale(b.x, b.y, a.z), mul(a.z, b.z));
}

ecc_jacobian_point mixpointadd(const ecc_jacobian_point& a, const ecc_affine_point& b) {
  return AddScaled(a, ToJacobian(b), {a.x, a.y}, Scale(b.x, b.y, a.z), a.z);
}

ecc_affine_point pointadd(const ecc_affine_point& a, const ecc_affine_point& b) {
  return ToAffine(mixpointadd(ToJacobian(a), b));
}

ecc_jacobian_point pointmul(const ecc_affine_point& point, const ecc_num& k) {
  Table<ecc_jacobian_point> multiples{};
  for (size_t i = 1; i < multiples.size(); ++i) multiples[i] = mixpointadd(multiples[i - 1], point);

  ecc_jacobian_point sum{};
  for (int bit = 252; bit >= 0; bit -= 4) {
    for (int i = 0; i < 4; ++i) sum = projpointdouble(sum);
    sum = projpointadd(sum, Lookup(multiples, k[bit / 64] >> (bit % 64) & 15));
  }
  return sum;
}

ecc_jacobian_point PublicPointMul(const ecc_affine_point& point, const ecc_num& k) {
  OddMultiples multiples;
  multiples[0] = ToJacobian(point);
  const ecc_jacobian_point twice = projpointdouble(multiples[0]);
  for (size_t i = 1; i < multiples.size(); ++i) multiples[i] = projpointadd(multiples[i - 1], twice);

  const auto digits = SignedWindows(k);
  ecc_jacobian_point sum{};
  bool started = false;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (started) sum = projpointdouble(sum);
    if (*digit == 0) continue;
    const ecc_jacobian_point& multiple = multiples[std::abs(*digit) / 2];
    sum = projpointadd(sum, *digit > 0 ? multiple : Negated(multiple));
    started = true;
  }
  return sum;
}

ecc_jacobian_point basepointmul(const ecc_num& k) {
  static const auto tables = MakeBaseTables();
  const auto& [base_table_1, base_table_2] = tables;
  ecc_jacobian_point sum{};
  for (int bit = 31; bit >= 0; --bit) {
    sum = projpointdouble(sum);
    sum = mixpointadd(sum, Lookup(base_table_1, CombIndex(k, bit)));
    sum = mixpointadd(sum, Lookup(base_table_2, CombIndex(k, bit + 32)));
  }
  return sum;
}

void compress_point(const uint8_t* point, uint8_t* compressed) {
  std::copy_n(point, kNumberSize, compressed);
  compressed[kNumberSize] = point[kPointSize - 1] & 1;
}

bool decompress_point(const uint8_t* compressed, uint8_t* point) {
  // (P + 1) / 4: P is 3 modulo 4, so this power is a square root where there is one.
  constexpr ecc_num kRootExponent = {0x4000000000000000, 0xFFFFFFFFC0000000, 0xFFFFFFFFFFFFFFFF,
                                     0x3FFFFFFFBFFFFFFF};
  const uint8_t parity = compressed[kNumberSize];
  if (parity > 1) return false;
  const Element x = ToElement(LoadNumber(compressed));
  const Element y = Power(RightHandSide(x), kRootExponent);
  if (!pointVerify({x, y})) return false;
  StorePoint({x, (ToNumber(y)[0] & 1) == parity ? y : sub({}, y)}, point);
  return true;
}

}  // namespace cipherkit::sm2
