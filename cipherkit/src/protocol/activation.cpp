// Activation: the centre certifies a device's two keys and delivers its download key and codes.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/versions.h"

using namespace cipherkit;

namespace {

/// Both messages end with the caller's information, at least its length field, and a signature.
constexpr uint32_t kShortestEnd = 4 + sizeof(SignatureTrailer);

/// Version 1's code for an answer of an unknown form or for another device.
constexpr int kV1NotAcceptable = 11;

template <typename V>
struct Request {
  message_head head;
  typename V::Identity who;
  ecc_public_key encrypt_key;
  ecc_public_key sign_key;
};

template <typename V>
struct Answer {
  message_head head;
  typename V::Identity who;
  uint8_t status;
  uint8_t form;
  uint8_t key_version[2];
};

/// Follows the Answer unless it is a renewal.
template <typename V>
struct Delivery {
  ecc_cipher_record download_key;
  ecc_cipher_record secrets;
  CertSet<typename V::Cert> certs;
};

static_assert(sizeof(Request<V1>) == 220 && sizeof(Answer<V1>) + sizeof(Delivery<V1>) == 1136);
static_assert(sizeof(Request<V2>) == 228 && sizeof(Answer<V2>) + sizeof(Delivery<V2>) == 1176);

template <typename V>
int BuildRequest(uint8_t mode, const uint8_t* quvid, const uint8_t* tid, const uint8_t* uid,
                 Piece caller_info, uint8_t* out, uint32_t* out_len, device_record& device) {
  if (mode != kNewKeys && mode != kRenewal) return V::Code(4, kErrWrongField);
  if (sizeof(Request<V>) + caller_info.size + sizeof(SignatureTrailer) > kMaxMessageSize) {
    return V::Code(kV1BadLength, kErrBadLength);
  }
  Wiped<device_record> changed(device);
  MessageWriter<V> writer(kActivationRequest, out, out_len);
  auto& request = writer.template Add<Request<V>>();
  if (mode == kNewKeys) {
    if (GenSKPK(changed.encrypt_private_key, &request.encrypt_key) != 0) return V::Code(1, kErrKeyPair);
    if (GenSKPK(changed.sign_private_key, &request.sign_key) != 0) return V::Code(2, kErrKeyPair);
    if (GetRand(sizeof changed.kpk, changed.kpk) != 0) return V::Code(3, kErrKeyPair);
    Set(changed.quvid, quvid);
  } else {
    Set(request.who.centre_id, device.centre_id);
    Set(request.who.device_id, device.device_id);
    request.encrypt_key = StoredCerts<V>(device).device_encrypt.public_key;
    request.sign_key = StoredCerts<V>(device).device_sign.public_key;
  }
  Set(request.who.quvid, quvid);
  Set(request.who.uid, uid);
  std::fill_n(changed.uid, sizeof changed.uid, 0);
  if constexpr (kIsV2<V>) {
    Set(request.who.tid, tid);
    std::fill_n(changed.tid, sizeof changed.tid, 0);
  }
  writer.Put(caller_info);
  if (const int error = writer.FinishSigned(changed.sign_private_key, {request.sign_key, nullptr})) {
    return V::Code(5, error);
  }
  device = changed;
  return 0;
}

int VerifyCerts(const CertSet<cert_v1>& certs, const V1::Identity& who) {
  if (V1::VerifyDeviceCert(certs.device_encrypt, kEncryptKey, who.device_id) != 0) return 1;
  if (V1::VerifyDeviceCert(certs.device_sign, kSignKey, who.device_id) != 0) return 2;
  if (V1::VerifyCentreCert(certs.centre_encrypt, kEncryptKey, who.centre_id) != 0) return 3;
  return V1::VerifyCentreCert(certs.centre_sign, kSignKey, who.centre_id) != 0 ? 4 : 0;
}

int VerifyCerts(const CertSet<cert_record>& certs, const V2::Identity& who) {
  const Signer centre = {certs.centre_sign.public_key, who.centre_id};
  int error = V2::VerifyCentreCert(certs.centre_sign, kSignKey, who.centre_id);
  if (!error) error = V2::VerifyCentreCert(certs.centre_encrypt, kEncryptKey, who.centre_id);
  if (!error) error = V2::VerifyDeviceCert(certs.device_sign, kSignKey, who.device_id, centre);
  if (!error) error = V2::VerifyDeviceCert(certs.device_encrypt, kEncryptKey, who.device_id, centre);
  return error;
}

template <typename V>
int CheckRenewal(Piece message, const Answer<V>& answer, const device_record& device) {
  const auto& centre_cert = StoredCerts<V>(device).centre_sign;
  if (centre_cert.type == 0 || !Same(answer.who.device_id, device.device_id)) {
    return V::Code(kV1NotAcceptable, kErrWrongField);
  }
  const int error =
      VerifyMessage<V>(message.data, message.size, {centre_cert.public_key, answer.who.centre_id});
  return error ? V::Code(10, error) : 0;
}

/// Changes `device` only when everything holds.
template <typename V>
int TakeDelivery(Piece message, const Answer<V>& answer, const Delivery<V>& delivery, device_record& device) {
  if (const int error = VerifyCerts(delivery.certs, answer.who)) return error;
  const Signer centre = {delivery.certs.centre_sign.public_key, answer.who.centre_id};
  if (const int error = VerifyMessage<V>(message.data, message.size, centre)) return V::Code(5, error);

  Secret<kBlockSize> download_key;
  Secret<sizeof(typename V::Secrets)> opened;
  if (!OpenEnvelope(delivery.download_key, device.encrypt_private_key, download_key.bytes, kBlockSize)) {
    return V::Code(6, kErrSm2Decrypt);
  }
  if (!OpenEnvelope(delivery.secrets, device.encrypt_private_key, opened.bytes, sizeof opened)) {
    return V::Code(7, kErrSm2Decrypt);
  }
  const auto& secrets = View<typename V::Secrets>(opened.bytes);
  const Block zero_iv = {};
  if (!CheckBlockHolds(download_key.bytes, zero_iv, secrets.download_key_check)) {
    return V::Code(9, kErrCrcMismatch);
  }

  Set(device.device_id, answer.who.device_id);
  Set(device.centre_id, answer.who.centre_id);
  Set(device.key_version, answer.key_version);
  Set(device.download_key, download_key.bytes);
  Set(device.destroy_code, secrets.destroy_code);
  Set(device.report_code, secrets.report_code);
  if constexpr (kIsV2<V>) Set(device.rmac_key, secrets.rmac_key);
  StoreCerts<V>(delivery.certs, device);
  return 0;
}

template <typename V>
int ReadAnswer(Piece message, device_record& device) {
  ByteReader in(message.data, message.size);
  const auto* answer = in.Record<Answer<V>>();
  if (!answer) return V::Code(kV1BadLength, kErrBadLength);
  if (answer->form != kNewKeys && answer->form != kRenewal) return V::Code(kV1NotAcceptable, kErrWrongField);
  const auto* delivery = answer->form == kNewKeys ? in.Record<Delivery<V>>() : nullptr;
  if (!in.ok() || in.left() < kShortestEnd) return V::Code(kV1BadLength, kErrBadLength);
  if (!Same(answer->who.quvid, device.quvid)) return V::Code(kV1NotAcceptable, kErrWrongField);

  if (const int error = delivery ? TakeDelivery(message, *answer, *delivery, device)
                                 : CheckRenewal(message, *answer, device)) {
    return error;
  }
  Set(device.uid, answer->who.uid);
  if constexpr (kIsV2<V>) Set(device.tid, answer->who.tid);
  return 0;
}

/// What the centre has decided for a device. `rmac_root` is null in version 1.
template <typename V>
struct Grant {
  const uint8_t* device_id;
  const uint8_t* centre_id;
  const ecc_cipher_record& tk_envelope;
  const centre_key_record& tk;
  const uint8_t* code_key;
  const uint8_t* rmac_root;
  const typename V::Cert& centre_encrypt_cert;
  const typename V::Cert& centre_sign_cert;
  uint8_t status;

