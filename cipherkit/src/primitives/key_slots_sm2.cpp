// The slots' SM2 operations.
#include "cipherkit/primitives/algorithms.h"
#include "primitives/digest.h"
#include "primitives/slot_access.h"
#include "primitives/sm2_keys.h"

using namespace cipherkit;

namespace {

constexpr uint32_t kEnvelopeCapacity = sizeof(ecc_cipher_record::c2);
constexpr uint32_t kHandleSize = sizeof(inner_key_slot::handles[0]);
constexpr int kNoAgreementHandle = 1;

struct TemporaryPair {
  uint8_t private_key[kScalarSize];
  ecc_public_key public_key;
};
static_assert(sizeof(TemporaryPair) == kHandleSize);

int Export(uint32_t slot, ecc_public_key slot_key_part::*key, ecc_public_key* out) {
  if (!KeysOf(slot)) return kSlotRefused;
  *out = KeysOf(slot)->*key;
  return 0;
}

}  // namespace

int CipAlgo_GenerateKeyPair_ECC(uint32_t slot, void*, ecc_public_key* public_key,
                                ecc_private_key* private_key) {
  if (!KeysOf(slot)) return kSlotRefused;
  private_key->bits = 256;
  return GenSKPK(private_key->key, public_key);
}

int CipAlgo_ExportSignPublicKey(uint32_t slot, void*, ecc_public_key* out) {
  return Export(slot, &slot_key_part::sign_public_key, out);
}

int CipAlgo_ExportEncPublicKey(uint32_t slot, void*, ecc_public_key* out) {
  return Export(slot, &slot_key_part::encrypt_public_key, out);
}

int CipAlgo_ExternalEncrypt_ECC(uint32_t slot, void*, const ecc_public_key* public_key, const uint8_t* plain,
                                uint32_t len, ecc_cipher_record* record) {
  if (!KeysOf(slot)) return kSlotRefused;
  if (len > kEnvelopeCapacity) return 1;
  return SealEnvelope(plain, len, *public_key, *record) == Outcome::kDone ? 0 : 2;
}

int CipAlgo_ExternalDecrypt_ECC(uint32_t slot, void*, const ecc_private_key* private_key,
                                const ecc_cipher_record* record, uint8_t* plain, uint32_t* len) {
  return KeysOf(slot) ? PCICardEccDec(record, private_key->key, plain, len) : kSlotRefused;
}

int CipAlgo_InternalDecrypt_ECC(uint32_t slot, void*, const ecc_cipher_record* record, uint8_t* plain,
                                uint32_t* len) {
  const slot_key_part* keys = KeysOf(slot);
  return keys ? PCICardEccDec(record, keys->encrypt_private_key, plain, len) : kSlotRefused;
}

int CipAlgo_GenerateKeyWithIPK_ECC(uint32_t slot, void* session, ecc_cipher_record* record,
                                   uint8_t** handle) {
  return MakeHandle(slot, handle, kSlotRefused, [&](const slot_key_part& keys, uint8_t* key) {
    if (const int error = GetRand(kBlockSize, key)) return error;
    return CipAlgo_ExternalEncrypt_ECC(slot, session, &keys.encrypt_public_key, key, kBlockSize, record);
  });
}

int CipAlgo_ImportKeyWithISK_ECC(uint32_t slot, void*, const ecc_cipher_record* record, uint8_t** handle) {
  return MakeHandle(slot, handle, kSlotRefused, [&](const slot_key_part& keys, uint8_t* key) {
    uint32_t len = record->length;
    return len > kHandleSize ? -1 : PCICardEccDec(record, keys.encrypt_private_key, key, &len);
  });
}

int CipAlgo_ExchangeDigitEnvelopeBaseOnECC(uint32_t slot, void* session, const ecc_public_key* public_key,
                                           const ecc_cipher_record* in, ecc_cipher_record* out) {
  Secret<kEnvelopeCapacity> plain;
  uint32_t len;
  if (CipAlgo_InternalDecrypt_ECC(slot, session, in, plain.bytes, &len) != 0) return kSlotRefused;
  return CipAlgo_ExternalEncrypt_ECC(slot, session, public_key, plain.bytes, len, out);
}

int CipAlgo_InternalSign_ECC(uint32_t slot, void*, const uint8_t* digest, uint32_t digest_len,
                             uint8_t* signature) {
  if (!KeysOf(slot) || digest_len != kDigestSize) return kSlotRefused;
  return SignDigest(digest, KeysOf(slot)->sign_private_key, signature) == Outcome::kDone ? 0 : -1;
}

int CipAlgo_ExternalVerify_ECC(uint32_t slot, void*, const ecc_public_key* public_key, const uint8_t* digest,
                               uint32_t digest_len, const uint8_t* signature) {
  if (!KeysOf(slot) || digest_len != kDigestSize) return kSlotRefused;
  return VerifyDigest(digest, *public_key, signature) ? 0 : -1;
}

int CipAlgo_GenerateAgreementDataWithECC(uint32_t slot, void*, const uint8_t*, ecc_public_key* own_temporary,
                                         uint8_t** agreement) {
  return MakeHandle(slot, agreement, kNoAgreementHandle, [&](const slot_key_part&, uint8_t* handle) {
    auto& pair = Blank<TemporaryPair>(handle);
    if (GenSKPK(pair.private_key, &pair.public_key) != 0) return 2;
    *own_temporary = pair.public_key;
    return 0;
  });
}

int CipAlgo_GenerateKeyWithECC(uint32_t slot, void*, const uint8_t* peer_id,
                               const ecc_public_key* peer_public, const ecc_public_key* peer_temporary,
                               uint8_t* agreement, uint8_t** handle) {
  return MakeHandle(slot, handle, kNoAgreementHandle, [&](const slot_key_part& keys, uint8_t* key) {
    if (!agreement) return 5;
    const auto& pair = View<TemporaryPair>(agreement);
    if (!AgreeKey(Role::kInitiator, {keys.device_id, keys.encrypt_public_key, pair.public_key},
                  keys.encrypt_private_key, pair.private_key, {peer_id, *peer_public, *peer_temporary},
                  key)) {
      return 4;
    }
    return freeHandle(slot, agreement) != 0 ? 5 : 0;
  });
}

int CipAlgo_GenerateAgreementDataAndKeyWithECC(uint32_t slot, void*, const uint8_t* own_id,
                                               const uint8_t* peer_id, const ecc_public_key* peer_public,
                                               const ecc_public_key* peer_temporary,
                                               ecc_public_key* own_temporary, uint8_t** handle) {
  return MakeHandle(slot, handle, kNoAgreementHandle, [&](const slot_key_part& keys, uint8_t* key) {
    Secret<kScalarSize> temporary;
    if (GenSKPK(temporary.bytes, own_temporary) != 0) return 4;
    const bool agreed =
        AgreeKey(Role::kResponder, {own_id, keys.encrypt_public_key, *own_temporary},
                 keys.encrypt_private_key, temporary.bytes, {peer_id, *peer_public, *peer_temporary}, key);
    return agreed ? 0 : 5;
  });
}
