/*
 * Makes key pairs, multiplies points, derives key streams, and encrypts and decrypts messages. A
 * ciphertext is the sender's one-time point (64 bytes), then the masked message, then a check
 * value. EccEncrypt() and EccDecrypt() reach the same SharedPoint from opposite sides, as k * (d *
 * G) = d * (k * G), then use it in the same order: the key stream first, the check value over the
 * plaintext second. A failing call returns -1 and leaves the output length unset.
 */
#include "cipherkit/primitives/sm2.h"
#include "primitives/digest.h"
#include "primitives/sm2/curve.h"
#include "primitives/sm4/block_cipher.h"

using namespace cipherkit;
using namespace cipherkit::sm2;

namespace {

constexpr uint32_t kOverhead = kPointSize + kDigestSize;

/// The point that sender and recipient share, and what both derive from it.
class SharedPoint {
 public:
  SharedPoint(const ecc_affine_point& point, const ecc_num& scalar) {
    StorePoint(ToAffine(pointmul(point, scalar)), point_.bytes);
  }

  /// False for an all-zero key stream, which would hide nothing.
  bool ApplyKeyStream(const uint8_t* in, uint32_t size, uint8_t* out) const {
    // The key stream goes to `out` before `in` is read, so the two buffers must not overlap.
    KDF(point_.bytes, kPointSize, size, out);
    if (AllZero(out, size)) return false;
    sm4::Xor(out, in, size, out);
    return true;
  }

  void CheckValue(const uint8_t* message, uint32_t size, uint8_t* out) const {
    DigestOf({{point_.bytes, kNumberSize}, {message, size}, {point_.bytes + kNumberSize, kNumberSize}}, out);
  }

 private:
  Secret<kPointSize> point_;
};

}  // namespace

int EccMakeKey(const uint8_t* d, uint32_t d_len, uint8_t* pub64, uint32_t* pub_len, uint32_t) {
  if (d_len != kNumberSize) return -1;
  // A d from N upward is reduced, not refused: N + 1 makes the key of 1, while N itself gives zero
  // and fails.
  const Wiped<ecc_num> scalar(modorder(LoadNumber(d)));
  if (IsZero(scalar)) return -1;
  StorePoint(ToAffine(basepointmul(scalar)), pub64);
  *pub_len = kPointSize;
  return 0;
}

int ECC_kP(const uint8_t* k, uint32_t, const uint8_t* point, uint32_t, uint8_t* out64, uint32_t* out_len) {
  StorePoint(ToAffine(pointmul(LoadPoint(point), LoadNumber(k))), out64);
  *out_len = kPointSize;
  return 0;
}

void KDF(const uint8_t* z, uint32_t z_len, uint32_t key_len, uint8_t* out) {
  for (uint32_t round = 1; key_len > 0; ++round) {
    uint8_t counter[4];
    StoreBig(round, counter);
    // Only the last block is cut short: with 32-byte digests, 40 bytes take rounds 1 and 2, the
    // second giving 8.
    const uint32_t size = std::min(key_len, kDigestSize);
    DigestOf({{z, z_len}, {counter, sizeof counter}}, out, size);
    out += size;
    key_len -= size;
  }
}

int EccEncrypt(const uint8_t* m, uint32_t m_len, const uint8_t* k, uint32_t k_len, const uint8_t* pub,
               uint32_t pub_len, uint8_t* c, uint32_t* c_len) {
  // The bound keeps m_len + kOverhead within INT32_MAX, the longest input that EccDecrypt() takes.
  if (k_len != kNumberSize || pub_len != kPointSize || m_len > INT32_MAX - kOverhead) return -1;
  const Wiped<ecc_num> scalar(LoadNumber(k));
  const auto recipient = LoadForeignPoint(pub);
  if (!IsScalar(scalar) || !recipient) return -1;

  StorePoint(ToAffine(basepointmul(scalar)), c);
  const SharedPoint shared(*recipient, scalar);
  if (!shared.ApplyKeyStream(m, m_len, c + kPointSize)) return -1;
  shared.CheckValue(m, m_len, c + kPointSize + m_len);
  *c_len = m_len + kOverhead;
  return 0;
}

int EccDecrypt(const uint8_t* c, uint32_t c_len, const uint8_t* d, uint32_t d_len, uint8_t* m,
               uint32_t* m_len) {
  if (c_len < kOverhead || c_len > INT32_MAX || d_len != kNumberSize) return -1;
  const Wiped<ecc_num> private_key(LoadNumber(d));
  const auto c1 = LoadForeignPoint(c);
  if (!IsScalar(private_key) || !c1) return -1;

  const uint32_t size = c_len - kOverhead;
  const SharedPoint shared(*c1, private_key);
  if (!shared.ApplyKeyStream(c + kPointSize, size, m)) return -1;
  uint8_t check_value[kDigestSize];
  shared.CheckValue(m, size, check_value);
  if (!Same(check_value, c + kPointSize + size)) {
    // The plaintext had to be written before it could be checked, so a mismatch clears it again.
    std::fill_n(m, size, 0);
    return -1;
  }
  *m_len = size;
  return 0;
}
