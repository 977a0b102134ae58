/*
 * Runs a two-party key agreement: EccKeySend() makes the one-time point to send, and
 * EccKeyReceive() combines the long-term and one-time keys of both sides into session key bytes.
 * Each side multiplies its own t by the peer's counterpart t' * G, so both reach t * t' * G. The
 * same r must go to both calls.
 */
#include "cipherkit/primitives/sm2.h"
#include "primitives/bytes.h"
#include "primitives/sm2/curve.h"

using namespace cipherkit;
using namespace cipherkit::sm2;

namespace {

/// 2^127 + (x modulo 2^127), of the point at `bytes`.
ecc_num ShortenedX(const uint8_t* bytes) {
  const ecc_num x = LoadNumber(bytes);
  return {x[0], x[1] | uint64_t{1} << 63, 0, 0};
}

// Hashed as one run of bytes, so the order of the fields is part of the derivation; byte arrays
// leave no padding between them.
struct DerivationInput {
  uint8_t shared_point[kPointSize];
  uint8_t initiator_z[32];
  uint8_t responder_z[32];
};

}  // namespace

int EccKeySend(uint8_t* point64, uint32_t* point_len, const uint8_t* r, uint32_t r_len) {
  // EccMakeKey() would reduce an r of N or more, but EccKeyReceive() refuses it, so it is refused
  // here already.
  if (r_len != kNumberSize || !IsScalar(LoadNumber(r))) return -1;
  return EccMakeKey(r, r_len, point64, point_len, 0);
}

int EccKeyReceive(const uint8_t* peer_R, uint32_t peer_R_len, const uint8_t* peer_pub, uint32_t peer_pub_len,
                  const uint8_t* own_R, uint32_t own_R_len, const uint8_t* own_r, uint32_t own_r_len,
                  const uint8_t*, uint32_t own_pub_len, const uint8_t* own_d, uint32_t own_d_len,
                  const uint8_t* info, uint32_t info_len, uint8_t* key, uint32_t* key_len) {
  if (peer_R_len != kPointSize || peer_pub_len != kPointSize || own_R_len != kPointSize ||
      own_pub_len != kPointSize || own_r_len != kNumberSize || own_d_len != kNumberSize ||
      info_len != sizeof(key_agreement_info)) {
    return -1;
  }
  const Wiped<ecc_num> ephemeral(LoadNumber(own_r));
  const Wiped<ecc_num> private_key(LoadNumber(own_d));
  const auto peer_ephemeral = LoadForeignPoint(peer_R);
  const auto peer_public = LoadForeignPoint(peer_pub);
  if (!IsScalar(ephemeral) || !IsScalar(private_key) || !peer_ephemeral || !peer_public) return -1;

  const Wiped<ecc_num> t(modadd(private_key, mulmodorder(ShortenedX(own_R), ephemeral)));
  const ecc_affine_point peer =
      ToAffine(mixpointadd(pointmul(*peer_ephemeral, ShortenedX(peer_R)), *peer_public));
  const Wiped<ecc_affine_point> shared(ToAffine(pointmul(peer, t)));
  if (IsInfinity(shared)) return -1;

  const auto& parties = View<key_agreement_info>(info);
  Wiped<DerivationInput> input;
  StorePoint(shared, input.shared_point);
  // The initiator's value comes first whichever side is running, or the two keys would differ.
  Set(input.initiator_z, parties.initiator_z);
  Set(input.responder_z, parties.responder_z);
  *key_len = LoadBig<uint32_t>(parties.key_length);
  // `key` needs room for the length that `info` asks for.
  KDF(BytesOf(input), sizeof input, *key_len, key);
  return 0;
}
