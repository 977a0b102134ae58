#include "cipherkit/protocol/certificates.h"
#include "cipherkit/protocol/data_proofs.h"
#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "log/log.h"
#include "primitives/sm2_keys.h"

namespace cipherkit {

int basic_cipher_hash(const HashArguments& args) {
  if (static_cast<int>(args.hash_len) > static_cast<int>(kDigestSize)) return kErrLengthNotAllowed;
  const int code =
      SM3_HASH(args.data.data, args.data.size, args.data.size, args.hash, args.hash_len, kSm3OneShot);
  return code == 0 ? kOk : kErrHashRefused;
}

int basic_cipher_sign(const MessageArguments& args) {
  if (!HasDeviceRecord()) return kErrKeyNotFound;
  if (GenSignwithoutPCI(args.input.data, args.input.size, Device()->sign_private_key, args.output.data) !=
      0) {
    return kErrDeviceSign;
  }
  *args.output.length = kSignatureSize;
  return kOk;
}

int basic_cipher_verify(const VerifyArguments& args) {
  ecc_public_key key;
  key.bits = 256;
  std::memcpy(key.point, args.public_key.data, sizeof key.point);
  const int code = VerifySignwithoutPCI(args.data.data, args.data.size, &key, args.proof.data);
  return code == 0 ? kOk : kErrVerifyFailed;
}

int generate_mac_for_sensitive_data(const DataArguments& args) {
  const Step step = StepOf(args.segment);
  uint8_t digest[kDigestSize];
  const int code = DigestStep(Data().segments.sensitive_data, step, args.input, digest);
  if (code != kOk || !step.last) return code;

  if (!args.output.given()) {
    LogError("input Error ! mac_data = %p, mac_len = %p \r\n", args.output.data, args.output.length);
    return kErrInvalidArgument;
  }
  return CipProcV2_ASDK_GenRmac(Device(), digest, args.output.data, args.output.length);
}

int verify_mac_of_sensitive_data(const VerifyArguments& args) {
  const Step step = StepOf(args.segment);
  uint8_t digest[kDigestSize];
  const int code = DigestStep(Data().segments.sensitive_data, step, args.data, digest);
  if (code != kOk || !step.last) return code;

  const Bytes proof = args.proof;
  if (!proof.given()) {
    LogError("input Error ! mac_data = %p, mac_len = %d \r\n", proof.data, proof.size);
    return kErrInvalidArgument;
  }
  if (proof.HasTag(gc_cipher_mac_head)) {
    LogInfo("This is mac data \r\n");
    return CipProcV2_ASDK_VerifyRmac(Device(), digest, proof.data, proof.size);
  }
  if (proof.HasTag(gc_cipher_dev_sign_head)) {
    LogInfo("This is sign data \r\n");
    return CipProcV2_ASDK_VerifyRSign(Device(), digest, proof.data, proof.size);
  }
  LogDump("not match any protect data format ! \b\r\n", proof);
  return kErrUnknownProtectedForm;
}

}  // namespace cipherkit
