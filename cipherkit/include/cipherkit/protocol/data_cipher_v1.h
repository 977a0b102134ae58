// The version-1 ciphertext: a key head of H bytes that names the protection key (PK), 48 bytes with
// the wrapped working key (WK) and the IVs, and the padded data in SM4-CBC. It has no MAC.
// L bytes take H + 48 + L / 16 * 16 + 16 bytes. `key_mode` is a KeyMode. Encryption passes on the
// 103 and 104 of VerifyKeyIndex; one-shot decryption gives 102 for fewer than H + 64 bytes.
// Decryption writes exactly the plaintext, without its padding.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

namespace cipherkit {
/// H for an index of `index_len` bytes.
constexpr uint64_t V1KeyHeadSize(uint64_t index_len) { return (9 + index_len + 15) / 16 * 16; }
constexpr uint32_t kV1KeyBlockSize = 48;
}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// 1: empty plaintext, or one whose ciphertext would pass 4 GiB; 3: the PK does not open; 4: no
/// random bytes.
int CipProc_ASDK_ComInfoEnc(const device_record* device, const uint8_t* plain, uint32_t plain_len,
                            uint8_t key_mode, const uint8_t* pk, uint8_t key_kind, const uint8_t* key_version,
                            const uint8_t* index, uint32_t index_len, uint8_t* out, uint32_t* out_len);
/// 2: the PK does not open; 4: not whole blocks; 5: bad padding.
int CipProc_ASDK_ComInfoDec(const device_record* device, const uint8_t* cipher, uint32_t cipher_len,
                            uint8_t key_mode, const uint8_t* pk, uint8_t* out, uint32_t* out_len);

/// Writes H + 48 bytes. 2: the PK does not open; 3: no random bytes.
int CipProc_ASDK_ComInfoEncStart(const device_record* device, uint8_t key_mode, const uint8_t* pk,
                                 uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                                 uint32_t index_len, uint8_t* out, uint32_t* out_len, uint8_t* chain,
                                 uint8_t* wk);
/// 1: not whole blocks.
int CipProc_ASDK_ComInfoEncMid(uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out);
/// Takes the last 0 to 15 bytes (else 1) and writes 16.
int CipProc_ASDK_ComInfoEncEnd(const uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out, uint32_t* out_len);

/// 1: fewer than H + 48 bytes; 2: the PK does not open.
int CipProc_ASDK_ComInfoDecStart(const device_record* device, uint8_t key_mode, const uint8_t* pk,
                                 const uint8_t* cipher, uint32_t available, uint8_t* chain, uint8_t* wk);
/// 1: not whole blocks.
int CipProc_ASDK_ComInfoDecMid(uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out);
/// Takes the last 16 bytes (else 1). 3: bad padding.
int CipProc_ASDK_ComInfoDecEnd(const uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out, uint32_t* out_len);

// The same on the centre, with PK and WK in KEK form. 100: a bad slot; 1: a bad length.

/// 2: no random bytes; 3: no handle.
int CipProc_AKDC_ComInfoEnc(uint32_t slot, const uint8_t* plain, uint32_t plain_len, const uint8_t* pk,
                            uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                            uint32_t index_len, uint8_t* out, uint32_t* out_len);
/// Here 1 is no handle; 5: not whole blocks; 7: bad padding.
int CipProc_AKDC_ComInfoDec(uint32_t slot, const uint8_t* cipher, uint32_t cipher_len, const uint8_t* pk,
                            uint8_t* out, uint32_t* out_len);
/// Here 1 is no random bytes. From here on 2 is no handle.
int CipProc_AKDC_ComInfoEncStart(uint32_t slot, const uint8_t* pk, uint8_t key_kind,
                                 const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                 uint8_t* out, uint32_t* out_len, uint8_t* chain, uint8_t* wk);
int CipProc_AKDC_ComInfoEncMid(uint32_t slot, uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out);
int CipProc_AKDC_ComInfoEncEnd(uint32_t slot, const uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out, uint32_t* out_len);
int CipProc_AKDC_ComInfoDecStart(uint32_t slot, const uint8_t* pk, const uint8_t* cipher, uint32_t available,
                                 uint8_t* chain, uint8_t* wk);
int CipProc_AKDC_ComInfoDecMid(uint32_t slot, uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out);
/// 3: bad padding.
int CipProc_AKDC_ComInfoDecEnd(uint32_t slot, const uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out, uint32_t* out_len);

CIPHERKIT_END_EXPORTS
