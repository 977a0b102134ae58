// Channel consultation: two key exchanges give EK and AK, and the answer delivers the user's ULPK.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/versions.h"

using namespace cipherkit;

consult_scratch g_ConsultTemp;

namespace {

// Both messages are followed by a signature.

template <typename V>
struct Request {
  // The members are the wire layout: a received message is viewed through this struct, so
  // reordering or resizing one changes the protocol.
  RequestStart<V> start;
  ecc_public_key ek_point;
  ecc_public_key ak_point;
  // Version 2 also carries the centre's signing certificate here, which the centre needs to check
  // the two device certificates.
  typename V::ChannelCerts certs;
};

// The centre's reply, laid out as it travels. The MAC covers the ulpk block alone and is made
// under AK; the signature that follows covers the message as a whole.
template <typename V>
struct Answer {
  AnswerStart<V> start;
  ecc_public_key ek_point;
  ecc_public_key ak_point;
  down_key_block ulpk;
  uint8_t ulpk_mac[kMacSize];
  typename V::Cert centre_encrypt;
  typename V::Cert centre_sign;
};

// The one length that a receiver accepts. It is compared before the bytes are viewed as a struct,
// so no field is read past the end of a short message.
template <typename Message>
constexpr uint32_t kSignedSize = sizeof(Message) + sizeof(SignatureTrailer);

// Pins the layout at build time. A version 1 request of 519 or 521 bytes is refused, so a change
// in padding or in a member's size would break the exchange with the other side.
static_assert(kSignedSize<Request<V1>> == 520 && kSignedSize<Answer<V1>> == 608);
static_assert(kSignedSize<Request<V2>> == 696 && kSignedSize<Answer<V2>> == 632);

// Takes key and id from the certificate itself. A signature that verifies against this signer
// shows only that the sender holds the certificate's key; whether the certificate is genuine is
// decided by its own check.
template <typename V>
Signer HolderOf(const typename V::Cert& cert) {
  return {cert.public_key, V::Holder(cert)};
}

template <typename V>
int BuildRequest(const device_record& device, const uint8_t* channel_version, uint8_t* out, uint32_t* out_len,
                 consult_scratch& scratch) {
  // The private halves stay in scratch, and ReadAnswer needs the same scratch to reach the same
  // keys. A second request with that scratch overwrites them, after which an answer to the first
  // can no longer be read.
  if (GenSKPK(scratch.ek_private_key, &scratch.ek_public_key) != 0) return V::Code(1, kErrKeyPair);
  if (GenSKPK(scratch.ak_private_key, &scratch.ak_public_key) != 0) return V::Code(2, kErrKeyPair);

  const auto& stored = StoredCerts<V>(device);
  MessageWriter<V> writer(kChannelRequest, out, out_len);
  auto& request = writer.template Add<Request<V>>();
  V::FillFlag(device, channel_version, nullptr, request.start.flag);
  request.ek_point = scratch.ek_public_key;
  request.ak_point = scratch.ak_public_key;
  if constexpr (kIsV2<V>) request.certs.centre_sign = stored.centre_sign;
  request.certs.device_encrypt = stored.device_encrypt;
  request.certs.device_sign = stored.device_sign;
  // Must come last, since the signature covers the fields written above.
  const int error =
      writer.FinishSigned(device.sign_private_key, {stored.device_sign.public_key, device.device_id});
  return error ? V::Code(3, error) : 0;
}

template <typename V>
int AuthenticateAnswer(const device_record& device, Piece message) {
  if (message.size != kSignedSize<Answer<V>>) return V::Code(1, kErrBadLength);
  const auto& answer = View<Answer<V>>(message.data);
  // A certificate equal byte for byte to the stored one is accepted without a signature check. One
  // that differs must verify for its use and for the centre id in the answer, which is how a
  // renewed certificate gets through.
  const auto verify_if_new = [&](const auto& cert, const auto& stored, KeyUse use) {
    if (SameBytes(&cert, &stored, sizeof cert)) return 0;
    return V::VerifyCentreCert(cert, use, answer.start.flag.centre_id);
  };
  const auto& stored = StoredCerts<V>(device);
  // The signing certificate is settled before the message signature, because that signature is
  // checked with the key inside it.
  if (const int error = verify_if_new(answer.centre_sign, stored.centre_sign, kSignKey))
    return V::Code(2, error);
  if (const int error = verify_if_new(answer.centre_encrypt, stored.centre_encrypt, kEncryptKey))
    return V::Code(3, error);
  const int error = VerifyMessage<V>(message.data, message.size, HolderOf<V>(answer.centre_sign));
  return error ? V::Code(4, error) : 0;
}

template <typename V>
int ReadAnswer(const device_record& device, const consult_scratch& scratch, Piece message,
               protected_key& protected_ek, protected_key& protected_ak, protected_key& ulpk) {
  // Nothing from the answer reaches the key exchange until length, certificates and signature have
  // passed. Codes 1 to 4 come from there, 5 to 8 from the steps below.
  if (const int error = AuthenticateAnswer<V>(device, message)) return error;
  const auto& answer = View<Answer<V>>(message.data);
  // Runs one exchange from the device's long-term encryption key and the one-time key in scratch
  // against the centre's matching pair. Two calls with different one-time points give two
  // independent keys, EK and AK.
  const auto agree = [&](const ecc_public_key& centre_point, const uint8_t* own_secret,
                         const ecc_public_key& own_point, Block& key) {
    return CipAlgo_GenerateKeyWithECCwithoutPCI(device.device_id, answer.start.flag.centre_id,
                                                &answer.centre_encrypt.public_key, &centre_point, own_secret,
                                                &own_point, device.encrypt_private_key,
                                                &StoredCerts<V>(device).device_encrypt.public_key, key) == 0;
  };
  Secret<kBlockSize> ek, ak;
  if (!agree(answer.ek_point, scratch.ek_private_key, scratch.ek_public_key, ek.bytes))
    return V::Code(5, kErrKeyExchange);
  if (!agree(answer.ak_point, scratch.ak_private_key, scratch.ak_public_key, ak.bytes))
    return V::Code(6, kErrKeyExchange);
  // A MAC that holds shows that both sides reached the same AK, and it is required before the ulpk
  // block is opened with EK.
  if (VerifyMacwithoutPCI(BytesOf(answer.ulpk), sizeof answer.ulpk, ak.bytes, answer.ulpk_mac) != 0) {
    return V::Code(7, kErrMacMismatch);
  }
  if (ASDKDownKeyAndLocalEncV2(&device, ek.bytes, &answer.ulpk, &ulpk) != 0)
    return V::Code(8, kErrDownKeyOpen);
  // EK and AK are stored only after every check has passed, so an error return leaves the caller's
  // earlier pair in place.
  ProtectKey(device, ek.bytes, protected_ek);
  ProtectKey(device, ak.bytes, protected_ak);
  return 0;
}

// Returns version 1 numbers directly: 1 for the encryption certificate, 2 for the signing one.
int VerifyCerts(const V1::ChannelCerts& certs, const channel_flag_v1& flag) {
  if (V1::VerifyDeviceCert(certs.device_encrypt, kEncryptKey, flag.device_id) != 0) return 1;
  return V1::VerifyDeviceCert(certs.device_sign, kSignKey, flag.device_id) != 0 ? 2 : 0;
}

int VerifyCerts(const V2::ChannelCerts& certs, const channel_flag& flag) {
  const Signer centre = {certs.centre_sign.public_key, flag.centre_id};
  // The centre's certificate must pass first, because the device certificates are checked with the
  // key it contains. Each later step is skipped once error is set, so the first failure is the one
  // reported.
  int error = V2::VerifyCentreCert(certs.centre_sign, kSignKey, nullptr);
  if (!error) error = V2::VerifyDeviceCert(certs.device_encrypt, kEncryptKey, flag.device_id, centre);
  if (!error) error = V2::VerifyDeviceCert(certs.device_sign, kSignKey, flag.device_id, centre);
  return error;
}

/// What the centre has decided for a channel.
template <typename V>
struct Grant {
  // The references borrow the caller's records, so a Grant must not outlive the call that builds
  // it.
  const centre_key_record& tk;
  const centre_key_record& ulpk;
  uint8_t status;
  bool check_certs;
  const typename V::Cert& centre_encrypt_cert;
  const typename V::Cert& centre_sign_cert;
};

template <typename V>
int AnswerRequest(uint32_t slot, Piece message, const Grant<V>& grant, uint8_t* out, uint32_t* out_len,
                  uint8_t* ek_out, uint8_t* ak_out) {
  if (message.size != kSignedSize<Request<V>>) return V::Code(kV1BadLength, kErrBadLength);
  if (!OpenSession(slot)) return V::Code(kV1NoSession, kErrSlotSession);
  const auto& request = View<Request<V>>(message.data);
  const auto& flag = request.start.flag;
  // Returned without V::Code, since each VerifyCerts overload already answers in its own version's
  // codes.
  if (const int error = grant.check_certs ? VerifyCerts(request.certs, flag) : 0) return error;
  if (const int error =
          VerifyMessage<V>(message.data, message.size, HolderOf<V>(request.certs.device_sign))) {
    return V::Code(3, error);
  }

  // The request is still being read while the answer is written, down to the copying of its start,
  // so out must not overlap message.
  MessageWriter<V> writer(kChannelAnswer, out, out_len);
  auto& answer = writer.template Add<Answer<V>>();
  // The slot makes the centre's one-time point and the agreed key in one call. The point goes into
  // the answer for the device, and the key stays in the SlotKey.
  const auto agree = [&](const ecc_public_key& device_point, ecc_public_key& own_point, SlotKey& key) {
    return CipAlgo_GenerateAgreementDataAndKeyWithECC(slot, nullptr, flag.centre_id, flag.device_id,
                                                      &request.certs.device_encrypt.public_key, &device_point,
                                                      &own_point, key.receiver()) == 0;
  };
  SlotKey ek(slot), ak(slot);
  if (!agree(request.ek_point, answer.ek_point, ek)) return V::Code(4, kErrSlotKeyAgreement);
  if (!agree(request.ak_point, answer.ak_point, ak)) return V::Code(7, kErrSlotKeyAgreement);
  // The caller gets both keys in KEK form. This has to come before AKDCPreKeyDown, which takes
  // ek_out as an input.
  ToKekForm(slot, ek.bytes(), ek_out);
  ToKekForm(slot, ak.bytes(), ak_out);
  if (const int error =
          AKDCPreKeyDown(slot, nullptr, nullptr, grant.tk.key, ek_out, &grant.ulpk, &answer.ulpk)) {
    // Here the version 1 number is whatever AKDCPreKeyDown returned, while version 2 uses one code
    // for all its failures.
    return V::Code(error, kErrDownKeyBuild);
  }
  // Follows the building of the ulpk block, whose final bytes it covers; the device repeats the
  // same computation before opening the block.
  CipAlgo_ASDK_MAC(BytesOf(answer.ulpk), sizeof answer.ulpk, ak.bytes(), answer.ulpk_mac);
  answer.start = Answering(request.start, grant.status);
  answer.centre_encrypt = grant.centre_encrypt_cert;
  answer.centre_sign = grant.centre_sign_cert;
  // The slot signs with its own key, so grant.centre_sign_cert must hold the matching public key
  // or the device will reject the answer.
  const int error = writer.FinishSignedInSlot(slot, HolderOf<V>(grant.centre_sign_cert));
  return error ? V::Code(11, error) : 0;
}

}  // namespace

