#include "cipherkit/protocol/acl.h"
#include "cipherkit/protocol/user_keys.h"
#include "cipherkit/result_codes.h"
#include "commands/acl_checks.h"
#include "commands/centre_answers.h"
#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/identifiers.h"
#include "keystore/key_chains.h"
#include "log/log.h"
#include "protocol/versions.h"

namespace cipherkit {
namespace {

constexpr uint16_t kApplicationKeyVersion = 0;

const AnswerStart<V2>& StartOf(Bytes answer) { return View<AnswerStart<V2>>(answer.data); }

/// The request that an answer of at least an AnswerStart is for.
ChannelCall EchoOf(Bytes answer) {
  ChannelCall echo = {StartOf(answer).head.type, make32_big(StartOf(answer).flag.request_number), {}};
  constexpr uint32_t kBodyAt = sizeof(AnswerStart<V2>);
  if (echo.answer_type == kGetHkAnswer && answer.size >= kBodyAt + 4) {
    const uint64_t size = 4 + uint64_t{make32_big(answer.data + kBodyAt)};
    if (kBodyAt + size <= answer.size)
      Append(echo.subject, answer.Slice(kBodyAt, static_cast<uint32_t>(size)));
  }
  // Every update keeps the HK index block, so that it names the ACL that the request sent.
  if (echo.answer_type == kUpdateAclAnswer && answer.size >= kBodyAt + kMacSize) {
    echo.subject = HkIndexBlockOf(answer.Slice(kBodyAt, answer.size - kBodyAt - kMacSize));
  }
  return echo;
}

int CheckStart(Bytes answer, MessageType type, int when_too_short, ChannelKeys* keys) {
  if (answer.size < sizeof(AnswerStart<V2>)) return when_too_short;
  const AnswerStart<V2>& start = StartOf(answer);
  if (start.head.type != type) return kErrUnexpectedAnswerType;
  if (start.head.version != 2) return kErrUnknownVersion;
  if (const int code =
          SelectChannelKeys(start.flag.channel_version, keys, type == kUserCertAnswer ? "EK/AK" : "")) {
    return code;
  }
  return kOk;
}

/// 0 when a request waits for the answer and its status has not been overruled since.
int RequireWaiting(const ChannelCall& echo, uint8_t status) {
  const ChannelCall* const waiting = Data().outstanding.Waiting(echo);
  if (!waiting) return RefuseUnrequested("application");
  return RefuseOutdatedDestroy(status, waiting->sent_at, "application");
}

/// Whatever the answer says, it is not taken again.
void Taken(const ChannelCall& echo, uint8_t status) { TookStatus(status, Data().outstanding.Answered(echo)); }

int LogIfNotStored(const char* what, KeyType type, int code) {
  if (code != kOk) {
    LogError("update the download %s Fail ! ret = %d , key type = %d\r\n", what, code,
             static_cast<int>(type));
  }
  return code;
}

int TakeAcl(const MessageArguments& args, MessageType type, decltype(&CipProcV2_ASDK_AppGenACLAck) read,
            const char* reader_name) {
  const Bytes answer = args.input;
  ChannelKeys keys;
  if (const int code = CheckStart(answer, type, kErrAclDamaged, &keys)) return code;
  const ChannelCall echo = EchoOf(answer);
  const uint8_t status = StartOf(answer).status;
  if (const int code = RequireWaiting(echo, status)) return code;
  if (const int code =
          read(Device(), answer.data, answer.size, keys.ak, args.output.data, args.output.length)) {
    return LogFailure(reader_name, code);
  }
  Taken(echo, status);
  if (status == kStatusDestroy) return DestroyOnCentresOrder(2, args.output);
  LogIfUnavailable(status);
  return status == kStatusAvailable ? kOk : kErrKeyDisabled;
}

}  // namespace

int receive_downlink_msg_third_app_create_key(const MessageArguments& args) {
  return TakeAcl(args, kGenAclAnswer, CipProcV2_ASDK_AppGenACLAck, "CipProcV2_ASDK_AppGenACLAck");
}

int receive_downlink_msg_third_app_update_ACL(const MessageArguments& args) {
  return TakeAcl(args, kUpdateAclAnswer, CipProcV2_ASDK_AppUpdateACLAck, "CipProcV2_ASDK_AppUpdateACLAck");
}

int receive_downlink_msg_third_app_apply_key(const MessageArguments& args) {
  const Bytes answer = args.input;
  ChannelKeys keys;
  if (const int code = CheckStart(answer, kGetHkAnswer, kErrBadLength, &keys)) return code;
  const ChannelCall echo = EchoOf(answer);
  const uint8_t status = StartOf(answer).status;
  if (const int code = RequireWaiting(echo, status)) return code;
  Bytes index;
  protected_key key;
  if (const int code = CipProcV2_ASDK_AppGetHKAck(Device(), answer.data, answer.size, keys.ek, keys.ak,
                                                  &index.data, &index.size, &key)) {
    // Operators know this failure under the other reader's name.
    return LogFailure("CipProcV2_ASDK_AppGenACLAck", code);
  }
  Taken(echo, status);
  if (status == kStatusDestroy) return DestroyOnCentresOrder(2, args.output);
  const key_element element = MakeKeyElement(kApplicationKeyVersion, status, key);
  return LogIfNotStored("key", KeyType::kApplication, UpdateKey(KeyType::kApplication, index, &element));
}

int receive_downlink_msg_third_app_apply_cert(const MessageArguments& args) {
  const Bytes answer = args.input;
  ChannelKeys keys;
  if (const int code = CheckStart(answer, kUserCertAnswer, kErrBadLength, &keys)) return code;
  user_element element = {};
  struct {
    uint32_t store_len, cert_offset, cert_len;
  } encrypt = {}, sign = {};
  if (const int code = CipProcV2_ASDK_UcertCallAck(Device(), answer.data, answer.size, keys.ek, keys.ak,
                                                   element.UUDSK, &encrypt.store_len, &encrypt.cert_offset,
                                                   &encrypt.cert_len, element.UUSSK, &sign.store_len,
                                                   &sign.cert_offset, &sign.cert_len, element.version)) {
    return LogFailure("CipProcV2_ASDK_UcertCallAck", code);
  }
  // The answer brings a version but does not say whether its request named it, so it is
  // matched after reading, which changes nothing.
  ChannelCall echo = EchoOf(answer);
  const channel_flag& flag = StartOf(answer).flag;
  const uint8_t current[2] = {};
  echo.subject = UserKeysSubject(flag.tid, flag.uid, current);
  if (!Data().outstanding.Waiting(echo)) {
    echo.subject = UserKeysSubject(flag.tid, flag.uid, element.version);
  }
  element.status = StartOf(answer).status;
  if (const int code = RequireWaiting(echo, element.status)) return code;
  Taken(echo, element.status);
  // This call has no output for the report.
  if (element.status == kStatusDestroy) return DestroyOnCentresOrder(2, {});
  LogIfUnavailable(element.status);

  element.encrypt_store_len = encrypt.store_len;
  element.sign_store_len = sign.store_len;
  element.encrypt_cert_len = encrypt.cert_len;
  element.sign_cert_len = sign.cert_len;
  std::memcpy(element.encrypt_cert, answer.data + encrypt.cert_offset, sizeof element.encrypt_cert);
  std::memcpy(element.sign_cert, answer.data + sign.cert_offset, sizeof element.sign_cert);
  return LogIfNotStored("cert", KeyType::kUser, UpdateKey(KeyType::kUser, CurrentUserIndex(), &element));
}

}  // namespace cipherkit
