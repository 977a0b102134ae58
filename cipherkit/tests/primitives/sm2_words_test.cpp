// The SM2 arithmetic on words, against OpenSSL's numbers and curve.
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include <array>
#include <memory>
#include <random>

#include "gtest/gtest.h"
#include "primitives/sm2/word_operations.h"

namespace {

using Number = std::array<uint32_t, 8>;
using Wide = std::array<uint32_t, 16>;
using Affine = std::array<uint32_t, 16>;
using Jacobian = std::array<uint32_t, 24>;

// Lets a Bn free its number on every way out of a scope.
struct BnDeleter {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;

// Words run from the lowest to the highest, so {0, 1} is 2^32. from and count pick out part of a
// longer array, as in ToBn(q, 16, 8) for the Z of a Jacobian point.
template <size_t kWords>
Bn ToBn(const std::array<uint32_t, kWords>& words, size_t from = 0, size_t count = kWords) {
  Bn bn(BN_new());
  // Starts at the top word. The decrement sits in the condition, so i takes from + count - 1 down
  // to from and never wraps below zero, even when from is 0.
  for (size_t i = from + count; i-- > from;) {
    BN_lshift(bn.get(), bn.get(), 32);
    BN_add_word(bn.get(), words[i]);
  }
  return bn;
}

// The value must fit in 256 bits. Padding to 32 bytes keeps leading zeros, so small numbers land
// in the right words.
Number ToNumber(const BIGNUM* bn) {
  uint8_t bytes[32];
  BN_bn2binpad(bn, bytes, 32);
  Number number;
  for (int i = 0; i < 8; ++i) {
    // Bytes 0 to 3 are the most significant and go to word 7. The first byte is widened to
    // unsigned before its shift, since a shift by 24 could overflow an int.
    number[7 - i] =
        uint32_t{bytes[4 * i]} << 24 | bytes[4 * i + 1] << 16 | bytes[4 * i + 2] << 8 | bytes[4 * i + 3];
  }
  return number;
}

// Copies eight words out of a library constant or half a point, so that they can be compared and
// printed as a value.
Number Of(const uint32_t* words) {
  Number number;
  std::copy(words, words + 8, number.begin());
  return number;
}

const Number kP = Of(P), kN = Of(N);
const Number kOneNumber = {1};

// a must be at least b, because the words cannot carry a sign.
Number Minus(const Number& a, uint32_t b) {
  Bn r = ToBn(a);
  BN_sub_word(r.get(), b);
  return ToNumber(r.get());
}

// Computes the expected results with OpenSSL alone, so the library under test never checks itself.
// Points go in and out as 16 words, x before y, and all zero means infinity. It owns its context
// and group, hence no copying.
class Oracle {
 public:
  Oracle() : context_(BN_CTX_new()), group_(EC_GROUP_new_by_curve_name(NID_sm2)) {}
  ~Oracle() {
    EC_GROUP_free(group_);
    BN_CTX_free(context_);
  }
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;

  // Gives a number from 0 up to but not including the bound, drawn from OpenSSL's generator, so
  // the inputs differ from run to run.
  Number Random(const Number& below) {
    Bn r(BN_new());
    BN_rand_range(r.get(), ToBn(below).get());
    return ToNumber(r.get());
  }

  template <typename Operation>
  Number Modular(Operation operation, const Number& a, const Number& b, const Number& m) {
    // Takes any OpenSSL function of the form (r, a, b, m, context), such as BN_mod_add. The
    // results are fully reduced, so a comparison also fails on a value that is right modulo m but
    // not below it.
    Bn r(BN_new());
    operation(r.get(), ToBn(a).get(), ToBn(b).get(), ToBn(m).get(), context_);
    return ToNumber(r.get());
  }

  Number Reduced(const Wide& c, const Number& m) {
    Bn r(BN_new());
    BN_nnmod(r.get(), ToBn(c).get(), ToBn(m).get(), context_);
    return ToNumber(r.get());
  }

  // Zero has no inverse, so the edge cases state the answer for zero by hand instead of asking
  // here.
  Number Inverse(const Number& a, const Number& m) {
    Bn r(BN_new());
    BN_mod_inverse(r.get(), ToBn(a).get(), ToBn(m).get(), context_);
    return ToNumber(r.get());
  }

