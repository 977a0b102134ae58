// Provisioning a centre's slot, and the keys that the centre keeps.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/versions.h"

using namespace cipherkit;

namespace {

// Opens the slot, certifies its two exported public keys for the centre, makes the new keys and
// calls CipAlgoTest_GenID last, so a failure in a certificate or key step returns before the id is
// handed over. The last result goes back as it is, without V::Code. Outputs filled before a
// failure are not cleared: code 5 comes after both certificates have been issued.
template <typename V>
int Provision(uint32_t slot, const uint8_t* centre_id, typename V::Cert& encrypt_cert,
              typename V::Cert& sign_cert, std::initializer_list<uint8_t*> new_keys) {
  if (!OpenSession(slot)) return V::Code(kV1NoSession, kErrSlotSession);
  ecc_public_key encrypt_key, sign_key;
  CipAlgo_ExportEncPublicKey(slot, nullptr, &encrypt_key);
  CipAlgo_ExportSignPublicKey(slot, nullptr, &sign_key);
  if (const int error = V::IssueCentreCert(encrypt_key, kEncryptKey, centre_id, encrypt_cert))
    return V::Code(3, error);
  if (const int error = V::IssueCentreCert(sign_key, kSignKey, centre_id, sign_cert))
    return V::Code(4, error);
  // Version 1 passes one buffer here and version 2 passes two, in the order of their parameters.
  for (uint8_t* key : new_keys) {
    if (!NewKeyInKekForm(slot, key)) return V::Code(5, kErrSlotKeyGeneration);
  }
  return CipAlgoTest_GenID(slot, centre_id);
}

}  // namespace

int CipProc_AKDC_InitRes(uint32_t slot) { return CipAlgoTest_InitRes(slot); }
int CipProc_AKDC_CloseRes(uint32_t slot) { return CipAlgoTest_CloseRes(slot); }
// Nothing is handed back but the status, so a caller keeps no handle and goes on naming the slot
// by its number.
int CipProc_AKDC_MallocSH(uint32_t slot) { return OpenSession(slot) ? 0 : kV1NoSession; }
int CipProc_AKDC_FreeSH(uint32_t slot) { return CipAlgo_FreeSH(slot, nullptr); }

int CipProc_AKDC_InitKeyOut(uint32_t slot, slot_key_part* out, uint32_t* out_len) {
  // When just out is null, the length is still set to 0, so a caller that overlooks the return
  // value 1 finds no bytes to use.
  if (!out || !out_len) {
    if (out_len) *out_len = 0;
    return 1;
  }
  CipAlgo_AKDCReadKey(slot, out);
  *out_len = OpenSession(slot) ? sizeof *out : 0;
  // The length doubles as the status: 0 means that no session could be opened and becomes 2.
  return *out_len != 0 ? 0 : 2;
}

int CipProc_AKDC_InitKeyIn(uint32_t slot, const slot_key_part* in, uint32_t len) {
  // The length must be exactly that of one slot_key_part, which is what CipProc_AKDC_InitKeyOut
  // reports on success; the 0 it reports on failure is refused.
  if (!in || len != sizeof *in) return 1;
  return CipAlgo_AKDCWriteKey(slot, nullptr, in) == 0 ? 0 : 2;
}

int CipProc_AKDC_GetRand(uint32_t slot, uint32_t len, uint8_t* out) {
  return CipAlgo_GenerateRandom(slot, nullptr, len, out) == 0 ? 0 : 1;
}

int CipProc_AKDC_ExternalKey(uint32_t slot, const uint8_t* centre_id, cert_v1* encrypt_cert,
                             cert_v1* sign_cert, uint8_t* new_key) {
  return Provision<V1>(slot, centre_id, *encrypt_cert, *sign_cert, {new_key});
}

int CipProcV2_AKDC_ExternalKey(uint32_t slot, const uint8_t* centre_id, cert_record* encrypt_cert,
                               cert_record* sign_cert, uint8_t* first_key, uint8_t* second_key) {
  return Provision<V2>(slot, centre_id, *encrypt_cert, *sign_cert, {first_key, second_key});
}

int CipProcV2_AKDC_GenRootHKAndRootLAK(uint32_t slot, uint8_t* root_hk, uint8_t* root_lak) {
  if (!OpenSession(slot)) return kErrSlotSession;
  // The second key is not tried once the first has failed, and one code covers both, so neither
  // buffer counts unless kOk comes back.
  return NewKeyInKekForm(slot, root_hk) && NewKeyInKekForm(slot, root_lak) ? kOk : kErrSlotKeyGeneration;
}

int CipProc_AKDC_GenTK(uint32_t slot, const uint8_t* key_version, centre_key_record* tk,
                       ecc_cipher_record* envelope) {
  if (!OpenSession(slot)) return kV1NoSession;
  *tk = {};
  Set(tk->version, key_version);
  SlotKey key(slot);
  // The slot fills key through receiver() in the same call that writes the envelope, so bytes()
  // has meaning only after this has succeeded.
  if (CipAlgo_GenerateKeyWithIPK_ECC(slot, nullptr, envelope, key.receiver()) != 0) return 1;
  // An activation answer carries the check block but no IV.
  return SealKeyRecord(slot, key.bytes(), CheckIv::kZero, *tk) ? 0 : 2;
}

int CipProc_AKDC_GenStoreKey(uint32_t slot, uint8_t key_kind, const uint8_t* key_version,
                             centre_key_record* out) {
  if (!OpenSession(slot)) return kV1NoSession;
  *out = {};
  out->kind = key_kind;
  Set(out->version, key_version);
  SlotKey key(slot);
  // The KEK form lands directly in out->key, while the same key reaches SealKeyRecord through the
  // SlotKey. Return 1 points to this step and 2 to the sealing.
  if (CipAlgo_GenerateKeyWithKEK(slot, nullptr, out->key, key.receiver()) != 0) return 1;
  return SealKeyRecord(slot, key.bytes(), CheckIv::kRandom, *out) ? 0 : 2;
}

int CipProc_AKDC_ChangeAKDCStoreKey(uint32_t slot, const centre_key_record* old_record,
                                    const uint8_t* old_kek, centre_key_record* out) {
  if (!OpenSession(slot)) return kV1NoSession;
  // A record that is converted in place must survive a wrong KEK.
  if (out != old_record) *out = {};
  Secret<kBlockSize> key;
  BlockAlgo_ECBDec(old_record->key, kBlockSize, old_kek, key.bytes);
  // The check block is tested against the decrypted key, so a wrong old_kek ends here with 3,
  // before the record is copied to out.
  if (!CheckBlockHolds(key.bytes, old_record->check_iv, old_record->check_block)) return 3;
  *out = *old_record;
  // Only the wrapped key is replaced. The check IV and check block copied with the record belong
  // to the clear key, which has not changed, so they still hold under the new KEK.
  ToKekForm(slot, key.bytes, out->key);
  return 0;
}

int CipProcTest_GenKDCEncKey(uint32_t slot, const uint8_t* key, uint8_t* clear_key) {
  if (!OpenSession(slot)) return kErrSlotSession;
  const SlotKey imported(slot, key);
  if (!imported) return kErrDigest;  // The code that callers know for this failure.
  std::copy_n(imported.bytes(), kBlockSize, clear_key);
  return 0;
}
