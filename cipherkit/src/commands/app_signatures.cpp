#include <cstddef>

#include "cipherkit/protocol/user_keys.h"
#include "commands/certificates.h"
#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

// An application signature is the lengths of its certificate and signature, those two, and a CRC.
constexpr uint32_t kLengthsSize = 8;
constexpr uint32_t kFramingSize = kLengthsSize + kCrcSize;

/// How the log speaks of a signature that is read.
struct SignWording {
  const char* name;
  const char* cert_name;
  const char* wrong_cert_type;
};
constexpr SignWording kVerifyWording{"app_sign", "cert",
                                     "Cert type Error ! Input cert is not sign cert, type = 0x%02x \r\n"};
constexpr SignWording kConvertWording{"old_app_sign", "old sign cert",
                                      "Cert type Error ! Input cert is not sign cert, type = %d \r\n"};

struct AppSign {
  Bytes cert;
  Bytes signature;
};

int FindSigningKeys(const user_element** keys) {
  const user_key_record* record = FindUserKeys(CurrentUserIndex());
  if (!record) return kErrKeyNotFound;
  *keys = &record->cert_new;
  return RequireEnabled(record->cert_new.status, "cert(new)");
}

int WriteAppSign(const uint8_t* digest, Output output) {
  const user_element* keys = nullptr;
  if (const int code = FindSigningKeys(&keys)) return code;
  const Bytes cert(keys->sign_cert);
  uint32_t signature_size = 0;
  if (const int code =
          CipProcV2_ASDK_UGenSign(Device(), keys->UUSSK, sizeof keys->UUSSK, cert.data, cert.size, digest,
                                  output.data + kLengthsSize + cert.size, &signature_size)) {
    return LogFailure("CipProcV2_ASDK_UGenSign", code);
  }
  change32_big(cert.size, output.data);
  change32_big(signature_size, output.data + 4);
  std::memcpy(output.data + kLengthsSize, cert.data, cert.size);
  const uint32_t covered = kLengthsSize + cert.size + signature_size;
  GenCRC(output.data, covered, output.data + covered);
  *output.length = covered + kCrcSize;
  return kOk;
}

/// Splits more than kFramingSize bytes and verifies the certificate.
int ReadAppSign(Bytes bytes, const SignWording& wording, AppSign* sign) {
  const auto refuse = [&](const char* reason) {
    LogError("input %s %s\r\n", wording.name, reason);
    printdataBuf(bytes.data, bytes.size);
    return kErrAppSignDamaged;
  };
  if (!bytes.EndsInCrc()) return refuse("is not legal ! crc check fail !");
  const uint32_t cert_size = make32_big(bytes.data);
  const uint32_t signature_size = make32_big(bytes.data + 4);
  if (uint64_t{cert_size} + signature_size + kFramingSize != bytes.size) {
    return refuse("len is error ! ");
  }
  *sign = {bytes.Slice(kLengthsSize, cert_size), bytes.Slice(kLengthsSize + cert_size, signature_size)};

  // However short the certificate, the CRC behind it keeps this read inside `bytes`.
  if (const int code = RequireVersion2(sign->cert.data[offsetof(user_cert, version)], wording.cert_name)) {
    return code;
  }
  uint8_t type = 0;
  if (const int code = VerifyUserCert(sign->cert, &type)) return code;
  if (type == kCertUserSign) return kOk;
  LogError(wording.wrong_cert_type, type);
  return kErrWrongUserCertKind;
}

/// The signature has its tag.
int VerifySignature(const AppSign& sign, const uint8_t* digest, const char* name) {
  if (const int code = RequireVersion2(sign.signature.data[kVersionOffset], name)) return code;
  return LogFailure("CipProcV2_ASDK_UVerifySign",
                    CipProcV2_ASDK_UVerifySign(Device(), sign.cert.data, sign.cert.size, digest,
                                               sign.signature.data, sign.signature.size));
}

int DigestOfAppSign(Bytes signature, const uint8_t** digest) {
  constexpr uint32_t kDigestEnd = offsetof(user_sign_record, value) + kDigestSize;
  if (signature.size <= kDigestEnd) {
    LogError("app sign is too short ! input = %d, need at least = %d \r\n", signature.size, kDigestEnd);
    return kErrAppSignTooShort;
  }
  *digest = signature.data + offsetof(user_sign_record, value);
  return kOk;
}

}  // namespace

int third_app_get_hash_of_appsignV2(const uint8_t* sign, uint32_t sign_len, uint8_t* digest) {
  if (!Lent(sign, sign_len) || !digest) return kErrInvalidArgument;
  const uint8_t* found = nullptr;
  if (const int code = DigestOfAppSign({sign, sign_len}, &found)) return code;
  std::memcpy(digest, found, kDigestSize);
  return kOk;
}

int third_app_generate_sign(const DataArguments& args) {
  const Step step = StepOf(args.segment);
  // Spares the host hashing all its data in vain.
  if (step.current == 1 && step.total != 0u) {
    const user_element* keys = nullptr;
    if (const int code = FindSigningKeys(&keys)) return code;
  }
  uint8_t digest[kDigestSize];
  const int code = DigestStep(Data().segments.app_sign, step, args.input, digest);
  if (code != kOk || !step.last) return code;

  if (!args.output.given()) {
    LogError("input Error ! app_sign_len = %p, app_sign = %p \r\n", args.output.length, args.output.data);
    return kErrInvalidArgument;
  }
  return WriteAppSign(digest, args.output);
}

int third_app_verify_sign(const VerifyArguments& args) {
  const Step step = StepOf(args.segment);
  uint8_t digest[kDigestSize];
  if (const int code = DigestStep(Data().segments.app_verify, step, args.data, digest)) return code;
  if (!step.last) return kOk;

  if (!args.proof.given() || args.proof.size <= kFramingSize) {
    LogError("input Error ! app_sign_len = %d, app_sign = %p \r\n", args.proof.size, args.proof.data);
    return kErrInvalidArgument;
  }
  AppSign sign;
  if (const int code = ReadAppSign(args.proof, kVerifyWording, &sign)) return code;
  if (!sign.signature.HasTag(gc_cipher_user_sign_head)) return kErrAppSignTag;
  return VerifySignature(sign, digest, "sign");
}

int third_app_convert_sign(const MessageArguments& args) {
  AppSign old;
  if (const int code = ReadAppSign(args.input, kConvertWording, &old)) return code;
  const uint8_t* digest = nullptr;
  if (const int code = DigestOfAppSign(old.signature, &digest)) {
    return LogFailure("third_app_get_hash_of_appsign", code);
  }
  if (const int code = VerifySignature(old, digest, "old app sign")) return code;
  return WriteAppSign(digest, args.output);
}

}  // namespace cipherkit
