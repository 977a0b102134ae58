#include "commands/app_head_opening.h"
#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "log/log.h"

namespace cipherkit {
namespace {

int LoadDataKeys(const Step& step, Bytes head, HeadUse use, CipherState& state) {
  if (step.current != 1) return kErrInvalidArgument;
  Wiped<OpenedHead> opened;
  if (const int code = OpenApplicationHead(head, use, &opened)) return code;
  std::memcpy(state.data_iv, opened.material.data_iv, sizeof state.data_iv);
  std::memcpy(state.data_key, opened.material.data_key, sizeof state.data_key);
  std::memcpy(state.mac_key, opened.material.mac_key, sizeof state.mac_key);
  return kOk;
}

int RequireWholeBlocks(Bytes cipher) {
  if (cipher.size % kBlockSize == 0) return kOk;
  LogError("cipher len is Error ! input len = %d, but legal cipher is times of %d \r\n", cipher.size,
           kBlockSize);
  return kErrCipherNotWholeBlocks;
}

int CheckFirstSegment(Bytes cipher) {
  if (const int code = RequireWholeBlocks(cipher)) return code;
  if (!cipher.HasTag(gc_cipher_head)) {
    LogError("cipher is not leagel ! \r\n");
    return kErrV1HeadInconsistent;
  }
  return RequireVersion2(cipher.data[kVersionOffset], "cipher");
}

}  // namespace

int third_app_data_encrypt(const DataArguments& args) {
  const Step step = StepOf(args.segment);
  return Data().segments.app_encrypt.Run(step, [&](CipherState& state) {
    if (step.first) {
      if (const int code = LoadDataKeys(step, args.key_name, HeadUse::kEncrypt, state)) return code;
    }
    return EncryptData(state, step, args.input, args.output);
  });
}

int third_app_data_decrypt(const DataArguments& args) {
  const Step step = StepOf(args.segment);
  // Checked outside the operation, which the host can then continue with a better cut.
  if (!step.first) {
    if (const int code = RequireWholeBlocks(args.input)) return code;
  }
  return Data().segments.app_decrypt.Run(step, [&](CipherState& state) {
    if (step.first) {
      if (const int code = LoadDataKeys(step, args.key_name, HeadUse::kDecrypt, state)) return code;
      if (const int code = CheckFirstSegment(args.input)) return code;
    }
    return DecryptData(state, step, args.input, args.output);
  });
}

}  // namespace cipherkit
