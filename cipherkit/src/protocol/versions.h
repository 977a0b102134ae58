// The two protocol versions run the same exchanges. V1 and V2 hold what differs between them: the
// identity fields, the certificates, the signing rule and the result codes.
#pragma once

#include "cipherkit/protocol/certificates.h"
#include "cipherkit/result_codes.h"
#include "primitives/sm2_keys.h"
#include "protocol/wire.h"

namespace cipherkit {

/// The version-1 code of most routines for a message of the wrong length.
constexpr int kV1BadLength = 200;

enum KeyUse { kSignKey, kEncryptKey };

/// In the order of the activation answer and of the device record.
template <typename Cert>
struct CertSet {
  Cert device_encrypt, device_sign, centre_encrypt, centre_sign;
};

/// Whose signature it is. Version 1 uses only the key, and only to verify.
struct Signer {
  const ecc_public_key& key;
  const uint8_t* id;
};

struct V1 {
  static constexpr uint8_t kNumber = 1;
  using Cert = cert_v1;
  using Flag = channel_flag_v1;

  struct Identity {
    uint8_t quvid[64];
    uint8_t uid[8];
    uint8_t device_id[kIdSize];
    uint8_t centre_id[kIdSize];
  };

  struct Secrets {
    Block destroy_code, report_code, download_key_check;
  };

  struct ChannelCerts {
    Cert device_encrypt, device_sign;
  };

  /// Each failure names its code in both versions.
  static constexpr int Code(int in_version_1, int) { return in_version_1; }

  static const uint8_t* Holder(const Cert& cert) { return cert.owner_id; }
  static uint8_t TypeFor(KeyUse use) { return use == kSignKey ? kCertV1Sign : kCertV1Encrypt; }

  static void FillFlag(const device_record& device, const uint8_t* channel_version,
                       const uint8_t* request_number, Flag& flag) {
    GenChannelFlg(&flag, device.device_id, device.uid, device.centre_id, channel_version, device.key_version,
                  request_number);
  }

  static int Sign(Piece data, const uint8_t* private_key, Signer, uint8_t* signature) {
    return GenSignwithoutPCI(data.data, data.size, private_key, signature);
  }
  static int SignInSlot(Piece data, uint32_t slot, Signer, uint8_t* signature) {
    return GenSignwithPCI(slot, nullptr, data.data, data.size, signature);
  }
  static int Verify(Piece data, Signer signer, const uint8_t* signature) {
    return VerifySignwithoutPCI(data.data, data.size, &signer.key, signature);
  }

  static int IssueCentreCert(const ecc_public_key& key, KeyUse use, const uint8_t* id, Cert& out) {
    return GenCert(&key, id, TypeFor(use), &out);
  }
  static int VerifyCentreCert(const Cert& cert, KeyUse use, const uint8_t* id) {
    return VerifyCertwithoutPCI(&cert, TypeFor(use), kCertV1LengthField, id);
  }
  // The authority also signs the devices' certificates.
  static int IssueDeviceCert(uint32_t, Signer, const ecc_public_key& key, KeyUse use, const uint8_t* id,
                             Cert& out) {
    return IssueCentreCert(key, use, id, out);
  }
  static int VerifyDeviceCert(const Cert& cert, KeyUse use, const uint8_t* id) {
    return VerifyCentreCert(cert, use, id);
  }
};

struct V2 {
  static constexpr uint8_t kNumber = 2;
  using Cert = cert_record;
  using Flag = channel_flag;

  struct Identity {
    uint8_t quvid[64];
    uint8_t tid[8];
    uint8_t uid[8];
    uint8_t centre_id[kIdSize];
    uint8_t device_id[kIdSize];
  };

  struct Secrets {
    Block destroy_code, report_code, download_key_check, rmac_key;
  };

  struct ChannelCerts {
    Cert centre_sign, device_encrypt, device_sign;
  };

  static constexpr int Code(int, int in_version_2) { return in_version_2; }

  static const uint8_t* Holder(const Cert& cert) { return cert.first_id; }
  static uint8_t CentreType(KeyUse use) { return use == kSignKey ? kCertCentreSign : kCertCentreEncrypt; }
  static uint8_t DeviceType(KeyUse use) { return use == kSignKey ? kCertDeviceSign : kCertDeviceEncrypt; }

  static void FillFlag(const device_record& device, const uint8_t* channel_version,
                       const uint8_t* request_number, Flag& flag) {
    GenChannelFlgV2(&flag, device.tid, device.device_id, device.uid, device.centre_id, channel_version,
                    device.key_version, request_number);
  }

