// The MWK head, whose keys are enveloped with SM2, and the stored private keys that open it.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "primitives/sm2_keys.h"
#include "protocol/key_head_formats.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/user_private_keys.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint8_t kMwkTag[] = {'U', '2', 'C', 2};

struct mwk_key_head {
  uint8_t tag[sizeof kMwkTag];
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t issuer_id[kIdSize];
  uint8_t key_version[2];
  uint8_t one;
  uint8_t zero[9];
  ecc_cipher_record data_key;
  ecc_cipher_record mac_key;
  Block check_block;
  Block data_iv;
  uint8_t crc[kCrcSize];
};
static_assert(sizeof(mwk_key_head) == kMwkHeadSize);

/// As it is before its encryption under `kpk`.
struct user_sk_store {
  uint8_t private_key[kScalarSize];
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t key_version[2];
  uint8_t key_use;
  uint8_t zero[9];
  uint8_t crc[kCrcSize];
};
static_assert(sizeof(user_sk_store) == kUserSkStoreSize);

/// Each call draws its own scalar: with one for both keys, their XOR would show.
int EnvelopeKey(const Block& key, const user_cert& recipient, ecc_cipher_record& out) {
  const Outcome outcome = SealEnvelope(key, kBlockSize, recipient.public_key, out);
  if (outcome == Outcome::kDone) return 0;
  return outcome == Outcome::kNoRandom ? kErrNoRandom : kErrSm2Encrypt;
}

int OpenKeys(const mwk_key_head& head, const uint8_t* private_key, int envelope_error, HeadContent& out) {
  if (!OpenEnvelope(head.data_key, private_key, out.material.data_key, kBlockSize) ||
      !OpenEnvelope(head.mac_key, private_key, out.material.mac_key, kBlockSize)) {
    return envelope_error;
  }
  Set(out.material.data_iv, head.data_iv);
  Set(out.check_block, head.check_block);
  return CheckBlockHolds(out.material.data_key, head.data_iv, head.check_block) ? 0 : kErrCrcMismatch;
}

}  // namespace

int GenUserSKASDKLocalStore(const device_record* device, const uint8_t* private_key,
                            const uint8_t* key_version, uint8_t key_use, uint8_t* out, uint32_t* out_len) {
  Wiped<user_sk_store> store;
  Set(store.private_key, private_key);
  Set(store.tid, device->tid);
  Set(store.uid, device->uid);
  Set(store.key_version, key_version);
  store.key_use = key_use;
  SetCrc(store);
  BlockAlgo_ECBEnc(BytesOf(store), sizeof store, device->kpk, out);
  *out_len = sizeof store;
  return 0;
}

int AnalysisUserSKASDKLocalStore(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                 const uint8_t* tid, const uint8_t* uid, const uint8_t* key_version,
                                 uint8_t key_use, uint8_t* private_key) {
  if (sk_store_len < kUserSkStoreSize) return kErrBadLength;
  Secret<kUserSkStoreSize> plain;
  BlockAlgo_ECBDec(sk_store, sizeof plain, device->kpk, plain.bytes);
  const auto& store = View<user_sk_store>(plain.bytes);
  if (!CrcHolds(store)) return kErrCrcMismatch;
  if (!Meets(store.tid, tid) || !Meets(store.uid, uid) || !Meets(store.key_version, key_version) ||
      store.key_use != key_use) {
    return kErrWrongField;
  }
  Give(store.private_key, private_key);
  return 0;
}

int ASDKGenMWK(const device_record*, const key_material* material, const uint8_t* check_block,
               const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len) {
  const auto* pair = ByteReader(cert_pair, cert_pair_len).Record<user_cert_pair>();
  if (!pair) return kErrBadLength;
  const user_cert& recipient = pair->user;

  mwk_key_head head{};
  Set(head.tag, kMwkTag);
  Set(head.tid, recipient.tid);
  Set(head.uid, recipient.uid);
  Set(head.issuer_id, recipient.issuer_id);
  Set(head.key_version, recipient.key_version);
  head.one = 1;
  if (const int error = EnvelopeKey(material->data_key, recipient, head.data_key)) return error;
  if (const int error = EnvelopeKey(material->mac_key, recipient, head.mac_key)) return error;
  SetCheckBlock(*material, check_block, head.check_block);
  Set(head.data_iv, material->data_iv);
  SetCrc(head);
  std::memcpy(out, &head, sizeof head);
  *out_len = sizeof head;
  return 0;
}

int ASDKAnalysisMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                    const uint8_t* sk_store, uint32_t sk_store_len, uint8_t* data_iv, uint8_t* data_key,
                    uint8_t* mac_key, uint8_t* check_block) {
  const auto* mwk = ByteReader(head, head_len).Record<mwk_key_head>();
  if (!mwk) return kErrBadLength;
  if (!Same(mwk->tag, kMwkTag)) return kErrWrongField;
  Secret<kScalarSize> private_key;
  if (const int error = AnalysisUserSKASDKLocalStore(device, sk_store, sk_store_len, mwk->tid, mwk->uid,
                                                     mwk->key_version, kCertUserEncrypt, private_key.bytes)) {
    return error;
  }
  Wiped<HeadContent> content;
  if (const int error = OpenKeys(*mwk, private_key.bytes, kErrSm2Decrypt, content)) return error;
  GiveContent(content, data_iv, data_key, mac_key, check_block);
  return 0;
}

int CipProcV2_AKDC_AnalysisSM2MailHead(uint32_t slot, const uint8_t* head, uint32_t head_len,
                                       const ecc_cipher_record* escrow, uint32_t, uint8_t* data_iv,
                                       uint8_t* data_key, uint8_t* mac_key) {
  const auto* mwk = ByteReader(head, head_len).Record<mwk_key_head>();
  if (!mwk) return kErrBadLength;
  Secret<sizeof(UserPrivateKeys)> opened;
  uint32_t size = escrow->length;
  if (size != sizeof opened || CipAlgo_InternalDecrypt_ECC(slot, nullptr, escrow, opened.bytes, &size) != 0) {
    return kErrSlotSession;
  }
  Wiped<HeadContent> content;
  const uint8_t* private_key = View<UserPrivateKeys>(opened.bytes).encrypt.key;
  if (const int error = OpenKeys(*mwk, private_key, kErrSm2Encrypt, content)) return error;
  Give(content.material.data_iv, data_iv);
  ToKekForm(slot, content.material.data_key, data_key);
  ToKekForm(slot, content.material.mac_key, mac_key);
  return 0;
}