  /// k times G (or the point given), affine; all zero for infinity.
  Affine Multiple(const Number& k, const Affine* point = nullptr) {
    EC_POINT* result = EC_POINT_new(group_);
    // EC_POINT_mul takes the generator's scalar as its third argument, and another point with its
    // scalar as the fourth and fifth.
    if (point) {
      EC_POINT* base = Point(*point);
      EC_POINT_mul(group_, result, nullptr, base, ToBn(k).get(), context_);
      EC_POINT_free(base);
    } else {
      EC_POINT_mul(group_, result, ToBn(k).get(), nullptr, nullptr, context_);
    }
    const Affine affine = ToAffine(result);
    EC_POINT_free(result);
    return affine;
  }

  // OpenSSL's addition also handles equal points, opposite points and infinity, so Sum(a, a)
  // serves as the expected doubling.
  Affine Sum(const Affine& a, const Affine& b) {
    EC_POINT *pa = Point(a), *pb = Point(b), *sum = EC_POINT_new(group_);
    EC_POINT_add(group_, sum, pa, pb, context_);
    const Affine affine = ToAffine(sum);
    for (EC_POINT* point : {pa, pb, sum}) EC_POINT_free(point);
    return affine;
  }

  /// Divides out Z with OpenSSL's numbers, never with the library's.
  Affine FromJacobian(const Jacobian& q) {
    // A Jacobian (X, Y, Z) stands for x = X / Z^2 and y = Y / Z^3, with Z in words 16 to 23; Z = 0
    // is infinity.
    const Bn p = ToBn(kP), z = ToBn(q, 16, 8);
    if (BN_is_zero(z.get())) return {};
    Bn z2(BN_new()), z3(BN_new()), x(BN_new()), y(BN_new());
    BN_mod_sqr(z2.get(), z.get(), p.get(), context_);
    // The cube must be formed before the next line replaces the square with its inverse.
    BN_mod_mul(z3.get(), z2.get(), z.get(), p.get(), context_);
    BN_mod_inverse(z2.get(), z2.get(), p.get(), context_);
    BN_mod_inverse(z3.get(), z3.get(), p.get(), context_);
    BN_mod_mul(x.get(), ToBn(q, 0, 8).get(), z2.get(), p.get(), context_);
    BN_mod_mul(y.get(), ToBn(q, 8, 8).get(), z3.get(), p.get(), context_);
    return Join(ToNumber(x.get()), ToNumber(y.get()));
  }

  static Affine Join(const Number& x, const Number& y) {
    Affine point;
    std::copy(x.begin(), x.end(), point.begin());
    std::copy(y.begin(), y.end(), point.begin() + 8);
    return point;
  }

 private:
  // The caller must free the result. All zero can stand for infinity because (0, 0) does not
  // satisfy the curve equation.
  EC_POINT* Point(const Affine& affine) {
    EC_POINT* point = EC_POINT_new(group_);
    Affine zero{};
    if (affine == zero) {
      EC_POINT_set_to_infinity(group_, point);
    } else {
      EC_POINT_set_affine_coordinates(group_, point, ToBn(affine, 0, 8).get(), ToBn(affine, 8, 8).get(),
                                      context_);
    }
    return point;
  }

  Affine ToAffine(const EC_POINT* point) {
    if (EC_POINT_is_at_infinity(group_, point)) return {};
    Bn x(BN_new()), y(BN_new());
    EC_POINT_get_affine_coordinates(group_, point, x.get(), y.get(), context_);
    return Join(ToNumber(x.get()), ToNumber(y.get()));
  }

