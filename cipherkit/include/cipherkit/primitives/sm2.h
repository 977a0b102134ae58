// SM2 (GB/T 32918) on raw bytes. Scalars and digests are 32 bytes big-endian; a point is x then y,
// 64 bytes without a prefix; a signature is r then s. The caller supplies every random scalar.
// Everything here is re-entrant. Results are 0, or -1 for a wrong length, a scalar outside 1..n-1,
// a foreign point that is not on the curve, or a failed check.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"

/// The `info` of EccKeyReceive; the same bytes on both sides.
struct key_agreement_info {
  uint8_t key_length[4];  ///< In bytes, big-endian.
  uint8_t initiator_z[32];
  uint8_t responder_z[32];
};

CIPHERKIT_BEGIN_EXPORTS

/// The public key of `d` modulo the group order.
int EccMakeKey(const uint8_t* d, uint32_t d_len, uint8_t* pub64, uint32_t* pub_len, uint32_t ignored);
/// k times `point`; all zero stands for infinity. Checks nothing and returns 0.
int ECC_kP(const uint8_t* k, uint32_t k_len, const uint8_t* point, uint32_t point_len, uint8_t* out64,
           uint32_t* out_len);
void KDF(const uint8_t* z, uint32_t z_len, uint32_t key_len, uint8_t* out);

/// Writes C1, C2, C3: `m_len` + 96 bytes. The message is not empty and does not overlap `c`.
int EccEncrypt(const uint8_t* m, uint32_t m_len, const uint8_t* k, uint32_t k_len, const uint8_t* pub,
               uint32_t pub_len, uint8_t* c, uint32_t* c_len);
/// Writes `c_len` - 96 bytes, which are zero when C3 does not match.
int EccDecrypt(const uint8_t* c, uint32_t c_len, const uint8_t* d, uint32_t d_len, uint8_t* m,
               uint32_t* m_len);

/// The first `digest_len` bytes of the identity digest Z. Returns 0.
int Hash_ID(const uint8_t* id, uint32_t id_len, const uint8_t* pub, uint32_t pub_len, uint32_t digest_len,
            uint8_t* out);
/// Signs the digest `e`.
int EccSign(const uint8_t* e, uint32_t e_len, const uint8_t* k, uint32_t k_len, const uint8_t* d,
            uint32_t d_len, uint8_t* sig64, uint32_t* sig_len);
int EccVerify(const uint8_t* e, uint32_t e_len, const uint8_t* pub, uint32_t pub_len, const uint8_t* sig,
              uint32_t sig_len);

/// The ephemeral point of a key exchange.
int EccKeySend(uint8_t* point64, uint32_t* point_len, const uint8_t* r, uint32_t r_len);
/// The shared key of an exchange, for either role, without confirmation hashes.
int EccKeyReceive(const uint8_t* peer_R, uint32_t peer_R_len, const uint8_t* peer_pub, uint32_t peer_pub_len,
                  const uint8_t* own_R, uint32_t own_R_len, const uint8_t* own_r, uint32_t own_r_len,
                  const uint8_t* own_pub, uint32_t own_pub_len, const uint8_t* own_d, uint32_t own_d_len,
                  const uint8_t* info, uint32_t info_len, uint8_t* key, uint32_t* key_len);

CIPHERKIT_END_EXPORTS
