// Five software key slots with the interface of a cipher card, for the key centre.
//
// A slot has no lock: use it from one thread at a time. Sessions exist in the interface only. A key
// handle is the address of its key bytes and stays taken until CipAlgo_DestroyKey; a call that
// fails keeps none. "KEK form" is SM4-ECB under the slot's KEK.
// 0 is success. Unless noted, 11 means no free handle or a slot above 4.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/primitives/sm2_records.h"

/// The lasting part of a slot, which a centre saves between runs.
struct slot_key_part {
  uint8_t device_id[4];
  uint8_t sign_private_key[32];
  ecc_public_key sign_public_key;
  uint8_t encrypt_private_key[32];
  ecc_public_key encrypt_public_key;
  uint8_t kek[16];
};

struct inner_key_slot {
  slot_key_part keys;
  uint8_t handle_busy[16];
  uint8_t handles[16][100];
};

static_assert(sizeof(slot_key_part) == 220 && sizeof(inner_key_slot) == 1836);

namespace cipherkit {
constexpr uint32_t kSlotCount = 5;
enum SlotAlgorithm : uint8_t { kSlotCbc = 1, kSlotEcb = 3 };
}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

extern inner_key_slot gInnerSpace[cipherkit::kSlotCount];

/// Takes the lowest free handle. 1: a bad slot or none free; 2: a null output.
int MallocHandle(uint32_t slot, uint8_t** handle);
/// Zeroes and frees. 1: null; 2: a bad slot; 3: not the address of one of the slot's handles.
int freeHandle(uint32_t slot, uint8_t* handle);
int CipAlgo_DestroyKey(uint32_t slot, void* session, uint8_t** handle);

/// Clears the slot and draws its KEK and key pairs. 1: a bad slot or no KEK; 2, 3: no key pair.
int CipAlgoTest_InitRes(uint32_t slot);
int CipAlgoTest_CloseRes(uint32_t slot);
int CipAlgoTest_GenID(uint32_t slot, const uint8_t* id4);
int CipAlgo_MallocSH(uint32_t slot, void** session);
int CipAlgo_FreeSH(uint32_t slot, void* session);
/// Writes nothing for a bad slot.
void CipAlgo_AKDCReadKey(uint32_t slot, slot_key_part* out);
int CipAlgo_AKDCWriteKey(uint32_t slot, void* session, const slot_key_part* in);

int CipAlgo_GenerateRandom(uint32_t slot, void* session, uint32_t len, uint8_t* out);
int CipAlgo_GenerateKeyPair_ECC(uint32_t slot, void* session, ecc_public_key* public_key,
                                ecc_private_key* private_key);
int CipAlgo_ExportSignPublicKey(uint32_t slot, void* session, ecc_public_key* out);
int CipAlgo_ExportEncPublicKey(uint32_t slot, void* session, ecc_public_key* out);

int CipAlgo_GenerateKeyWithKEK(uint32_t slot, void* session, uint8_t* kek_form, uint8_t** handle);
int CipAlgo_ImportKeyWithKEK(uint32_t slot, void* session, const uint8_t* kek_form, uint8_t** handle);
/// Unwraps with `wrapping_key` in place of the KEK.
int CipAlgo_ImportKeyWithKEK_EX(uint32_t slot, void* session, const uint8_t* wrapping_key,
                                const uint8_t* wrapped, uint8_t** handle);
int CipAlgo_ImportKey(uint32_t slot, void* session, const uint8_t* key, uint8_t** handle);
int CipAlgo_SessionKeyEncrypt(uint32_t slot, void* session, const uint8_t* key, uint8_t* kek_form);
/// Re-wraps a key from the KEK to `other_key`.
int CipAlgo_ExchangeKeyEncrypt(uint32_t slot, void* session, const uint8_t* other_key,
                               const uint8_t* kek_form, uint8_t* out);

// These also pass on the codes of PCICardEccEnc, PCICardEccDec, EccSign and EccVerify.

