// The version-2 ciphertext: a key head (key_heads.h), a 32-byte data head, the whole blocks of the
// plaintext, and a 64-byte tail: the padded last block, the SM3 digest of all blocks, and the MAC
// of that digest. L bytes take key head + 96 + L / 16 * 16 bytes. Neither head is under the MAC.
//
// A stream is Start, any number of Mid calls over whole blocks, and End; `iv` and the hash state
// carry it from call to call. What Mid decrypts is not authenticated until End succeeds.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"
#include "sm3/sm3.h"

struct cip_data_head {
  uint8_t tag[4];  ///< "CIP" and the format version 2.
  uint8_t mode;    ///< A DataMode.
  uint8_t one;
  uint8_t zero[10];
  uint8_t data_iv[16];
};

struct cip_hash_state {
  uint32_t count;  ///< Wraps at 4 GiB, on both sides alike.
  sm3_context context;
};

namespace cipherkit {
enum DataMode : uint8_t { kModeCbc = 1, kModeCounter = 2 };
constexpr uint32_t kDataHeadSize = sizeof(cip_data_head);
constexpr uint32_t kCipherTailSize = 64;
}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

int CipProcV2_ASDK_ComInfoEnc(const device_record* device, uint8_t mode, const uint8_t* plain,
                              uint32_t plain_len, uint8_t hk_mode, const uint8_t* wrapping_key,
                              uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                              uint32_t index_len, const uint8_t* sequence, uint8_t* out, uint32_t* out_len);
/// Writes exactly the plaintext. After a failure `out` holds none of it.
int CipProcV2_ASDK_ComInfoDec(const device_record* device, const uint8_t* cipher, uint32_t cipher_len,
                              uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t* out, uint32_t* out_len);

/// Writes the data head; `iv` comes in as the data IV.
int CipProcV2_ASDK_ComInfoEncStart(uint8_t mode, uint8_t* iv, uint8_t* out, uint32_t* out_len,
                                   cip_hash_state* hash);
int CipProcV2_ASDK_ComInfoEncMid(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* in, uint32_t len, uint8_t* out);
/// Takes the last 0 to 15 bytes and writes the tail.
int CipProcV2_ASDK_ComInfoEncEnd(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* mac_key, const uint8_t* in, uint32_t len, uint8_t* out,
                                 uint32_t* out_len);

/// `iv` comes in as the key head's data IV.
int CipProcV2_ASDK_ComInfoDecStart(const uint8_t* data_head, uint32_t remaining, uint8_t* iv,
                                   cip_hash_state* hash, uint8_t* mode);
int CipProcV2_ASDK_ComInfoDecMid(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* in, uint32_t len, uint8_t* out);
/// Checks the tail and writes its 0 to 15 bytes of plaintext, without the padding.
int CipProcV2_ASDK_ComInfoDecEnd(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* mac_key, const uint8_t* tail, uint32_t tail_len, uint8_t* out,
                                 uint32_t* out_len);
/// For a caller that put the last block through Mid: checks the other 48 bytes of the tail and
/// tells how much of the decrypted `last_block` is plaintext.
int CipProcV2_ASDK_ComInfoDecEnd_Custom(cip_hash_state* hash, const uint8_t* mac_key,
                                        const uint8_t* digest_and_mac, uint32_t len,
                                        const uint8_t* last_block, uint32_t* out_len);

/// Counter mode for a piece of any length at a byte offset of the stream.
int CipProcV2_ASDK_CTREncWithOffsetMid(const uint8_t* data_iv, uint32_t offset, cip_hash_state* hash,
                                       const uint8_t* data_key, const uint8_t* in, uint32_t len,
                                       uint8_t* out);
/// `hash` may be null.
int CipProcV2_ASDK_CTRDecWithOffsetMid(const uint8_t* data_iv, uint32_t offset, cip_hash_state* hash,
                                       const uint8_t* data_key, const uint8_t* in, uint32_t len,
                                       uint8_t* out);

// The same on the centre, with every key in KEK form.

int CipProcV2_AKDC_ComInfoEnc(uint32_t slot, uint8_t mode, const uint8_t* plain, uint32_t plain_len,
                              const uint8_t* wrapping_key, uint8_t key_kind, const uint8_t* key_version,
                              const uint8_t* index, uint32_t index_len, uint8_t* out, uint32_t* out_len);
/// Checks the digest and the MAC before it decrypts anything.
int CipProcV2_AKDC_ComInfoDec(uint32_t slot, const uint8_t* cipher, uint32_t cipher_len,
                              const uint8_t* wrapping_key, uint8_t* out, uint32_t* out_len);
int CipProcV2_AKDC_ComInfoEncStart(uint32_t slot, uint8_t mode, uint8_t* iv, uint8_t* out, uint32_t* out_len,
                                   cip_hash_state* hash);
int CipProcV2_AKDC_ComInfoEncMid(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* in, uint32_t len, uint8_t* out);
int CipProcV2_AKDC_ComInfoEncEnd(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* mac_key, const uint8_t* in,
                                 uint32_t len, uint8_t* out, uint32_t* out_len);
int CipProcV2_AKDC_ComInfoDecStart(uint32_t slot, const uint8_t* data_head, uint32_t remaining, uint8_t* iv,
                                   cip_hash_state* hash, uint8_t* mode);
int CipProcV2_AKDC_ComInfoDecMid(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* in, uint32_t len, uint8_t* out);
int CipProcV2_AKDC_ComInfoDecEnd(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* mac_key, const uint8_t* tail,
                                 uint32_t tail_len, uint8_t* out, uint32_t* out_len);
int CipProcV2_AKDC_CTREncWithOffsetMid(uint32_t slot, const uint8_t* data_iv, uint32_t offset,
                                       cip_hash_state* hash, const uint8_t* data_key, const uint8_t* in,
                                       uint32_t len, uint8_t* out);
int CipProcV2_AKDC_CTRDecWithOffsetMid(uint32_t slot, const uint8_t* data_iv, uint32_t offset,
                                       cip_hash_state* hash, const uint8_t* data_key, const uint8_t* in,
                                       uint32_t len, uint8_t* out);

CIPHERKIT_END_EXPORTS
