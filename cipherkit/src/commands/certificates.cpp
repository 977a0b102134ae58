#include "commands/certificates.h"

#include "cipherkit/protocol/certificates.h"
#include "cipherkit/protocol/user_keys.h"
#include "cipherkit/result_codes.h"
#include "commands/cipher_heads.h"
#include "commands/handlers.h"
#include "keystore/identifiers.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

enum WantedCert : uint32_t { kUserEncryptCert = 1, kUserSignCert, kCentreSignCert };

int RefuseUnknown(Bytes cert) {
  LogDump("unknown cert. data : \r\n", cert);
  return kErrUnknownCertificate;
}

int VerifyCentreOrDeviceCert(const cert_record& cert) {
  const device_record& device = *Device();
  const bool of_centre = cert.type == kCertCentreSign || cert.type == kCertCentreEncrypt;
  if (!of_centre && cert.type != kCertDeviceSign && cert.type != kCertDeviceEncrypt) {
    return RefuseUnknown({&cert, sizeof cert});
  }
  const ecc_public_key* issuer = of_centre ? &gCAPKV2 : &device.centre_sign_cert.public_key;
  return LogFailure("VerifyCertwithoutPCIV2",
                    VerifyCertwithoutPCIV2(&cert, cert.type, issuer, kCertLengthField,
                                           of_centre ? device.centre_id : device.device_id,
                                           of_centre ? nullptr : device.centre_id, kCertKind));
}

}  // namespace

int VerifyUserCert(Bytes pair, uint8_t* type) {
  return LogFailure("CipProcV2_ASDK_VerifyOtherUCert",
                    CipProcV2_ASDK_VerifyOtherUCert(pair.data, pair.size, nullptr, nullptr, nullptr, type));
}

int get_ASDK_cert(const InfoArguments& args) {
  uint8_t uid[kUserIdSize];
  uint8_t tid[kUserIdSize];
  if (const int code = ReadUserId(args.info_1, uid)) {
    LogError("change_uid_string_into_UIDLEN Fail (UID) ! ret = %d \r\n", code);
    return code;
  }
  if (const int code = ReadUserId(args.info_2, tid)) {
    LogError("change_uid_string_into_UIDLEN Fail (TID) ! ret = %d \r\n", code);
    return code;
  }
  if (args.type == kCentreSignCert) {
    args.output.Assign({&Device()->centre_sign_cert, sizeof(cert_record)});
    return kOk;
  }
  if (args.type != kUserEncryptCert && args.type != kUserSignCert) {
    LogError("get cert type Error ! input = %d \r\n", args.type);
    return kErrInvalidArgument;
  }
  const user_key_record* record = FindUserKeys(UserIndex(uid, tid));
  if (!record) {
    LogError("No current user third application cert ! \r\n");
    return kErrKeyNotFound;
  }
  const user_element& keys = record->cert_new;
  args.output.Assign(args.type == kUserEncryptCert ? keys.encrypt_cert : keys.sign_cert);
  return kOk;
}

int get_PK_from_cert(const MessageArguments& args) {
  const Bytes cert = args.input;
  if (cert.size == sizeof(cert_record)) {
    const auto& record = View<cert_record>(cert.data);
    if (const int code = VerifyCentreOrDeviceCert(record)) return code;
    args.output.Assign(record.public_key.point);
    return kOk;
  }
  if (cert.size == sizeof(user_cert_pair)) {
    if (const int code = VerifyUserCert(cert)) return code;
    args.output.Assign(View<user_cert>(cert.data).public_key.point);
    return kOk;
  }
  return RefuseUnknown(cert);
}

int verify_cert(const MessageArguments& args) { return VerifyUserCert(args.input); }

}  // namespace cipherkit
