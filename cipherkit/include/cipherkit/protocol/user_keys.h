// A user's sign and encrypt key pairs. The centre makes them, certifies them and keeps them in
// escrow; a device fetches them and keeps each private key as a 64-byte `user_sk_store`.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

struct user_key_package {
  ecc_cipher_record escrow;  ///< The sign, then the encrypt ecc_private_key.
  user_cert sign_cert;
  user_cert encrypt_cert;
  cert_record issuer;
};

/// A user's signature over a 32-byte value.
struct user_sign_record {
  uint8_t tag[4];  ///< "U2S" and the format version 2.
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t key_version[2];
  uint8_t issuer_type;
  uint8_t zero;
  uint8_t value[32];
  uint8_t reserved[4];
  uint8_t signature[64];
};

static_assert(sizeof(user_key_package) == 716 && sizeof(user_sign_record) == 124);

CIPHERKIT_BEGIN_EXPORTS

/// Checks the signature, then each expectation that is not null (-449). Outputs may be null.
int AnalysisUserCertWithoutPCIV2(const user_cert* cert, const cert_record* issuer,
                                 const uint8_t* expected_tid, const uint8_t* expected_uid,
                                 const uint8_t* expected_version, const uint8_t* expected_type, uint8_t* tid,
                                 uint8_t* uid, uint8_t* key_version, uint8_t* type);
/// Checks a certificate pair up to gCAPKV2. Outputs may be null.
int CipProcV2_ASDK_VerifyOtherUCert(const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* tid,
                                    uint8_t* uid, uint8_t* key_version, uint8_t* type);
/// 0 when the 64-byte point is the private key's.
int ASDKVerifySKandPK(const uint8_t* private_key, const uint8_t* point);

/// Writes 56 bytes. `request_number` may be null; the centre is free to ignore `wanted_version`.
int CipProcV2_ASDK_UcertCallReq(const device_record* device, const uint8_t* request_number,
                                const uint8_t* wanted_version, const uint8_t* channel_version,
                                const protected_key* ak, uint8_t* out, uint32_t* out_len);
/// The offsets are those of the two certificate pairs in the answer.
int CipProcV2_ASDK_UcertCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                const protected_key* unused, const protected_key* ak, uint8_t* encrypt_store,
                                uint32_t* encrypt_store_len, uint32_t* encrypt_pair_offset,
                                uint32_t* encrypt_pair_len, uint8_t* sign_store, uint32_t* sign_store_len,
                                uint32_t* sign_pair_offset, uint32_t* sign_pair_len, uint8_t* key_version);

/// Writes a user_sign_record.
int CipProcV2_ASDK_UGenSign(const device_record* device, const uint8_t* sign_store, uint32_t sign_store_len,
                            const uint8_t* cert_pair, uint32_t cert_pair_len, const uint8_t* value,
                            uint8_t* out, uint32_t* out_len);
/// These two do not check the certificate itself.
int CipProcV2_ASDK_UVerifySign(const device_record* unused, const uint8_t* cert_pair, uint32_t cert_pair_len,
                               const uint8_t* value, const uint8_t* record, uint32_t record_len);
int CipProcV2_AKDC_UVerifySign(uint32_t slot, const uint8_t* cert_pair, uint32_t cert_pair_len,
                               const uint8_t* value, const uint8_t* record, uint32_t record_len);

int GenUserCertwithPCIV2(uint32_t slot, void* session, const ecc_public_key* public_key, const uint8_t* tid,
                         const uint8_t* uid, const uint8_t* key_version, const ecc_public_key* issuer_key,
                         const uint8_t* issuer_id, uint8_t type, user_cert* out);
/// `issuer` and `escrow` are the slot's own sign and encrypt certificates.
int CipProcV2_AKDC_GenUcert(uint32_t slot, const uint8_t* tid, const uint8_t* uid, const uint8_t* key_version,
                            const cert_record* issuer, const cert_record* escrow, user_key_package* out,
                            uint32_t* out_len);
/// Writes 936 bytes. `ak` is in KEK form.
int CipProcV2_AKDC_UcertCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ak,
                                 const cert_record* device_encrypt_cert, const user_key_package* package,
                                 uint32_t package_len, uint8_t status, uint8_t* out, uint32_t* out_len);

CIPHERKIT_END_EXPORTS