/// A new key, in a handle and enveloped to the slot's own encrypt key.
int CipAlgo_GenerateKeyWithIPK_ECC(uint32_t slot, void* session, ecc_cipher_record* record, uint8_t** handle);
/// -1 for an envelope of more than the 100 bytes of a handle.
int CipAlgo_ImportKeyWithISK_ECC(uint32_t slot, void* session, const ecc_cipher_record* record,
                                 uint8_t** handle);
/// Opens an envelope to the slot (11) and envelopes its content to `public_key`.
int CipAlgo_ExchangeDigitEnvelopeBaseOnECC(uint32_t slot, void* session, const ecc_public_key* public_key,
                                           const ecc_cipher_record* in, ecc_cipher_record* out);
int CipAlgo_ExternalEncrypt_ECC(uint32_t slot, void* session, const ecc_public_key* public_key,
                                const uint8_t* plain, uint32_t len, ecc_cipher_record* record);
int CipAlgo_ExternalDecrypt_ECC(uint32_t slot, void* session, const ecc_private_key* private_key,
                                const ecc_cipher_record* record, uint8_t* plain, uint32_t* len);
int CipAlgo_InternalDecrypt_ECC(uint32_t slot, void* session, const ecc_cipher_record* record, uint8_t* plain,
                                uint32_t* len);
/// These two give 11 for a digest that is not 32 bytes.
int CipAlgo_InternalSign_ECC(uint32_t slot, void* session, const uint8_t* digest, uint32_t digest_len,
                             uint8_t* signature);
int CipAlgo_ExternalVerify_ECC(uint32_t slot, void* session, const ecc_public_key* public_key,
                               const uint8_t* digest, uint32_t digest_len, const uint8_t* signature);

// Key agreement with the slot's encrypt key pair and 4-byte IDs. 1: no handle.

/// The initiator's temporary pair, kept in `agreement`. 2: no key pair.
int CipAlgo_GenerateAgreementDataWithECC(uint32_t slot, void* session, const uint8_t* own_id,
                                         ecc_public_key* own_temporary, uint8_t** agreement);
/// The initiator's key; frees `agreement` on success. 4: failed; 5: a bad agreement handle.
int CipAlgo_GenerateKeyWithECC(uint32_t slot, void* session, const uint8_t* peer_id,
                               const ecc_public_key* peer_public, const ecc_public_key* peer_temporary,
                               uint8_t* agreement, uint8_t** handle);
/// The responder's temporary point and key. 4: no key pair; 5: the agreement failed.
int CipAlgo_GenerateAgreementDataAndKeyWithECC(uint32_t slot, void* session, const uint8_t* own_id,
                                               const uint8_t* peer_id, const ecc_public_key* peer_public,
                                               const ecc_public_key* peer_temporary,
                                               ecc_public_key* own_temporary, uint8_t** handle);

// The modes of algorithms.h with a handle's key. 11: an algorithm that is no SlotAlgorithm.

int CipAlgo_Encrypt(uint32_t slot, uint8_t algorithm, void* session, const uint8_t* handle, const uint8_t* iv,
                    const uint8_t* in, uint32_t len, uint8_t* out);
int CipAlgo_Decrypt(uint32_t slot, uint8_t algorithm, void* session, const uint8_t* handle, const uint8_t* iv,
                    const uint8_t* in, uint32_t len, uint8_t* out);
int CipAlgo_CalculateMAC(uint32_t slot, void* session, const uint8_t* handle, const uint8_t* in, uint32_t len,
                         uint8_t* mac16);
int CipAlgo_AKDC_CTREncWithoutOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                     uint8_t* counter, const uint8_t* handle, uint8_t* out);
int CipAlgo_AKDC_CTRDecWithoutOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                     uint8_t* counter, const uint8_t* handle, uint8_t* out);
int CipAlgo_AKDC_CTREncWithOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                  const uint8_t* counter, uint32_t offset, const uint8_t* handle,
                                  uint8_t* out);
int CipAlgo_AKDC_CTRDecWithOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                  const uint8_t* counter, uint32_t offset, const uint8_t* handle,
                                  uint8_t* out);

CIPHERKIT_END_EXPORTS
