#include "cipherkit/protocol/certificates.h"
#include "cipherkit/protocol/key_heads.h"
#include "cipherkit/protocol/user_keys.h"
#include "primitives/sm2_keys.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint8_t kTag[] = {'U', '2', 'S', 2};
constexpr uint32_t kSignedSize = offsetof(user_sign_record, reserved);

/// The signer ID is the record's TID and UID together.
constexpr uint32_t kSignerIdOffset = offsetof(user_sign_record, tid);
constexpr uint32_t kSignerIdSize = 16;

}  // namespace

int CipProcV2_ASDK_UGenSign(const device_record* device, const uint8_t* sign_store, uint32_t sign_store_len,
                            const uint8_t* cert_pair, uint32_t cert_pair_len, const uint8_t* value,
                            uint8_t* out, uint32_t* out_len) {
  const auto* pair = ByteReader(cert_pair, cert_pair_len).Record<user_cert_pair>();
  if (!pair) return kErrBadLength;
  const user_cert& cert = pair->user;
  Secret<kScalarSize> private_key;
  if (const int error = AnalysisUserSKASDKLocalStore(device, sign_store, sign_store_len, cert.tid, cert.uid,
                                                     cert.key_version, kCertUserSign, private_key.bytes)) {
    return error;
  }
  auto& record = Blank<user_sign_record>(out);
  Set(record.tag, kTag);
  Set(record.tid, cert.tid);
  Set(record.uid, cert.uid);
  Set(record.key_version, cert.key_version);
  record.issuer_type = kCertCentreSign;
  Set(record.value, value);
  const int result = GenSignwithoutPCIV2(out, kSignedSize, private_key.bytes, &cert.public_key,
                                         out + kSignerIdOffset, kSignerIdSize, record.signature);
  if (result == 0) *out_len = sizeof record;
  return result;
}

int CipProcV2_ASDK_UVerifySign(const device_record*, const uint8_t* cert_pair, uint32_t cert_pair_len,
                               const uint8_t* value, const uint8_t* record, uint32_t record_len) {
  if (cert_pair_len < sizeof(user_cert_pair) || record_len < sizeof(user_sign_record)) return kErrBadLength;
  const auto& cert = View<user_cert>(cert_pair);
  const auto& fields = View<user_sign_record>(record);
  if (!Same(fields.tag, kTag) || !Same(fields.value, value) || !Same(fields.tid, cert.tid) ||
      !Same(fields.uid, cert.uid) || !Same(fields.key_version, cert.key_version) ||
      cert.type != kCertUserSign) {
    return kErrWrongField;
  }
  return VerifySignwithoutPCIV2(record, kSignedSize, &cert.public_key, record + kSignerIdOffset,
                                kSignerIdSize, fields.signature);
}

int CipProcV2_AKDC_UVerifySign(uint32_t slot, const uint8_t* cert_pair, uint32_t cert_pair_len,
                               const uint8_t* value, const uint8_t* record, uint32_t record_len) {
  if (!OpenSession(slot)) return kErrSlotSession;
  return CipProcV2_ASDK_UVerifySign(nullptr, cert_pair, cert_pair_len, value, record, record_len);
}
