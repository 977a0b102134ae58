// User certificates, and the call with which a device fetches them and their private keys.
#include "cipherkit/primitives/sm2.h"
#include "cipherkit/protocol/key_heads.h"
#include "cipherkit/protocol/user_keys.h"
#include "protocol/channel_messages.h"
#include "protocol/slot_key.h"
#include "protocol/user_private_keys.h"

using namespace cipherkit;

namespace {

// Both messages are followed by a MAC.

struct Wanted {
  uint8_t version[2];
  uint8_t zero[2];
};

struct Answer {
  message_head head;
  channel_flag flag;
  uint8_t status;
  uint8_t zero;
  uint8_t key_version_high;
  uint8_t no_key_version_low;
  uint8_t envelope_length[4];
  uint8_t encrypt_pair_length[4];
  uint8_t sign_pair_length[4];
  ecc_cipher_record envelope;
  user_cert_pair encrypt_pair;
  user_cert_pair sign_pair;
};

constexpr uint32_t kRequestSize = sizeof(RequestStart<V2>) + sizeof(Wanted) + kMacSize;
constexpr uint32_t kAnswerSize = sizeof(Answer) + kMacSize;
constexpr uint32_t kPairSize = sizeof(user_cert_pair);
constexpr uint32_t kEnvelopeSize = sizeof(ecc_cipher_record);
static_assert(kRequestSize == 56 && kAnswerSize == 936);

int CheckOwnPair(const device_record& device, const user_cert_pair& pair, uint8_t type) {
  return AnalysisUserCertWithoutPCIV2(&pair.user, &pair.issuer, device.tid, device.uid, nullptr, &type,
                                      nullptr, nullptr, nullptr, nullptr);
}

int CheckDelivery(const device_record& device, const Answer& answer, const UserPrivateKeys& keys) {
  if (ASDKVerifySKandPK(keys.sign.key, answer.sign_pair.user.public_key.point) != 0 ||
      ASDKVerifySKandPK(keys.encrypt.key, answer.encrypt_pair.user.public_key.point) != 0) {
    return kErrKeyPair;
  }
  if (const int error = CheckOwnPair(device, answer.sign_pair, kCertUserSign)) return error;
  if (const int error = CheckOwnPair(device, answer.encrypt_pair, kCertUserEncrypt)) return error;
  return Same(answer.sign_pair.user.key_version, answer.encrypt_pair.user.key_version) ? kOk : kErrBadLength;
}

}  // namespace

int GenUserCertwithPCIV2(uint32_t slot, void*, const ecc_public_key* public_key, const uint8_t* tid,
                         const uint8_t* uid, const uint8_t* key_version, const ecc_public_key* issuer_key,
                         const uint8_t* issuer_id, uint8_t type, user_cert* out) {
  user_cert cert{};
  cert.type = type;
  cert.version = V2::kNumber;
  StoreBig<uint16_t>(sizeof cert - sizeof(message_head), cert.length);
  Set(cert.tid, tid);
  Set(cert.uid, uid);
  Set(cert.issuer_id, issuer_id);
  cert.kind = kCertKind;
  Set(cert.key_version, key_version);
  cert.public_key = *public_key;
  StoreBig(kSignatureSize, cert.signature_length);
  const int result = V2::SignInSlot(SignedPart(cert), slot, {*issuer_key, issuer_id}, cert.signature);
  if (result == 0) *out = cert;
  return result;
}

int AnalysisUserCertWithoutPCIV2(const user_cert* cert, const cert_record* issuer,
                                 const uint8_t* expected_tid, const uint8_t* expected_uid,
                                 const uint8_t* expected_version, const uint8_t* expected_type, uint8_t* tid,
                                 uint8_t* uid, uint8_t* key_version, uint8_t* type) {
  if (const int error =
          V2::Verify(SignedPart(*cert), {issuer->public_key, issuer->first_id}, cert->signature)) {
    return error;
  }
  if (!Meets(cert->tid, expected_tid) || !Meets(cert->uid, expected_uid) ||
      !Meets(cert->key_version, expected_version) || (expected_type && cert->type != *expected_type)) {
    return kErrBadLength;
  }
  Give(cert->tid, tid);
  Give(cert->uid, uid);
  Give(cert->key_version, key_version);
  if (type) *type = cert->type;
  return 0;
}

int CipProcV2_ASDK_VerifyOtherUCert(const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* tid,
                                    uint8_t* uid, uint8_t* key_version, uint8_t* type) {
  const auto* pair = ByteReader(cert_pair, cert_pair_len).Record<user_cert_pair>();
  if (!pair) return kErrBadLength;
  if (const int error = V2::VerifyCentreCert(pair->issuer, kSignKey, nullptr)) return error;
  return AnalysisUserCertWithoutPCIV2(&pair->user, &pair->issuer, nullptr, nullptr, nullptr, nullptr, tid,
                                      uid, key_version, type);
}

int ASDKVerifySKandPK(const uint8_t* private_key, const uint8_t* point) {
  ecc_public_key own;
  uint32_t size;
  return EccMakeKey(private_key, kScalarSize, own.point, &size, 0) == 0 && Same(own.point, point) ? 0 : 1;
}

