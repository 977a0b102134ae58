#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "log/log.h"

namespace cipherkit {
namespace {

int SelectedFormat() {
  const int format_version = g_encrypt_version;
  LogInfo("encrypt version sellect = %d \r\n", format_version);
  return format_version;
}

int LogLookupFailure(int code) {
  if (code == kErrSegmentNotFound || code == kErrSegmentTotal || code == kErrSegmentIndex) {
    LogError("segment_info_check fail! ret = %d \r\n", code);
  }
  return code;
}

int Decrypt(const DataArguments& args, const SessionWording& wording) {
  const Step step = StepOf(args.segment);
  HeadInfo head;
  WrappingKey key;
  if (step.first) {
    if (step.current != 1) return kErrCipherVersion;
    if (const int code = ReadSymmetricHead(args.input, &head)) return code;
    if (const int code = SelectSessionKeyToDecrypt(head, wording, &key)) return code;
  }
  return DecryptStep(Data().segments.talk_decrypt, step, head.format_version, key, args.input, args.output,
                     kV1Wording);
}

}  // namespace

int talk_data_encrypt(const DataArguments& args) {
  WrappingKey key;
  if (const int code = SelectSessionKeyToEncrypt(args.key_name, kMessageWording, &key)) return code;
  return EncryptWhole(SelectedFormat(), key, args.input, args.output);
}

int talk_data_decrypt(const DataArguments& args) { return Decrypt(args, kMessageWording); }

// Every segment selects the key, so that disabling it stops a running encryption.
int talk_data_segment_encrypt(const DataArguments& args) {
  WrappingKey key;
  if (const int code = SelectSessionKeyToEncrypt(args.key_name, kMessageWording, &key)) return code;
  const Step step = StepOf(args.segment);
  const int code =
      EncryptStep(Data().segments.talk_encrypt, step, SelectedFormat(), key, args.input, args.output);
  // Unlike talk_data_encrypt, this call has one code for any failure of whole data.
  return code != kOk && step.whole() ? kErrCipherStep : LogLookupFailure(code);
}

int talk_data_segment_decrypt(const DataArguments& args) { return Decrypt(args, kSegmentWording); }

int talk_data_segment_encrypt_V2(const DataArguments& args) {
  WrappingKey key;
  if (const int code = SelectSessionKeyToEncrypt(args.key_name, kHeadWording, &key)) return code;
  const Step step = StepOf(args.segment);
  return LogLookupFailure(Data().segments.split_encrypt.Run(step, [&](CipherState& state) -> int {
    if (const int format_version = g_encrypt_version; format_version != 2) {
      LogError("protocal version sellect Error ! g_encrypt_version = %d \r\n", format_version);
      return kErrUnknownVersion;
    }
    if (step.first) {
      if (const int code = MakeKeyHead(key, state, args.head_output)) return code;
    }
    return EncryptData(state, step, args.input, args.output);
  }));
}

int talk_data_segment_decrypt_V2(const DataArguments& args) {
  const Step step = StepOf(args.segment);
  return Data().segments.split_decrypt.Run(step, [&](CipherState& state) -> int {
    if (step.first) {
      if (step.current != 1) return kErrCipherVersion;
      HeadInfo head;
      WrappingKey key;
      if (const int code = ReadSymmetricHead(args.key_name, &head,
                                             "cipher head Error ! the whole cipher head is : \r\n")) {
        return code;
      }
      if (const int code = SelectSessionKeyToDecrypt(head, kHeadWording, &key)) return code;
      if (head.format_version != 2) return kErrCipherVersion;
      uint32_t head_size = 0;
      if (const int code = OpenKeyHead(key, args.key_name, state, &head_size)) return code;
    }
    return DecryptData(state, step, args.input, args.output);
  });
}

}  // namespace cipherkit