  BN_CTX* context_;
  EC_GROUP* group_;
};

Affine BasePoint() { return Oracle::Join(Of(G), Of(G + 8)); }

// z must not be zero. With z = 2 the point becomes (4x, 8y, 2), which exercises formulas that a Z
// of 1 would let through.
Jacobian WithZ(const Affine& point, const Number& z, Oracle& oracle) {
  // (x z^2, y z^3, z) stands for the same point.
  Jacobian q{};
  const Number z2 = oracle.Modular(BN_mod_mul, z, z, kP);
  const Number x = oracle.Modular(BN_mod_mul, Of(point.data()), z2, kP);
  const Number y =
      oracle.Modular(BN_mod_mul, Of(point.data() + 8), oracle.Modular(BN_mod_mul, z2, z, kP), kP);
  std::copy(x.begin(), x.end(), q.begin());
  std::copy(y.begin(), y.end(), q.begin() + 8);
  std::copy(z.begin(), z.end(), q.begin() + 16);
  return q;
}

TEST(Sm2Words, EdgeCasesOfTheFieldAndTheOrder) {
  const Number zero{}, one = kOneNumber, p1 = Minus(kP, 1), n1 = Minus(kN, 1);
  Wide wide_one{};
  // Word 8 is the first above 256 bits, so this is 2^256.
  wide_one[8] = 1;
  Wide all_ones;
  all_ones.fill(0xFFFFFFFF);
  Wide n_squared_less{};  // (n - 1)^2
  Oracle oracle;
  {
    // The square needs up to 512 bits, more than ToNumber holds, so it is unpacked into 16 words
    // here.
    Bn square(BN_new());
    BN_CTX* context = BN_CTX_new();
    BN_sqr(square.get(), ToBn(n1).get(), context);
    BN_CTX_free(context);
    uint8_t bytes[64];
    BN_bn2binpad(square.get(), bytes, 64);
    for (int i = 0; i < 16; ++i) {
      n_squared_less[15 - i] =
          uint32_t{bytes[4 * i]} << 24 | bytes[4 * i + 1] << 16 | bytes[4 * i + 2] << 8 | bytes[4 * i + 3];
    }
  }

  struct Case {
    const char* name;
    Number got;
    Number expected;
  };
  Number r;
  // Runs one operation on the shared r and returns a copy, so that later rows do not overwrite the
  // result of earlier ones.
  const auto run = [&r](auto operation) {
    operation();
    return r;
  };
  // Results must be fully reduced: p - 1 + 1 has to give 0, not p. 2^256 mod p is 2^224 + 2^96 -
  // 2^64 + 1, whose words are the ones listed. Both p - 1 and n - 1 act as -1, so their squares
  // are 1. Inverting zero is expected to give zero.
  const Case cases[] = {
      {"add p-1 1", run([&] { add(r.data(), p1.data(), one.data()); }), zero},
      {"add p-1 p-1", run([&] { add(r.data(), p1.data(), p1.data()); }), Minus(kP, 2)},
      {"sub 0 1", run([&] { sub(r.data(), zero.data(), one.data()); }), p1},
      {"mul p-1 p-1", run([&] { mul(r.data(), p1.data(), p1.data()); }), one},
      {"mod 2^256", run([&] { mod(r.data(), wide_one.data()); }), {1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 1}},
      {"mod 2^512-1", run([&] { mod(r.data(), all_ones.data()); }), oracle.Reduced(all_ones, kP)},
      {"inv 1", run([&] { inv(r.data(), one.data()); }), one},
      {"inv 0", run([&] { inv(r.data(), zero.data()); }), zero},
      {"modorder n", run([&] {
         modorder(r.data(), Wide{kN[0], kN[1], kN[2], kN[3], kN[4], kN[5], kN[6], kN[7]}.data());
       }),
       zero},
      {"modorder (n-1)^2", run([&] { modorder(r.data(), n_squared_less.data()); }), one},
      {"modorder 2^512-1", run([&] { modorder(r.data(), all_ones.data()); }), oracle.Reduced(all_ones, kN)},
      {"modadd n-1 1", run([&] { modadd(r.data(), n1.data(), one.data(), N); }), zero},
      {"modsub 0 1", run([&] { modsub(r.data(), zero.data(), one.data(), N); }), n1},
      {"modinv 0", run([&] { modinv(r.data(), zero.data(), N); }), zero},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

  // The answer is 1 when the first number is at least the second, equality included, and 0 when it
  // is smaller.
  EXPECT_EQ(compare(one.data(), one.data()), 1);
  EXPECT_EQ(compare(zero.data(), one.data()), 0);
  // Equal high words leave the decision to the low one. In the next case 2^32 - 1 is below 2^32,
  // so a large low word must not outweigh the higher one.
  EXPECT_EQ(compare(Number{2, 7}.data(), Number{1, 7}.data()), 1);
  EXPECT_EQ(compare(Number{0xFFFFFFFF}.data(), Number{0, 1}.data()), 0);
}

// The output shares storage with an input in most of these calls, so an operation that writes a
// word before it has finished reading would give a wrong result.
TEST(Sm2Words, ArithmeticAgreesWithOpenSslInPlaceToo) {
  Oracle oracle;
  const Number other_modulus = kP;
  for (int round = 0; round < 64; ++round) {
    const Number a = oracle.Random(kP), b = oracle.Random(kP), x = oracle.Random(kN), y = oracle.Random(kN);
    const Number s = oracle.Random(other_modulus), t = oracle.Random(other_modulus);
    Wide c;
    // A bound of {0, 1} is 2^32, so word 0 is a full random word.
    for (auto& word : c) word = oracle.Random(Number{0, 1})[0];
    Number r = a;
    add(r.data(), r.data(), b.data());
    EXPECT_EQ(r, oracle.Modular(BN_mod_add, a, b, kP));
    r = a;
    sub(r.data(), r.data(), b.data());
    EXPECT_EQ(r, oracle.Modular(BN_mod_sub, a, b, kP));
    // Here the output is the second operand; the addition and subtraction above reuse the first.
    r = b;
    mul(r.data(), a.data(), r.data());
    EXPECT_EQ(r, oracle.Modular(BN_mod_mul, a, b, kP));
    r = a;
    squ(r.data(), r.data());
    EXPECT_EQ(r, oracle.Modular(BN_mod_mul, a, a, kP));
    r = a;
    inv(r.data(), r.data());
    EXPECT_EQ(r, oracle.Inverse(a, kP));
    mod(r.data(), c.data());
    EXPECT_EQ(r, oracle.Reduced(c, kP));
    modorder(r.data(), c.data());
    EXPECT_EQ(r, oracle.Reduced(c, kN));
    r = x;
    mulmodorder(r.data(), r.data(), y.data());
    EXPECT_EQ(r, oracle.Modular(BN_mod_mul, x, y, kN));
    // These three routines take the modulus as an argument, so they run with n and with p.
    for (const auto& [u, v, m] : {std::tuple{x, y, kN}, std::tuple{s, t, other_modulus}}) {
      r = u;
      modadd(r.data(), r.data(), v.data(), m.data());
      EXPECT_EQ(r, oracle.Modular(BN_mod_add, u, v, m));
      r = u;
      modsub(r.data(), r.data(), v.data(), m.data());
      EXPECT_EQ(r, oracle.Modular(BN_mod_sub, u, v, m));
      r = u;
      modinv(r.data(), r.data(), m.data());
      EXPECT_EQ(r, oracle.Inverse(u, m));
    }
  }
}

TEST(Sm2Words, PointsAgreeWithOpenSsl) {
  Oracle oracle;
  const Affine g = BasePoint(), zero{};
  // Besides small scalars these are sums of powers of 2^32, from which the base tables are built,
  // then 2^255, n - 1, and finally n and 0, which both give infinity.
  const Number k_cases[] = {{1},
                            {31},
                            {0, 1},
                            {0, 0, 1},
                            {0, 0, 0, 1},
                            {0, 1, 0, 0, 0, 0, 1},
                            {0, 0, 0, 0, 0, 0, 0, 0x80000000},
                            Minus(kN, 1),
                            kN,
                            {}};
  for (const Number& k : k_cases) {
    Affine r;
    basepointmul(r.data(), k.data());
    EXPECT_EQ(r, oracle.Multiple(k)) << "basepointmul " << k[0];
    pointmul(r.data(), g.data(), k.data());
    EXPECT_EQ(r, oracle.Multiple(k)) << "pointmul " << k[0];
  }
  for (int round = 0; round < 16; ++round) {
    const Number k = oracle.Random(kN), j = oracle.Random(kN), z = oracle.Random(kP);
    // Multiples of G are sure to be on the curve.
    const Affine a = oracle.Multiple(k), b = oracle.Multiple(j);
    Affine r = a;
    pointmul(r.data(), r.data(), j.data());
    EXPECT_EQ(r, oracle.Multiple(j, &a));
    r = a;
    pointadd(r.data(), r.data(), b.data());
    EXPECT_EQ(r, oracle.Sum(a, b));

    Jacobian q = WithZ(a, z, oracle), s;
    projpointdouble(s.data(), q.data());
    EXPECT_EQ(oracle.FromJacobian(s), oracle.Sum(a, a));
    // j also serves as the second point's Z; it is below n and so below p. Both Z values then
    // differ from 1.
    projpointadd(s.data(), q.data(), WithZ(b, j, oracle).data());
    EXPECT_EQ(oracle.FromJacobian(s), oracle.Sum(a, b));
    // The second operand is affine here. This overwrites q, so it has to follow the calls that
    // still read it.
    mixpointadd(q.data(), q.data(), b.data());
    EXPECT_EQ(oracle.FromJacobian(q), oracle.Sum(a, b));
  }

  // (n - 1)G is -G, so adding it to G must give infinity.
  const Affine minus_g = oracle.Multiple(Minus(kN, 1));
  Affine r;
  pointadd(r.data(), g.data(), minus_g.data());
  EXPECT_EQ(r, zero);
  pointadd(r.data(), g.data(), zero.data());
  EXPECT_EQ(r, g);
  pointadd(r.data(), g.data(), g.data());
  EXPECT_EQ(r, oracle.Multiple({2}));

  // Infinity has the exact form X = 1, Y = 1, Z = 0. It is compared word for word below, not
  // through FromJacobian, which would accept any X and Y.
  const Jacobian infinity = {1, 0, 0, 0, 0, 0, 0, 0, 1};
  Jacobian s;
  Jacobian flat = WithZ(g, {1}, oracle);
  // A point with y = 0 has a vertical tangent, so its double is infinity. The input is made by
  // hand by clearing Y.
  std::fill(flat.begin() + 8, flat.begin() + 16, 0);
  projpointdouble(s.data(), flat.data());
  EXPECT_EQ(s, infinity);
  projpointdouble(s.data(), infinity.data());
  EXPECT_EQ(s, infinity);
}

TEST(Sm2Words, BaseTablesHoldTheirMultiples) {
  Oracle oracle;
  for (int i = 1; i < 16; ++i) {
    // Bit b of the index adds 2^(64b). Entry 5 has bits 0 and 2, so the first table holds (1 +
    // 2^128)G and the second, one word higher, (2^32 + 2^160)G.
    Number k{};
    for (int bit = 0; bit < 4; ++bit) {
      if (i >> bit & 1) k[2 * bit] = 1;
    }
    Number shifted{};
    // The highest word set in k is word 6, so the shift by one word drops nothing.
    for (int word = 0; word < 7; ++word) shifted[word + 1] = k[word];
    EXPECT_EQ(Oracle::Join(Of(base_table_1[i]), Of(base_table_1[i] + 8)), oracle.Multiple(k)) << i;
    EXPECT_EQ(Oracle::Join(Of(base_table_2[i]), Of(base_table_2[i] + 8)), oracle.Multiple(shifted)) << i;
  }
}

TEST(Sm2Words, CurveMembershipAndCompressedPoints) {
  Oracle oracle;
  Affine g = BasePoint(), zero{};
  EXPECT_EQ(pointVerify(g.data()), 0);
  EXPECT_EQ(pointVerify(zero.data()), -1);
  // Word 8 is the lowest of y. An x admits just y and p - y, so y + 1 leaves the curve.
  g[8] += 1;
  EXPECT_EQ(pointVerify(g.data()), -1);

  for (int round = 0; round < 16; ++round) {
    const Affine point = oracle.Multiple(oracle.Random(kN));
    uint8_t bytes[64], compressed[33], back[64];
    for (int i = 0; i < 16; ++i) {
      // Turns words into big-endian bytes: word 0 of x goes to bytes 28 to 31 and word 0 of y to
      // bytes 60 to 63.
      for (int j = 0; j < 4; ++j) bytes[32 * (i / 8) + 4 * (7 - i % 8) + j] = point[i] >> (24 - 8 * j) & 0xFF;
    }
    compress_point(bytes, compressed);
    // The 33rd byte is the parity of y, which tells y from p - y; a value of 2 must be refused.
    EXPECT_EQ(compressed[32], bytes[63] & 1);
    ASSERT_EQ(decompress_point(compressed, back), 0);
    EXPECT_TRUE(std::equal(back, back + 64, bytes));
    compressed[32] = 2;
    EXPECT_EQ(decompress_point(compressed, back), -1);
  }
  // An x for which x^3 + ax + b has no square root modulo p has no point.
  BN_CTX* context = BN_CTX_new();
  const Bn p = ToBn(kP);
  uint8_t compressed[33] = {}, out[64];
  // Tries x = 1, 2, 3 and so on until the right-hand side has no square root. About half of the
  // field has none, so this ends after a few steps.
  for (uint8_t x = 1;; ++x) {
    Bn rhs(BN_new()), root(BN_new());
    BN_set_word(rhs.get(), x);
    BN_mod_sqr(rhs.get(), rhs.get(), p.get(), context);
    // Builds (x^2 + a)x + b. The plain addition may pass p, and multiplying by one modulo p brings
    // it back into range.
    BN_add(rhs.get(), rhs.get(), ToBn(Of(A)).get());
    BN_mod_mul(rhs.get(), rhs.get(), BN_value_one(), p.get(), context);
    Bn x_bn(BN_new());
    BN_set_word(x_bn.get(), x);
    BN_mod_mul(rhs.get(), rhs.get(), x_bn.get(), p.get(), context);
    BN_mod_add(rhs.get(), rhs.get(), ToBn(Of(B)).get(), p.get(), context);
    if (BN_mod_sqrt(root.get(), rhs.get(), p.get(), context)) continue;
    compressed[31] = x;
    EXPECT_EQ(decompress_point(compressed, out), -1) << int{x};
    break;
  }
  BN_CTX_free(context);
}

}  // namespace