int CipProcV2_AKDC_GenUcert(uint32_t slot, const uint8_t* tid, const uint8_t* uid, const uint8_t* key_version,
                            const cert_record* issuer, const cert_record* escrow, user_key_package* out,
                            uint32_t* out_len) {
  if (!OpenSession(slot)) return kErrSlotSession;
  Wiped<UserPrivateKeys> keys;
  ecc_public_key sign_key, encrypt_key;
  if (CipAlgo_GenerateKeyPair_ECC(slot, nullptr, &sign_key, &keys.sign) != 0 ||
      CipAlgo_GenerateKeyPair_ECC(slot, nullptr, &encrypt_key, &keys.encrypt) != 0) {
    return kErrKeyPair;
  }
  if (SealEnvelope(BytesOf(keys), sizeof keys, escrow->public_key, out->escrow) != Outcome::kDone) {
    return kErrSm2Encrypt;
  }
  const auto certify = [&](const ecc_public_key& key, uint8_t type, user_cert& cert) {
    return GenUserCertwithPCIV2(slot, nullptr, &key, tid, uid, key_version, &issuer->public_key,
                                issuer->first_id, type, &cert);
  };
  if (const int error = certify(encrypt_key, kCertUserEncrypt, out->encrypt_cert)) return error;
  if (const int error = certify(sign_key, kCertUserSign, out->sign_cert)) return error;
  out->issuer = *issuer;
  *out_len = sizeof *out;
  return 0;
}

int CipProcV2_ASDK_UcertCallReq(const device_record* device, const uint8_t* request_number,
                                const uint8_t* wanted_version, const uint8_t* channel_version,
                                const protected_key* ak, uint8_t* out, uint32_t* out_len) {
  Wanted wanted{};
  Set(wanted.version, wanted_version);
  return WriteRequest(kUserCertRequest, {*device, request_number, channel_version, *ak},
                      {{BytesOf(wanted), sizeof wanted}}, out, out_len);
}

int CipProcV2_AKDC_UcertCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ak,
                                 const cert_record* device_encrypt_cert, const user_key_package* package,
                                 uint32_t package_len, uint8_t status, uint8_t* out, uint32_t* out_len) {
  if (len < kRequestSize || package_len < sizeof *package) return kErrBadLength;
  return WithSlotKey(slot, ak, [&](const uint8_t* key) {
    if (!EndsWithMac(request, kRequestSize, key)) return kErrMacMismatch;
    MessageWriter<V2> writer(kUserCertAnswer, out, out_len);
    auto& answer = writer.Add<Answer>();
    if (CipAlgo_ExchangeDigitEnvelopeBaseOnECC(slot, nullptr, &device_encrypt_cert->public_key,
                                               &package->escrow, &answer.envelope) != 0) {
      return kErrSlotReEnvelope;
    }
    answer.flag = View<RequestStart<V2>>(request).flag;
    answer.status = status;
    answer.key_version_high = package->encrypt_cert.key_version[0];
    StoreBig(kEnvelopeSize, answer.envelope_length);
    StoreBig(kPairSize, answer.encrypt_pair_length);
    StoreBig(kPairSize, answer.sign_pair_length);
    answer.encrypt_pair = {package->encrypt_cert, package->issuer};
    answer.sign_pair = {package->sign_cert, package->issuer};
    writer.FinishWithMac(key);
    return kOk;
  });
}

int CipProcV2_ASDK_UcertCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                const protected_key*, const protected_key* ak, uint8_t* encrypt_store,
                                uint32_t* encrypt_store_len, uint32_t* encrypt_pair_offset,
                                uint32_t* encrypt_pair_len, uint8_t* sign_store, uint32_t* sign_store_len,
                                uint32_t* sign_pair_offset, uint32_t* sign_pair_len, uint8_t* key_version) {
  if (len < kAnswerSize) return kErrBadLength;
  const auto& fields = View<Answer>(answer);
  if (make32_big(fields.envelope_length) != kEnvelopeSize ||
      make32_big(fields.encrypt_pair_length) != kPairSize ||
      make32_big(fields.sign_pair_length) != kPairSize) {
    return kErrWrongField;
  }
  if (const int error = CheckAnswerMac(*device, *ak, {answer, kAnswerSize})) return error;
  Secret<sizeof(UserPrivateKeys)> opened;
  if (!OpenEnvelope(fields.envelope, device->encrypt_private_key, opened.bytes, sizeof opened))
    return kErrSm2Decrypt;
  const auto& keys = View<UserPrivateKeys>(opened.bytes);
  if (const int error = CheckDelivery(*device, fields, keys)) return error;

  Give(fields.sign_pair.user.key_version, key_version);
  GenUserSKASDKLocalStore(device, keys.sign.key, key_version, kCertUserSign, sign_store, sign_store_len);
  GenUserSKASDKLocalStore(device, keys.encrypt.key, key_version, kCertUserEncrypt, encrypt_store,
                          encrypt_store_len);
  *encrypt_pair_offset = offsetof(Answer, encrypt_pair);
  *sign_pair_offset = offsetof(Answer, sign_pair);
  *encrypt_pair_len = *sign_pair_len = kPairSize;
  return 0;
}