  Signer centre() const { return {centre_sign_cert.public_key, centre_id}; }
};

int DeriveRmacKey(uint32_t slot, const Grant<V2>& grant, uint8_t* rmac_key) {
  uint8_t input[2 * kIdSize + 1];
  ByteWriter writer(input);
  writer.Put({grant.device_id, kIdSize});
  writer.Put({grant.centre_id, kIdSize});
  writer.PutBig<uint8_t>(3);
  return WithSlotKey(slot, grant.rmac_root, [&](const uint8_t* root) {
    return CipAlgo_ASDK_MAC(input, sizeof input, root, rmac_key);
  });
}

template <typename V>
int FillDelivery(uint32_t slot, const Request<V>& request, const Grant<V>& grant, Delivery<V>& out) {
  if (const int error = V::IssueDeviceCert(slot, grant.centre(), request.encrypt_key, kEncryptKey,
                                           grant.device_id, out.certs.device_encrypt)) {
    return V::Code(2, error);
  }
  if (const int error = V::IssueDeviceCert(slot, grant.centre(), request.sign_key, kSignKey, grant.device_id,
                                           out.certs.device_sign)) {
    return V::Code(3, error);
  }
  out.certs.centre_encrypt = grant.centre_encrypt_cert;
  out.certs.centre_sign = grant.centre_sign_cert;
  if (CipAlgo_ExchangeDigitEnvelopeBaseOnECC(slot, nullptr, &request.encrypt_key, &grant.tk_envelope,
                                             &out.download_key) != 0) {
    return V::Code(4, kErrSlotReEnvelope);
  }

  Wiped<typename V::Secrets> secrets;
  if (const int error =
          AKDCGenABCode(slot, nullptr, nullptr, grant.device_id, grant.centre_id, &request.encrypt_key,
                        &request.sign_key, grant.code_key, secrets.destroy_code, secrets.report_code)) {
    return V::Code(error, kErrDestroyCodeBuild);
  }
  Set(secrets.download_key_check, grant.tk.check_block);
  if constexpr (kIsV2<V>) {
    if (const int error = DeriveRmacKey(slot, grant, secrets.rmac_key)) return error;
  }
  const Outcome sealed = SealEnvelope(BytesOf(secrets), sizeof secrets, request.encrypt_key, out.secrets);
  return sealed == Outcome::kDone ? 0 : V::Code(6, kErrSm2Encrypt);
}

template <typename V>
int AnswerRequest(uint32_t slot, Piece message, const Grant<V>& grant, uint8_t* out, uint32_t* out_len,
                  typename V::Cert* device_encrypt_cert, typename V::Cert* device_sign_cert) {
  ByteReader in(message.data, message.size);
  const auto* request = in.Record<Request<V>>();
  if (!request || in.left() < kShortestEnd) return V::Code(kV1BadLength, kErrBadLength);
  const bool renewal = Same(request->who.device_id, grant.device_id);
  if (sizeof(Answer<V>) + (renewal ? 0 : sizeof(Delivery<V>)) + in.left() > kMaxMessageSize) {
    return V::Code(kV1BadLength, kErrBadLength);
  }
  if (!OpenSession(slot)) return V::Code(kV1NoSession, kErrSlotSession);
  if (const int error = VerifyMessage<V>(message.data, message.size, {request->sign_key, nullptr})) {
    return V::Code(1, error);
  }

  MessageWriter<V> writer(kActivationAnswer, out, out_len);
  auto& answer = writer.template Add<Answer<V>>();
  answer.who = request->who;
  Set(answer.who.device_id, grant.device_id);
  Set(answer.who.centre_id, grant.centre_id);
  answer.status = grant.status;
  answer.form = renewal ? kRenewal : kNewKeys;
  if (!renewal) {
    Set(answer.key_version, grant.tk.version);
    auto& delivery = writer.template Add<Delivery<V>>();
    if (const int error = FillDelivery(slot, *request, grant, delivery)) return error;
    *device_encrypt_cert = delivery.certs.device_encrypt;
    *device_sign_cert = delivery.certs.device_sign;
  }
  writer.Put(in.Take(in.left() - sizeof(SignatureTrailer)));
  const int error = writer.FinishSignedInSlot(slot, grant.centre());
  return error ? V::Code(7, error) : 0;
}

}  // namespace