  static int Sign(Piece data, const uint8_t* private_key, Signer signer, uint8_t* signature) {
    return GenSignwithoutPCIV2(data.data, data.size, private_key, &signer.key, signer.id, kIdSize, signature);
  }
  static int SignInSlot(Piece data, uint32_t slot, Signer signer, uint8_t* signature) {
    return GenSignwithPCIV2(slot, nullptr, data.data, data.size, &signer.key, signer.id, kIdSize, signature);
  }
  static int Verify(Piece data, Signer signer, const uint8_t* signature) {
    return VerifySignwithoutPCIV2(data.data, data.size, &signer.key, signer.id, kIdSize, signature);
  }

  static int IssueCentreCert(const ecc_public_key& key, KeyUse use, const uint8_t* id, Cert& out) {
    return GenAKDCCertwithoutPCIV2(&key, id, CentreType(use), &out);
  }
  static int VerifyCentreCert(const Cert& cert, KeyUse use, const uint8_t* id) {
    return VerifyCertwithoutPCIV2(&cert, CentreType(use), &gCAPKV2, kCertLengthField, id, nullptr, kCertKind);
  }
  static int IssueDeviceCert(uint32_t slot, Signer centre, const ecc_public_key& key, KeyUse use,
                             const uint8_t* id, Cert& out) {
    return GenASDKDevCertwithPCIV2(slot, nullptr, &key, id, &centre.key, centre.id, DeviceType(use), &out);
  }
  static int VerifyDeviceCert(const Cert& cert, KeyUse use, const uint8_t* id, Signer centre) {
    return VerifyCertwithoutPCIV2(&cert, DeviceType(use), &centre.key, kCertLengthField, id, centre.id,
                                  kCertKind);
  }
};

template <typename V>
constexpr bool kIsV2 = V::kNumber == 2;

template <typename V>
const CertSet<typename V::Cert>& StoredCerts(const device_record& device) {
  return View<CertSet<typename V::Cert>>(BytesOf(device) + offsetof(device_record, device_encrypt_cert));
}

template <typename V>
void StoreCerts(const CertSet<typename V::Cert>& certs, device_record& device) {
  auto* area = reinterpret_cast<uint8_t*>(&device) + offsetof(device_record, device_encrypt_cert);
  Blank<CertSet<typename V::Cert>>(area) = certs;
}

/// The end of a signed message.
struct SignatureTrailer {
  uint8_t length[4];
  uint8_t signature[kSignatureSize];
};

/// The caller has checked that the message has room for a trailer.
template <typename V>
int VerifyMessage(const uint8_t* message, uint32_t size, Signer signer) {
  const uint32_t covered = size - sizeof(SignatureTrailer);
  return V::Verify({message, covered}, signer, View<SignatureTrailer>(message + covered).signature);
}

/// Writes one message, whose first record begins with a message_head. The caller has checked that
/// the whole stays within kMaxMessageSize.
template <typename V>
class MessageWriter : public ByteWriter {
 public:
  MessageWriter(MessageType type, uint8_t* out, uint32_t* out_len)
      : ByteWriter(out), type_(type), out_(out), out_len_(out_len) {}

  void FinishWithMac(const uint8_t* key) {
    WriteHead(size() + kMacSize);
    PutMac(key);
    *out_len_ = size();
  }

  int FinishSigned(const uint8_t* private_key, Signer signer) {
    const Piece covered = {out_, size()};
    return Conclude(V::Sign(covered, private_key, signer, AddTrailer()));
  }

  int FinishSignedInSlot(uint32_t slot, Signer signer) {
    const Piece covered = {out_, size()};
    return Conclude(V::SignInSlot(covered, slot, signer, AddTrailer()));
  }

 private:
  void WriteHead(uint32_t total) { GenMsgHeadNew(out_, V::kNumber, type_, static_cast<uint16_t>(total)); }

  uint8_t* AddTrailer() {
    auto& trailer = Add<SignatureTrailer>();
    StoreBig(kSignatureSize, trailer.length);
    WriteHead(size());
    return trailer.signature;
  }

  int Conclude(int result) {
    if (result == 0) *out_len_ = size();
    return result;
  }

  MessageType type_;
  uint8_t* out_;
  uint32_t* out_len_;
};

/// How every message under the channel keys begins.
template <typename V>
struct RequestStart {
  message_head head;
  typename V::Flag flag;
};

template <typename V>
struct AnswerStart {
  message_head head;
  typename V::Flag flag;
  uint8_t status;
  uint8_t zero[3];
};

template <typename V>
AnswerStart<V> Answering(const RequestStart<V>& request, uint8_t status) {
  return {{}, request.flag, status, {}};
}

}  // namespace cipherkit