int CipProcV2_ASDK_ConsultReq(const device_record* device, const uint8_t* channel_version, uint8_t* out,
                              uint32_t* out_len, consult_scratch* scratch) {
  return BuildRequest<V2>(*device, channel_version, out, out_len, *scratch);
}

int CipProc_ASDK_ConsultReq(const device_record* device, const uint8_t* channel_version, uint8_t* out,
                            uint32_t* out_len, consult_scratch* scratch) {
  return BuildRequest<V1>(*device, channel_version, out, out_len, *scratch);
}

int CipProcV2_ASDK_ConsultAck(const device_record* device, const consult_scratch* scratch,
                              const uint8_t* answer, uint32_t len, protected_key* ek, protected_key* ak,
                              protected_key* ulpk) {
  return ReadAnswer<V2>(*device, *scratch, {answer, len}, *ek, *ak, *ulpk);
}

int CipProc_ASDK_ConsultAck(const device_record* device, const consult_scratch* scratch,
                            const uint8_t* answer, uint32_t len, protected_key* ek, protected_key* ak,
                            protected_key* ulpk) {
  return ReadAnswer<V1>(*device, *scratch, {answer, len}, *ek, *ak, *ulpk);
}

int CipProcV2_AKDC_ConsultProc(uint32_t slot, const uint8_t* request, uint32_t len,
                               const centre_key_record* tk, const centre_key_record* ulpk, uint8_t status,
                               uint8_t check_certs, const cert_record* centre_encrypt_cert,
                               const cert_record* centre_sign_cert, uint8_t* out, uint32_t* out_len,
                               uint8_t* ek, uint8_t* ak) {
  // Just the value 1 turns the certificate checks on; 0 and 2 both leave them off. The request's
  // own signature is verified in either case.
  const Grant<V2> grant = {*tk, *ulpk, status, check_certs == 1, *centre_encrypt_cert, *centre_sign_cert};
  return AnswerRequest(slot, {request, len}, grant, out, out_len, ek, ak);
}

int CipProc_AKDC_ConsultProc(uint32_t slot, const uint8_t* request, uint32_t len, const centre_key_record* tk,
                             const centre_key_record* ulpk, uint8_t status, uint8_t check_certs,
                             const cert_v1* centre_encrypt_cert, const cert_v1* centre_sign_cert,
                             uint8_t* out, uint32_t* out_len, uint8_t* ek, uint8_t* ak) {
  const Grant<V1> grant = {*tk, *ulpk, status, check_certs == 1, *centre_encrypt_cert, *centre_sign_cert};
  return AnswerRequest(slot, {request, len}, grant, out, out_len, ek, ak);
}