int CipProcV2_ASDK_ActReq(uint8_t mode, const uint8_t* quvid, const uint8_t* tid, const uint8_t* uid,
                          const uint8_t* caller_info, uint32_t caller_info_len, uint8_t* out,
                          uint32_t* out_len, device_record* device) {
  return BuildRequest<V2>(mode, quvid, tid, uid, {caller_info, caller_info_len}, out, out_len, *device);
}

int CipProc_ASDK_ActReq(uint8_t mode, const uint8_t* quvid, const uint8_t* uid, const uint8_t* caller_info,
                        uint32_t caller_info_len, uint8_t* out, uint32_t* out_len, device_record* device) {
  return BuildRequest<V1>(mode, quvid, nullptr, uid, {caller_info, caller_info_len}, out, out_len, *device);
}

int CipProcV2_ASDK_ActAck(const uint8_t* answer, uint32_t len, device_record* device) {
  return ReadAnswer<V2>({answer, len}, *device);
}

int CipProc_ASDK_ActAck(const uint8_t* answer, uint32_t len, device_record* device) {
  return ReadAnswer<V1>({answer, len}, *device);
}

int CipProcV2_AKDC_ActProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* device_id,
                           const uint8_t* centre_id, const ecc_cipher_record* tk_envelope,
                           const centre_key_record* tk, const uint8_t* code_key, const uint8_t* rmac_root,
                           const cert_record* centre_encrypt_cert, const cert_record* centre_sign_cert,
                           uint8_t status, uint8_t* out, uint32_t* out_len, cert_record* device_encrypt_cert,
                           cert_record* device_sign_cert) {
  const Grant<V2> grant = {device_id, centre_id, *tk_envelope,         *tk,
                           code_key,  rmac_root, *centre_encrypt_cert, *centre_sign_cert,
                           status};
  return AnswerRequest(slot, {request, len}, grant, out, out_len, device_encrypt_cert, device_sign_cert);
}

int CipProc_AKDC_ActProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* device_id,
                         const uint8_t* centre_id, const ecc_cipher_record* tk_envelope,
                         const centre_key_record* tk, const uint8_t* code_key,
                         const cert_v1* centre_encrypt_cert, const cert_v1* centre_sign_cert, uint8_t status,
                         uint8_t* out, uint32_t* out_len, cert_v1* device_encrypt_cert,
                         cert_v1* device_sign_cert) {
  const Grant<V1> grant = {device_id, centre_id, *tk_envelope,         *tk,
                           code_key,  nullptr,   *centre_encrypt_cert, *centre_sign_cert,
                           status};
  return AnswerRequest(slot, {request, len}, grant, out, out_len, device_encrypt_cert, device_sign_cert);
}
