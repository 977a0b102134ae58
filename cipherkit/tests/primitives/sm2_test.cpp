/*
 * Checks SM2 keys, signatures, encryption and key exchange against the standard's example values
 * and OpenSSL, then the limb arithmetic underneath against algebraic identities. The helpers wrap
 * the library's byte calls so that a refusal comes back as an empty value, which lets the tests
 * nest calls and compare whole results. Numbers are 32 big-endian bytes and points are x then y in
 * 64. Keys and nonces are passed in explicitly, so most results can be repeated.
 */
#include "cipherkit/primitives/sm2.h"

#include "../oracles/openssl_sm2.h"
#include "cipherkit/primitives/algorithms.h"
#include "primitives/sm2/curve.h"
#include "sm3/sm3.h"

namespace {

using namespace test_bytes;

// The private key and the nonce behind the expected strings of the first test; those strings hold
// for this pair alone.
const Bytes kD = FromHex("3945208F7B2144B13F36E38AC6D39F95889393692860B51A42FB81EF4DF7C5B8");
const Bytes kK = FromHex("59276E27D506861A16680F3AD9C02DCCEF3CC1FA3CDBE4CE6D54B80DEAC1BC21");
const Bytes kOrder = FromHex("FFFFFFFEFFFFFFFFFFFFFFFFFFFFFFFF7203DF6B21C6052B53BBF40939D54123");
const Bytes kPrime = FromHex("FFFFFFFEFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000FFFFFFFFFFFFFFFF");
// Byte 31 is the lowest one, so this is the number 1; the order ends in 0x23, so 0x22 there gives
// n - 1.
const Bytes kOne = Patched(Bytes(32), 31, {1});
const Bytes kOrderLessOne = Patched(kOrder, 31, {0x22});

// Each of these gives no bytes when the library refuses.

Bytes PointOf(const Bytes& d) {
  Bytes point(64);
  uint32_t size;
  return EccMakeKey(d.data(), d.size(), point.data(), &size, 0) == 0 ? point : Bytes();
}

Bytes Sign(const Bytes& e, const Bytes& k, const Bytes& d) {
  Bytes signature(64);
  uint32_t size;
  const int result = EccSign(e.data(), e.size(), k.data(), 32, d.data(), 32, signature.data(), &size);
  return result == 0 ? signature : Bytes();
}

// The output is 96 bytes longer than the message: a 64-byte point, the masked message, then a
// 32-byte digest.
Bytes Encrypt(const Bytes& m, const Bytes& k, const Bytes& point) {
  Bytes c(m.size() + 96);
  uint32_t size;
  return EccEncrypt(m.data(), m.size(), k.data(), 32, point.data(), 64, c.data(), &size) == 0 ? c : Bytes();
}

Bytes Decrypt(const Bytes& c, const Bytes& d) {
  // The input must hold at least 96 bytes, since a shorter one would wrap this unsigned
  // subtraction.
  Bytes m(c.size() - 96);
  uint32_t size;
  if (EccDecrypt(c.data(), c.size(), d.data(), 32, m.data(), &size) == 0) return m;
  // This runs on each refusal, so any test that expects one also checks that the output buffer
  // holds nothing but zeros.
  EXPECT_EQ(m, Bytes(m.size())) << "unverified plaintext was left behind";
  return {};
}

// Plays one side: d and r are its own long-term and one-time secrets, peer and peer_r the other
// side's two points. info must be 68 bytes and the same on both sides, or the keys differ.
Bytes Exchange(const Bytes& d, const Bytes& r, const Bytes& peer, const Bytes& peer_r, const Bytes& info) {
  Bytes own_r(64), key(16);
  uint32_t size;
  EccKeySend(own_r.data(), &size, r.data(), 32);
  const int result = EccKeyReceive(peer_r.data(), 64, peer.data(), 64, own_r.data(), 64, r.data(), 32,
                                   PointOf(d).data(), 64, d.data(), 32, info.data(), 68, key.data(), &size);
  return result == 0 ? key : Bytes();
}

bool Verifies(const Bytes& e, const Bytes& point, const Bytes& signature) {
  return EccVerify(e.data(), 32, point.data(), 64, signature.data(), signature.size()) == 0;
}

// Multiplies through the general routine, where PointOf goes through key making. Infinity comes
// back here as 64 zero bytes, not as an empty value.
Bytes Times(const Bytes& k, const Bytes& point) {
  Bytes product(64);
  uint32_t size;
  ECC_kP(k.data(), 32, point.data(), 64, product.data(), &size);
  return product;
}

Bytes IdentityDigest(const Bytes& point) {
  Bytes z(32);
  Hash_ID(FromText("1234567812345678").data(), 16, point.data(), 64, 32, z.data());
  return z;
}

TEST(Sm2, GivesTheStandardsSignatureAndCiphertext) {
  const Bytes point = PointOf(kD);
  // What gets signed is the digest of the signer's identity digest followed by the message, not of
  // the message alone.
  const Bytes e = OpenSslSm3(Join({IdentityDigest(point), FromText("message digest")}));
  EXPECT_EQ(ToHex(Sign(e, kK, kD)),
            "f5a03b0648d2c4630eeac513e1bb81a15944da3827d5b74143ac7eaceee720b3"
            "b1b6aa29df212fd8763182bc0d421ca1bb9038fd1f7f42d4840b69c485bbc1aa");
  // 128 hex digits skip the 64-byte point, which leaves 19 masked bytes and the 32-byte digest.
  EXPECT_EQ(ToHex(Encrypt(FromText("encryption standard"), kK, point)).substr(128),
            "21886ca989ca9c7d58087307ca93092d651efa"
            "59983c18f809e262923c53aec295d30383b54e39d609d160afcb1908d0bd8766");
}

TEST(Sm2, BothSidesOfTheStandardsExchangeGetItsKey) {
  const Bytes da = FromHex("81EB26E941BB5AF16DF116495F90695272AE2CD63D6C4AE1678418BE48230029");
  const Bytes ra = FromHex("D4DE15474DB74D06491C440D305E012400990F3E390C7E87153C12DB2EA60BB3");
  const Bytes db = FromHex("785129917D45A9EA5437A59356B82338EAADDA6CEB199088F14AE10DEFA229B5");
  const Bytes rb = FromHex("7E07124814B309489125EAED101113164EBF0F3458C5BD88335C1F9D596243D6");
  const Bytes info = Join({{0, 0, 0, 16}, IdentityDigest(PointOf(da)), IdentityDigest(PointOf(db))});
  const Bytes key = FromHex("6c89347354de2484c60b4ab1fde4c6e5");
  EXPECT_EQ(Exchange(da, ra, PointOf(db), PointOf(rb), info), key);
  EXPECT_EQ(Exchange(db, rb, PointOf(da), PointOf(ra), info), key);
}

// Each operation is crossed, with one library producing and the other consuming, so an error
// shared by the two halves of one library still shows. The key stream comes in 32-byte blocks: 32
// fills one exactly, 33 needs a byte of a second, and 100 needs a fourth.
TEST(Sm2, WorksWithOpenSslInBothDirections) {
  OpenSslSm2 openssl;
  // A shorter message's key stream would now and then be all zero, which encryption refuses.
  for (uint32_t size : {8, 32, 33, 100}) {
    Bytes d(32);
    ecc_public_key key;
    ASSERT_EQ(GenSKPK(d.data(), &key), 0);
    const Bytes point = ImageOf(key.point), message = Pattern(size);
    // A digest of all ones lies above the group order.
    const Bytes e = size == 8 ? Bytes(32, 0xFF) : Pattern(32, size);
    EXPECT_EQ(point, openssl.PointOf(d));
    openssl.ExpectValid(point, e, Sign(e, Pattern(32, size + 1), d));
    EXPECT_TRUE(Verifies(e, point, openssl.Sign(d, e)));
    EXPECT_EQ(openssl.Decrypt(d, Encrypt(message, Pattern(32, size), point)), message);
    EXPECT_EQ(Decrypt(openssl.Encrypt(point, message), d), message);
  }
}

TEST(Sm2, KeyDerivationTakesALongSecret) {
  const Bytes z = Pattern(500);
  // 33 bytes take one whole 32-byte digest and one byte of the next, so the counter must advance
  // and the last block must be cut.
  Bytes key(33);
  KDF(z.data(), z.size(), key.size(), key.data());
  EXPECT_EQ(key, OpenSsl({"kdf", "-binary", "-keylen", "33", "-kdfopt", "digest:SM3", "-kdfopt",
                          "hexsecret:" + ToHex(z), "X963KDF"}));
}

TEST(Sm2, BothMultiplicationsAgreeOnExtremeScalars) {
  const Bytes base = PointOf(kOne);
  // The order ends in 0x23, so 0x25 gives n + 2, which must act like 2. Scalars above the order
  // are accepted here and have to wrap.
  std::vector<Bytes> scalars = {kOrderLessOne, Patched(kOrder, 31, {0x25}), Bytes(32, 0xFF), kPrime};
  for (size_t byte = 0; byte < 32; ++byte) {
    scalars.push_back(Patched(Bytes(32), byte, {1}));
    scalars.push_back(Patched(Bytes(32, 0xFF), byte, {0}));
    scalars.push_back(Pattern(32, byte));
  }
  for (const Bytes& k : scalars) EXPECT_EQ(Times(k, base), PointOf(k)) << ToHex(k);
  // A multiple of the order is infinity: the general routine returns it as zeros, while key making
  // refuses it.
  EXPECT_EQ(Times(kOrder, base), Bytes(64));
  EXPECT_EQ(Times(kD, Bytes(64)), Bytes(64));
  EXPECT_EQ(PointOf(kOrder), Bytes());
}

// Verification multiplies by a public scalar in variable time; a wrong digit or carry in its recoding
// gives another point.
TEST(Sm2, APublicScalarGivesTheMultipleThatASecretOneDoes) {
  using namespace cipherkit::sm2;
  std::vector<Bytes> scalars = {Bytes(32), kOne, kOrderLessOne, Bytes(32, 0xFF), kPrime};
  for (size_t byte = 0; byte < 32; ++byte) {
    // Runs of ones make a signed-digit recoding carry: 0x1F is 31, or 32 - 1. Moving the run
    // through all 32 bytes puts that carry at each byte position.
    scalars.push_back(Patched(Bytes(32), byte, {0x0F}));
    scalars.push_back(Patched(Bytes(32), byte, {0x1F}));
    scalars.push_back(Patched(Bytes(32, 0xFF), byte, {0xF0}));
    scalars.push_back(Pattern(32, byte));
  }
  for (const Bytes& d : {kOne, kD}) {
    const ecc_affine_point point = LoadPoint(PointOf(d).data());
    for (const Bytes& k : scalars) {
      const ecc_num scalar = LoadNumber(k.data());
      const ecc_affine_point fast = ToAffine(PublicPointMul(point, scalar));
      const ecc_affine_point constant_time = ToAffine(pointmul(point, scalar));
      // The comparison needs affine coordinates, because two projective forms of one point may
      // differ in Z.
      EXPECT_EQ(fast.x.limbs, constant_time.x.limbs) << ToHex(k);
      EXPECT_EQ(fast.y.limbs, constant_time.y.limbs) << ToHex(k);
    }
  }
}

TEST(Sm2, ArithmeticCarriesThroughEveryLimb) {
  using namespace cipherkit::sm2;
  const uint64_t limbs[] = {0, 1, 0xFFFFFFFF00000000, ~uint64_t{0}};
  // Two bits of pick choose each limb, lowest limb first: 27 is 00 01 10 11 in binary, which gives
  // {~0, 0xFFFFFFFF00000000, 1, 0}. Zero is left out because it has no inverse, and no other
  // choice is a multiple of p or n.
  for (int pick = 1; pick < 256; ++pick) {
    const ecc_num raw = {limbs[pick & 3], limbs[pick >> 2 & 3], limbs[pick >> 4 & 3], limbs[pick >> 6]};
    // The number becomes the element's own limbs, so the extreme patterns reach the arithmetic as
    // they are. Subtracting from zero gives -a.
    const Element a = {ToNumber(ToElement(raw))}, negated = sub({}, a);
    EXPECT_EQ(ToNumber(mul(a, inv(a))), ecc_num{1});
    EXPECT_EQ(squ(negated).limbs, squ(a).limbs);
    EXPECT_EQ(add(a, negated).limbs, ecc_num{});
    EXPECT_EQ(mulmodorder(modorder(raw), modinv(modorder(raw))), ecc_num{1});
  }
}

TEST(Sm2, AddsEqualOppositeAndCompressedPoints) {
  using namespace cipherkit::sm2;
  const auto sum = [](const Bytes& a, const Bytes& b) {
    Bytes point(64);
    StorePoint(pointadd(LoadPoint(a.data()), LoadPoint(b.data())), point.data());
    return point;
  };
  const Bytes base = PointOf(kOne), opposite = PointOf(kOrderLessOne);
  // Equal and opposite points share x, so the ordinary addition formula would divide by zero; the
  // first sum has to become a doubling and the second infinity.
  EXPECT_EQ(sum(base, base), PointOf(Patched(kOne, 31, {2})));
  EXPECT_EQ(sum(base, opposite), Bytes(64));
  EXPECT_EQ(sum(Bytes(64), base), base);

  Bytes compressed(33), restored(64);
  // These two points share x, and their y values add up to the odd p, so the loop meets both
  // parities.
  for (const Bytes& point : {base, opposite}) {
    compress_point(point.data(), compressed.data());
    EXPECT_TRUE(decompress_point(compressed.data(), restored.data()));
    EXPECT_EQ(restored, point);
  }
  // Byte 32 holds the parity of y and may be 0 or 1. The second call has a valid parity, so its
  // refusal must come from x = 2 itself.
  EXPECT_FALSE(decompress_point(Patched(compressed, 32, {2}).data(), restored.data()));
  EXPECT_FALSE(decompress_point(Patched(Bytes(33), 31, {2}).data(), restored.data()));
}

TEST(Sm2, RefusesScalarsOutOfRangeAndChangedValues) {
  const Bytes point = PointOf(kD), e = Pattern(32);
  const Bytes signature = Sign(e, kK, kD), cipher = Encrypt(e, kK, point);
  // 0 and n lie just outside the allowed range 1 to n - 1. In a signature, r starts at byte 0 and
  // s at byte 32.
  for (const Bytes& bad : {Bytes(32), kOrder}) {
    EXPECT_EQ(Sign(e, bad, kD), Bytes());
    EXPECT_EQ(Sign(e, kK, bad), Bytes());
    EXPECT_EQ(Encrypt(e, bad, point), Bytes());
    EXPECT_EQ(Decrypt(cipher, bad), Bytes());
    EXPECT_FALSE(Verifies(e, point, Patched(signature, 0, bad)));
    EXPECT_FALSE(Verifies(e, point, Patched(signature, 32, bad)));
  }
  // Signing divides by 1 + d, which is n, or zero, for this key.
  EXPECT_EQ(Sign(e, kK, kOrderLessOne), Bytes());
  EXPECT_EQ(Encrypt({}, kK, point), Bytes());
  // Both halves are in range, but r + s = 1 + (n - 1) is zero modulo n, which verification must
  // refuse.
  EXPECT_FALSE(Verifies(e, point, Join({kOne, kOrderLessOne})));
  EXPECT_FALSE(Verifies(Flipped(e, 9), point, signature));
  // With a 32-byte message these offsets fall in the point (0 to 63), the masked message (64 to
  // 95) and the digest (96 to 127).
  for (size_t at : {3, 70, 127}) EXPECT_EQ(Decrypt(Flipped(cipher, at), kD), Bytes()) << at;
}

TEST(Sm2, RefusesForeignPointsThatAreNotOnTheCurve) {
  // (0, y) is on the curve, so x = p is the same point written out of range.
  Bytes at_zero(64);
  ASSERT_TRUE(cipherkit::sm2::decompress_point(Bytes(33).data(), at_zero.data()));
  // Shows that the point with x = 0 is accepted, so the refusal of x = p below is due to the range
  // of x.
  ASSERT_NE(Encrypt(kK, kK, at_zero), Bytes());
  const Bytes good = PointOf(kD), info = Patched(Bytes(68), 3, {16});
  for (const Bytes& bad : {Bytes(64), Flipped(good, 63), Patched(at_zero, 0, kPrime)}) {
    EXPECT_EQ(Encrypt(kK, kK, bad), Bytes());
    // The bad point stands first for the peer's long-term key, then for its one-time point; both
    // need the check.
    EXPECT_EQ(Exchange(kD, kK, bad, good, info), Bytes());
    EXPECT_EQ(Exchange(kD, kK, good, bad, info), Bytes());
  }
  // Were the zero key taken as infinity, r = x(sG) would pass for the zero digest.
  EXPECT_FALSE(Verifies(Bytes(32), Bytes(64), Join({Slice(PointOf(kK), 0, 32), kK})));
}

}  // namespace
