// Key heads carry a ciphertext's data key, MAC key and data IV, wrapped for whoever may read it:
//   CWK ("PK")   under a 16-byte key that a key index names; CwkHeadSize() bytes
//   LWK ("KPK")  under this device's `kpk`; 112 bytes
//   MWK ("U2C")  to a user certificate pair (316 bytes); 544 bytes
// `hk_mode` is a KeyMode; `sequence` is 4 bytes that a CWK only carries. A null `check_block` input
// is computed from the material; `head_size` and `check_block` outputs may be null.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

struct key_material {
  uint8_t wrap_iv[16];
  uint8_t data_key[16];
  uint8_t mac_key[16];
  uint8_t data_iv[16];
  uint8_t check_bytes[12];
};

namespace cipherkit {

constexpr uint32_t kLwkHeadSize = 112;
constexpr uint32_t kMwkHeadSize = 544;
constexpr uint32_t kUserSkStoreSize = 64;

/// `index_len` counts the index's length field and padding.
constexpr uint64_t CwkHeadSize(uint64_t index_len) { return (96 + index_len + 15) / 16 * 16; }

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// Opens a protected key into the first 16 of 32 bytes; 2 when its CRC does not match.
int CipProcV2_ASDK_PreDecPK(const device_record* device, const protected_key* key, uint8_t* out32);
int CipProc_ASDK_PreDecPK(const device_record* device, const protected_key* key, uint8_t* out32);

int ASDKGenCWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
               const uint8_t* key_version, const uint8_t* index, uint32_t index_len, const uint8_t* sequence,
               const key_material* material, const uint8_t* check_block, uint8_t* out, uint32_t* out_len);
int ASDKAnalysisCWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                    const uint8_t* head, uint32_t head_len, uint8_t* data_iv, uint8_t* data_key,
                    uint8_t* mac_key, uint32_t* head_size, uint8_t* check_block);

int ASDKGenLWK(const device_record* device, const key_material* material, const uint8_t* check_block,
               uint8_t* out, uint32_t* out_len);
int ASDKAnalysisLWK(const device_record* device, const uint8_t* head, uint32_t head_len, uint8_t* data_iv,
                    uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size, uint8_t* check_block);

int ASDKGenMWK(const device_record* device, const key_material* material, const uint8_t* check_block,
               const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len);
/// Does not check the head's own CRC.
int ASDKAnalysisMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                    const uint8_t* sk_store, uint32_t sk_store_len, uint8_t* data_iv, uint8_t* data_key,
                    uint8_t* mac_key, uint8_t* check_block);

/// A `user_sk_store` (64 bytes) keeps a private key of the current user under `kpk`.
int GenUserSKASDKLocalStore(const device_record* device, const uint8_t* private_key,
                            const uint8_t* key_version, uint8_t key_use, uint8_t* out, uint32_t* out_len);
/// `tid`, `uid` and `key_version` must match unless null.
int AnalysisUserSKASDKLocalStore(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                 const uint8_t* tid, const uint8_t* uid, const uint8_t* key_version,
                                 uint8_t key_use, uint8_t* private_key);

// Heads with fresh keys, and their opening.

int CipProcV2_ASDK_ComInfoEnc_GenKeyHead(const device_record* device, uint8_t hk_mode,
                                         const uint8_t* wrapping_key, uint8_t key_kind,
                                         const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                         const uint8_t* sequence, uint8_t* out, uint32_t* out_len,
                                         uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key);
int CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(const device_record* device, uint8_t hk_mode,
                                              const uint8_t* wrapping_key, const uint8_t* cipher,
                                              uint32_t cipher_len, uint8_t* data_iv, uint8_t* data_key,
                                              uint8_t* mac_key, uint32_t* head_size);
int CipProcV2_ASDK_GenLWK(const device_record* device, uint8_t* out, uint32_t* out_len, uint8_t* data_iv,
                          uint8_t* data_key, uint8_t* mac_key);
int CipProcV2_ASDK_AnalysisLWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                               uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size);
int CipProcV2_ASDK_GenMWK(const device_record* device, const uint8_t* cert_pair, uint32_t cert_pair_len,
                          uint8_t* out, uint32_t* out_len, uint8_t* data_iv, uint8_t* data_key,
                          uint8_t* mac_key);
int CipProcV2_ASDK_AnalysisMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                               const uint8_t* sk_store, uint32_t sk_store_len, uint8_t* data_iv,
                               uint8_t* data_key, uint8_t* mac_key);

// Conversions keep the keys, so data written under the old head stays readable under the new one.

int CipProcV2_ASDK_FromCWKToLWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                                const uint8_t* head, uint32_t head_len, uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromCWKToCWK(const device_record* device, uint8_t old_hk_mode,
                                const uint8_t* old_wrapping_key, const uint8_t* head, uint32_t head_len,
                                uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
                                const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                const uint8_t* sequence, uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromCWKToMWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                                const uint8_t* head, uint32_t head_len, const uint8_t* cert_pair,
                                uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromLWKToCWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                                uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
                                const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                const uint8_t* sequence, uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromLWKToMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                                const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* out,
                                uint32_t* out_len);
int CipProcV2_ASDK_FromMWKToLWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromMWKToCWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, uint8_t hk_mode,
                                const uint8_t* wrapping_key, uint8_t key_kind, const uint8_t* key_version,
                                const uint8_t* index, uint32_t index_len, const uint8_t* sequence,
                                uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_FromMWKToMWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, const uint8_t* cert_pair,
                                uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len);

// The centre's side. Keys come and go in KEK form; the sequence word of its heads is zero.

int CipProcV2_AKDC_ComInfoEnc_GenKeyHead(uint32_t slot, const uint8_t* wrapping_key, uint8_t key_kind,
                                         const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                         uint8_t* out, uint32_t* out_len, uint8_t* data_iv, uint8_t* data_key,
                                         uint8_t* mac_key);
int CipProcV2_AKDC_ComInfoDec_AnalysisKeyHead(uint32_t slot, const uint8_t* wrapping_key,
                                              const uint8_t* cipher, uint32_t cipher_len, uint8_t* data_iv,
                                              uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size);
/// Opens a user's MWK with the escrow envelope of the user's key package.
int CipProcV2_AKDC_AnalysisSM2MailHead(uint32_t slot, const uint8_t* head, uint32_t head_len,
                                       const ecc_cipher_record* escrow, uint32_t unused, uint8_t* data_iv,
                                       uint8_t* data_key, uint8_t* mac_key);

CIPHERKIT_END_EXPORTS
