// The key centre's side of activation, channel consultation and key call, and its provisioning.
// Every 16-byte key here is in KEK form. `tk` is the record of a device's download key. `status` is
// copied into the answer. After a failure the answer is incomplete and must not be sent.
// Nothing here needs lib_so_init.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/primitives/key_slots.h"
#include "cipherkit/records.h"

CIPHERKIT_BEGIN_EXPORTS

// The slot's life cycle.

int CipProc_AKDC_InitRes(uint32_t slot);
int CipProc_AKDC_CloseRes(uint32_t slot);
int CipProc_AKDC_MallocSH(uint32_t slot);
int CipProc_AKDC_FreeSH(uint32_t slot);
/// The slot's secret, in the clear: 0, or 1 when `out` or `out_len` is null, 2 for a bad slot; `out_len` is 0
/// unless it succeeds.
int CipProc_AKDC_InitKeyOut(uint32_t slot, slot_key_part* out, uint32_t* out_len);
/// 1 when `in` is null or `len` is not the size of a key part, 2 when the slot refuses it.
int CipProc_AKDC_InitKeyIn(uint32_t slot, const slot_key_part* in, uint32_t len);
int CipProc_AKDC_GetRand(uint32_t slot, uint32_t len, uint8_t* out);

// Keys, for both versions.

/// A download key, as a record and as an envelope to the slot.
int CipProc_AKDC_GenTK(uint32_t slot, const uint8_t* key_version, centre_key_record* tk,
                       ecc_cipher_record* envelope);
int CipProc_AKDC_GenStoreKey(uint32_t slot, uint8_t key_kind, const uint8_t* key_version,
                             centre_key_record* out);
/// The key that the device holding `tk` derives as its emergency key for this index.
int CipProc_AKDC_GenGKwithTK(uint32_t slot, const uint8_t* index, uint32_t index_len,
                             const centre_key_record* tk, centre_key_record* out);
/// Moves a record from the raw `old_kek` to the slot's KEK; 3 when `old_kek` is wrong.
int CipProc_AKDC_ChangeAKDCStoreKey(uint32_t slot, const centre_key_record* old_record,
                                    const uint8_t* old_kek, centre_key_record* out);
/// Gives a key in the clear: a test aid.
int CipProcTest_GenKDCEncKey(uint32_t slot, const uint8_t* key, uint8_t* clear_key);
int AKDCPreKeyDown(uint32_t slot, void* session, const uint8_t* unused, const uint8_t* download_key,
                   const uint8_t* transport_key, const centre_key_record* key, down_key_block* out);
int AKDCGenABCode(uint32_t slot, void* session, const uint8_t* unused, const uint8_t* device_id,
                  const uint8_t* centre_id, const ecc_public_key* encrypt_key, const ecc_public_key* sign_key,
                  const uint8_t* code_key, uint8_t* destroy_code, uint8_t* report_code);

// Version 2.

/// Certifies the slot's keys with gCASKV2, gives it its ID and makes two keys, which serve as the
/// `code_key` and the `rmac_root` below.
int CipProcV2_AKDC_ExternalKey(uint32_t slot, const uint8_t* centre_id, cert_record* encrypt_cert,
                               cert_record* sign_cert, uint8_t* first_key, uint8_t* second_key);
int CipProcV2_AKDC_GenRootHKAndRootLAK(uint32_t slot, uint8_t* root_hk, uint8_t* root_lak);
int CipProcV2_AKDC_GenABCode(uint32_t slot, const uint8_t* device_id, const uint8_t* centre_id,
                             const cert_record* device_encrypt_cert, const cert_record* device_sign_cert,
                             const uint8_t* code_key, uint8_t* destroy_code, uint8_t* report_code);

/// Writes at most `len` + 948 bytes. A request that already carries `device_id` gets a renewal and
/// no certificates; whether its keys are the certified ones is for the caller to check.
int CipProcV2_AKDC_ActProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* device_id,
                           const uint8_t* centre_id, const ecc_cipher_record* tk_envelope,
                           const centre_key_record* tk, const uint8_t* code_key, const uint8_t* rmac_root,
                           const cert_record* centre_encrypt_cert, const cert_record* centre_sign_cert,
                           uint8_t status, uint8_t* out, uint32_t* out_len, cert_record* device_encrypt_cert,
                           cert_record* device_sign_cert);
/// Writes 632 bytes. The request's certificates are checked only when `check_certs` is 1.
int CipProcV2_AKDC_ConsultProc(uint32_t slot, const uint8_t* request, uint32_t len,
                               const centre_key_record* tk, const centre_key_record* ulpk, uint8_t status,
                               uint8_t check_certs, const cert_record* centre_encrypt_cert,
                               const cert_record* centre_sign_cert, uint8_t* out, uint32_t* out_len,
                               uint8_t* ek, uint8_t* ak);
/// Writes `len` + 72 bytes.
int CipProcV2_AKDC_KeyCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ek,
                               const uint8_t* ak, const centre_key_record* key, uint8_t status,
                               const centre_key_record* tk, uint8_t* out, uint32_t* out_len);

// Version 1. 100: a bad slot; 200: a bad length; other codes name the step that failed.

int CipProc_AKDC_ExternalKey(uint32_t slot, const uint8_t* centre_id, cert_v1* encrypt_cert,
                             cert_v1* sign_cert, uint8_t* new_key);
int CipProc_AKDC_GenABCode(uint32_t slot, const uint8_t* device_id, const uint8_t* centre_id,
                           const cert_v1* device_encrypt_cert, const cert_v1* device_sign_cert,
                           const uint8_t* code_key, uint8_t* destroy_code, uint8_t* report_code);
/// Writes at most `len` + 916 bytes.
int CipProc_AKDC_ActProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* device_id,
                         const uint8_t* centre_id, const ecc_cipher_record* tk_envelope,
                         const centre_key_record* tk, const uint8_t* code_key,
                         const cert_v1* centre_encrypt_cert, const cert_v1* centre_sign_cert, uint8_t status,
                         uint8_t* out, uint32_t* out_len, cert_v1* device_encrypt_cert,
                         cert_v1* device_sign_cert);
/// Writes 608 bytes.
int CipProc_AKDC_ConsultProc(uint32_t slot, const uint8_t* request, uint32_t len, const centre_key_record* tk,
                             const centre_key_record* ulpk, uint8_t status, uint8_t check_certs,
                             const cert_v1* centre_encrypt_cert, const cert_v1* centre_sign_cert,
                             uint8_t* out, uint32_t* out_len, uint8_t* ek, uint8_t* ak);
/// Writes `len` + 72 bytes.
int CipProc_AKDC_KeyCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ek,
                             const uint8_t* ak, const centre_key_record* key, uint8_t status,
                             const centre_key_record* tk, uint8_t* out, uint32_t* out_len);

CIPHERKIT_END_EXPORTS
