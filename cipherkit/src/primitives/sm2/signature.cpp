/*
 * Signs and verifies digests, and hashes an identity with the curve's constants and a public key.
 * EccSign() and EccVerify() both get r from a point through SignatureR(): the signer from nonce *
 * G, the verifier from the same point rebuilt out of r, s and the public key.
 */
#include "cipherkit/primitives/sm2.h"
#include "primitives/digest.h"
#include "primitives/sm2/curve.h"

using namespace cipherkit;
using namespace cipherkit::sm2;

namespace {

constexpr uint32_t kSignatureSize = 2 * kNumberSize;

/// (e + x) modulo N.
ecc_num SignatureR(const uint8_t* e, const ecc_jacobian_point& point) {
  return modadd(modorder(LoadNumber(e)), modorder(ToNumber(ToAffine(point).x)));
}

}  // namespace

int Hash_ID(const uint8_t* id, uint32_t id_len, const uint8_t* pub, uint32_t pub_len, uint32_t digest_len,
            uint8_t* out) {
  uint8_t id_bits[2];
  StoreBig(static_cast<uint16_t>(id_len * 8), id_bits);
  const ecc_num parameters[] = {A, B, G[0], G[1]};
  uint8_t curve[4 * kNumberSize];
  for (int i = 0; i < 4; ++i) StoreNumber(parameters[i], curve + i * kNumberSize);
  if (digest_len <= kDigestSize) {
    DigestOf({{id_bits, 2}, {id, id_len}, {curve, sizeof curve}, {pub, pub_len}}, out, digest_len);
  }
  return 0;
}

int EccSign(const uint8_t* e, uint32_t e_len, const uint8_t* k, uint32_t k_len, const uint8_t* d,
            uint32_t d_len, uint8_t* sig64, uint32_t* sig_len) {
  if (e_len != kDigestSize || k_len != kNumberSize || d_len != kNumberSize) return -1;
  const Wiped<ecc_num> private_key(LoadNumber(d));
  const Wiped<ecc_num> nonce(LoadNumber(k));
  if (!IsScalar(private_key) || !IsScalar(nonce)) return -1;

  const ecc_num r = SignatureR(e, basepointmul(nonce));
  // s = (k - r * d) / (1 + d). For d = N - 1 the divisor is 0, modinv() gives 0, and the zero s is
  // refused below.
  const ecc_num s = mulmodorder(modinv(modadd(private_key, {1})), modsub(nonce, mulmodorder(r, private_key)));
  // r + k = 0 modulo N would make s = -r, and EccVerify() refuses r + s = 0.
  if (IsZero(r) | IsZero(modadd(r, nonce)) | IsZero(s)) return -1;
  StoreNumber(r, sig64);
  StoreNumber(s, sig64 + kNumberSize);
  *sig_len = kSignatureSize;
  return 0;
}

int EccVerify(const uint8_t* e, uint32_t e_len, const uint8_t* pub, uint32_t pub_len, const uint8_t* sig,
              uint32_t sig_len) {
  if (e_len != kDigestSize || pub_len != kPointSize || sig_len != kSignatureSize) return -1;
  const auto signer = LoadForeignPoint(pub);
  const ecc_num r = LoadNumber(sig);
  const ecc_num s = LoadNumber(sig + kNumberSize);
  if (!signer || !IsScalar(r) || !IsScalar(s)) return -1;
  const ecc_num t = modadd(r, s);
  if (IsZero(t)) return -1;

  // This is k * G again, as s + t * d = s * (1 + d) + r * d = k: with d = 2, k = 12 and r = 3, s
  // is 2, t is 5 and 2 + 5 * 2 = 12.
  const ecc_jacobian_point point = projpointadd(basepointmul(s), PublicPointMul(*signer, t));
  // The z check comes first, since the point at infinity has no x to compare.
  return !IsZero(point.z.limbs) && SignatureR(e, point) == r ? 0 : -1;
}
