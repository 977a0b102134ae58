// Signatures (64 bytes) and the certificates of devices and centres. "withoutPCI" routines take raw
// keys, "withPCI" routines go through a key slot.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

CIPHERKIT_BEGIN_EXPORTS

/// The trust anchors of versions 1 and 2. They are zero, and every certificate is refused, unless
/// the build presets them (CIPHERKIT_CA_PUBLIC_KEY, CIPHERKIT_CA_PUBLIC_KEY_V2) or the program
/// writes them before lib_so_init.
extern ecc_public_key gCAPK;
extern ecc_public_key gCAPKV2;
/// The authority's private keys: always zero at load, written only by a centre program.
extern uint8_t gCASK[32];
extern uint8_t gCASKV2[32];

// Version 2 signs SM3(Z, message). The signer ID has up to 32 bytes; null stands for 00 00 00 00.

int GenSignwithoutPCIV2(const uint8_t* message, uint32_t len, const uint8_t* private_key,
                        const ecc_public_key* public_key, const uint8_t* id, uint32_t id_len,
                        uint8_t* signature);
int VerifySignwithoutPCIV2(const uint8_t* message, uint32_t len, const ecc_public_key* public_key,
                           const uint8_t* id, uint32_t id_len, const uint8_t* signature);
int GenSignwithPCIV2(uint32_t slot, void* session, const uint8_t* message, uint32_t len,
                     const ecc_public_key* public_key, const uint8_t* id, uint32_t id_len,
                     uint8_t* signature);
int VerifySignwithPCIV2(uint32_t slot, void* session, const ecc_public_key* public_key, const uint8_t* id,
                        uint32_t id_len, const uint8_t* message, uint32_t len, const uint8_t* signature);

/// Either ID may be null. `second_id` is also the signer ID.
int VerifyCertwithoutPCIV2(const cert_record* cert, uint8_t type, const ecc_public_key* issuer,
                           uint16_t length_field, const uint8_t* first_id, const uint8_t* second_id,
                           uint8_t kind);
int VerifyCertwithPCIV2(uint32_t slot, void* session, const cert_record* cert, uint8_t type,
                        const ecc_public_key* issuer, uint16_t length_field, const uint8_t* first_id,
                        const uint8_t* second_id, uint8_t kind);
/// A device certificate, signed by the slot.
int GenASDKDevCertwithPCIV2(uint32_t slot, void* session, const ecc_public_key* public_key,
                            const uint8_t* device_id, const ecc_public_key* centre_sign_key,
                            const uint8_t* centre_id, uint8_t type, cert_record* out);
/// A centre certificate, signed with gCASKV2.
int GenAKDCCertwithoutPCIV2(const ecc_public_key* public_key, const uint8_t* centre_id, uint8_t type,
                            cert_record* out);

// Version 1 signs SM3(message).

/// 2: no random bytes; 3: signing failed.
int GenSignwithoutPCI(const uint8_t* data, uint32_t len, const uint8_t* private_key, uint8_t* signature);
/// 2: does not verify.
int VerifySignwithoutPCI(const uint8_t* data, uint32_t len, const ecc_public_key* public_key,
                         const uint8_t* signature);
/// These two fail with 12.
int GenSignwithPCI(uint32_t slot, void* session, const uint8_t* data, uint32_t len, uint8_t* signature);
int VerifySignwithPCI(uint32_t slot, void* session, const ecc_public_key* public_key, const uint8_t* data,
                      uint32_t len, const uint8_t* signature);

/// Against gCAPK. 1: signature; 2: type; 3: length field; 4: owner, unless `owner_id` is null.
int VerifyCertwithoutPCI(const cert_v1* cert, uint8_t type, uint16_t length_field, const uint8_t* owner_id);
int VerifyCertwithPCI(uint32_t slot, void* session, const cert_v1* cert, uint8_t type, uint16_t length_field,
                      const uint8_t* owner_id);
/// Signed with gCASK.
int GenCert(const ecc_public_key* public_key, const uint8_t* owner_id, uint8_t type, cert_v1* out);

CIPHERKIT_END_EXPORTS
