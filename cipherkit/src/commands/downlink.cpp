#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "commands/centre_answers.h"
#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/identifiers.h"
#include "keystore/key_chains.h"
#include "keystore/status_report.h"
#include "log/log.h"

namespace cipherkit {
namespace {

/// What the host is told that a message was.
enum NextStep : uint32_t {
  kUnknownMessage = 0,
  kActivationHandled = 2,
  kChannelHandled = 4,
  kOrgKeyHandled = 6,
  kSessionKeyHandled = 8,
  kDestroyHandled = 11,
};

/// The readers of one protocol version, and the offsets of the fields that they leave to us.
struct Protocol {
  uint8_t version;
  const char* routine_prefix;
  decltype(&CipProcV2_ASDK_ActAck) read_activation;
  decltype(&CipProcV2_ASDK_ConsultAck) read_channel;
  decltype(&CipProcV2_ASDK_KeyCallAck) read_key;
  uint32_t activation_status, channel_version, status, key_kind, key_version, key_index;
  // What an answer echoes of its request.
  uint32_t activation_form, activation_uid, activation_tid;  // No TID in version 1: 0.
  uint32_t caller_info, caller_info_in_renewal, request_number;

  /// The small codes of version 1 never reach the host.
  int HostCode(int code, int instead_in_version_1) const {
    return version == 1 ? instead_in_version_1 : code;
  }
};

constexpr Protocol kProtocols[] = {
    {1, "CipProc", CipProc_ASDK_ActAck, CipProc_ASDK_ConsultAck, CipProc_ASDK_KeyCallAck,  //
     84, 20, 28, 32, 34, 104, 85, 68, 0, 1136, 88, 24},
    {2, "CipProcV2", CipProcV2_ASDK_ActAck, CipProcV2_ASDK_ConsultAck, CipProcV2_ASDK_KeyCallAck,  //
     92, 28, 36, 40, 42, 112, 93, 76, 68, 1176, 96, 32},
};

constexpr uint32_t kSmallestIndexSize = 4;
constexpr uint16_t kUlpkVersion = 1;
constexpr uint32_t kQuvidAt = 4;
constexpr uint32_t kSignatureSize = 4 + 64;

OutstandingRequests& Outstanding() { return Data().outstanding; }

/// The status byte of an answer that its reader has yet to check; 0 where the answer is too short.
uint8_t StatusIn(Bytes answer, uint32_t at) { return at < answer.size ? answer.data[at] : 0; }

// An answer too short to hold what it echoes is left to its reader, which refuses it.

bool EchoesActivation(const Protocol& protocol, Bytes answer, const ActivationCall& sent) {
  if (answer.size <= protocol.activation_form) return true;
  const uint32_t info_at = answer.data[protocol.activation_form] == kRenewal ? protocol.caller_info_in_renewal
                                                                             : protocol.caller_info;
  if (answer.size < uint64_t{info_at} + kSignatureSize) return true;
  const Bytes caller_info = answer.Slice(info_at, answer.size - info_at - kSignatureSize);
  return answer.Holds(kQuvidAt, sent.quvid) && answer.Holds(protocol.activation_uid, sent.uid) &&
         (protocol.activation_tid == 0 || answer.Holds(protocol.activation_tid, sent.tid)) &&
         caller_info == Bytes(sent.caller_info);
}

bool EchoesChannel(const Protocol& protocol, Bytes answer, uint16_t version) {
  return answer.size < protocol.channel_version + 2 ||
         make16_big(answer.data + protocol.channel_version) == version;
}

int Destroy(const Protocol& protocol, const DownlinkArguments& args) {
  *args.message_type = kDestroyHandled;
  return DestroyOnCentresOrder(protocol.version, args.destroy_report);
}

int TakeActivation(const Protocol& protocol, const DownlinkArguments& args) {
  const Bytes answer = args.message;
  LogInfo("message type : activation ACK. version = %d \r\n", protocol.version);
  std::optional<ActivationCall>& waiting = Outstanding().activation;
  if (!waiting || !EchoesActivation(protocol, answer, *waiting)) return RefuseUnrequested("activation");
  const uint8_t status = StatusIn(answer, protocol.activation_status);
  if (const int code = RefuseOutdatedDestroy(status, waiting->sent_at, "activation")) return code;
  if (const int code = protocol.read_activation(answer.data, answer.size, Device())) {
    LogError("%s_ASDK_ActAck Fail ! version = %d, ret = %d \r\n", protocol.routine_prefix, protocol.version,
             code);
    return protocol.HostCode(code, kErrV1ActivationRefused);
  }
  // Version 1 names no TID; the host goes on knowing its user by the one that it asked with.
  if (protocol.activation_tid == 0) std::memcpy(Device()->tid, waiting->tid, sizeof waiting->tid);
  const uint64_t sent_at = waiting->sent_at;
  waiting.reset();
  ForgetUserSecrets();
  TookStatus(status, sent_at);
  if (status == kStatusDestroy) return Destroy(protocol, args);
  LogIfUnavailable(status);

  get_level_1_Addr()->exist = 1;
  // Data written under keys that the next start will not find would be lost.
  if (const int code = update_level_1_info()) {
    LogError("Update ASDK res into Black Box Fail! ret = %d\r\n", code);
    return code;
  }
  send_inner_frame(InnerEvent::kActivated);
  return kOk;
}

int TakeChannel(const Protocol& protocol, const DownlinkArguments& args) {
  const Bytes answer = args.message;
  LogInfo("message type : consult ACK. version = %d. \r\n", protocol.version);
  if (geDS_state == DeviceState::kNotActivated) {
    LogError("Device in init status ! Can not deal this message !\r\n");
    device_status_report(kErrNotActivated);
    return kErrNotActivated;
  }
  std::optional<ChannelRequest>& waiting = Outstanding().channel;
  if (!waiting || !EchoesChannel(protocol, answer, waiting->version)) return RefuseUnrequested("channel");
  const uint8_t status = StatusIn(answer, protocol.status);
  if (const int code = RefuseOutdatedDestroy(status, waiting->sent_at, "channel")) return code;
  protected_key ek, ak, ulpk;
  if (const int code =
          protocol.read_channel(Device(), &g_ConsultTemp, answer.data, answer.size, &ek, &ak, &ulpk)) {
    LogError("%s_ASDK_ConsultAck Fail ! version = %d, ret = %d \r\n", protocol.routine_prefix,
             protocol.version, code);
    return protocol.HostCode(code, kErrChannelRefused);
  }
  const uint64_t sent_at = waiting->sent_at;
  waiting.reset();
  Wipe(g_ConsultTemp);
  TookStatus(status, sent_at);
  if (status == kStatusDestroy) return Destroy(protocol, args);

  // Keys that storage has refused still serve until the end of the process.
  const int channel_stored = StoreChannelKeys(answer.data + protocol.channel_version, ek, ak);
  const key_element element = MakeKeyElement(kUlpkVersion, status, ulpk);
  if (const int code = CacheUlpk(element)) {
    LogError(" ULPK CipProc_ASDK_PreDecPK fail !  ret = %d \r\n", code);
    return kErrChannelRefused;
  }
  LogInfo("Update ULPK ! \r\n");
  const int ulpk_stored = UpdateKey(KeyType::kLocal, CurrentUserIndex(), &element);
  if (ulpk_stored != kOk) LogError("update the ULPK Fail ! ret = %d \r\n", ulpk_stored);
  send_inner_frame(InnerEvent::kChannelUp);
  return channel_stored != kOk ? channel_stored : ulpk_stored;
}

int TakeKey(const Protocol& protocol, const DownlinkArguments& args) {
  const Bytes answer = args.message;
  LogInfo("message type : call ACK. version = %d. \r\n", protocol.version);
  if (answer.size < protocol.key_index + kSmallestIndexSize + kMacSize) return kErrBadLength;
  const uint8_t kind = answer.data[protocol.key_kind];
  if (kind != kKeyKindSession && kind != kKeyKindOrganisation) return kErrUnknownKeyKind;
  const bool session = kind == kKeyKindSession;
  *args.message_type = session ? kSessionKeyHandled : kOrgKeyHandled;
  if (geDS_state != DeviceState::kChannel) {
    LogError("Device has no channel ! Can not deal this message !\r\n");
    return kErrNoChannel;
  }

  ChannelKeys channel;
  if (const int code = SelectChannelKeys(answer.data + protocol.channel_version, &channel)) {
    return code;
  }
  const Bytes index = answer.Slice(protocol.key_index, answer.size - protocol.key_index - kMacSize);
  const uint8_t version_request = answer.data[protocol.key_kind + 1];
  const uint8_t* const version = answer.data + protocol.key_version;
  // The delivered version is the one that a named request wanted.
  std::vector<uint8_t> subject = {kind, version_request, 0, 0};
  if (version_request == kNamedVersion) std::copy_n(version, 2, subject.begin() + 2);
  Append(subject, index);
  const ChannelCall echo = {kKeyCallAnswer, make32_big(answer.data + protocol.request_number),
                            std::move(subject)};
  const ChannelCall* const waiting = Outstanding().Waiting(echo);
  if (!waiting) return RefuseUnrequested("key call");
  const uint8_t status = answer.data[protocol.status];
  if (const int code = RefuseOutdatedDestroy(status, waiting->sent_at, "key call")) return code;
  protected_key key;
  if (const int code = protocol.read_key(Device(), answer.data, answer.size, channel.ek, channel.ak, &key)) {
    LogError("%s_ASDK_KeyCallAck Fail! ret = %d \r\n", protocol.routine_prefix, code);
    return protocol.HostCode(code, session ? kErrSessionKeyCall : kErrOrgKeyCall);
  }
  TookStatus(status, Outstanding().Answered(echo));
  if (status == kStatusDestroy) return Destroy(protocol, args);

  const key_element element = MakeKeyElement(make16_big(answer.data + protocol.key_version), status, key);
  const KeyType type = session ? KeyType::kSession : KeyType::kOrganisation;
  const int stored = UpdateKey(type, index, &element);
  if (stored != kOk) {
    LogError("update the download key Fail ! ret = %d , key type = %d\r\n", stored, static_cast<int>(type));
  }
  return stored;
}

int TakeDestroyCommand(const Protocol& protocol, const DownlinkArguments& args) {
  // Without a destroy code to compare, anyone could have sent it.
  if (!HasDeviceRecord()) {
    LogError(" There is no level 1 key ! Receive a Remote destroy  !\r\n");
    return kErrDestroyBeforeActivation;
  }
  if (const int code = VerifyDestroyCommand(args.message)) return code;
  return Destroy(protocol, args);
}

constexpr struct {
  MessageType type;
  NextStep next_step;
  int (*take)(const Protocol&, const DownlinkArguments&);
} kMessages[] = {
    {kActivationAnswer, kActivationHandled, TakeActivation},
    {kChannelAnswer, kChannelHandled, TakeChannel},
    {kKeyCallAnswer, kUnknownMessage, TakeKey},
    {kDestroyCommand, kDestroyHandled, TakeDestroyCommand},
};

}  // namespace

int analyze_downlink_msg(const DownlinkArguments& args) {
  message_head head = {};
  if (args.message.size >= sizeof head) std::memcpy(&head, args.message.data, sizeof head);
  if (args.message.size != make16_big(head.length) + sizeof head) {
    LogError("downlink message head len doesn't match ! message total len = %d, head len = %d \r\n",
             args.message.size, make16_big(head.length));
    return kErrLengthNotAllowed;
  }
  for (const auto& message : kMessages) {
    if (message.type != head.type) continue;
    *args.message_type = message.next_step;
    if (head.version != 1 && head.version != 2) return kErrUnknownVersion;
    return message.take(kProtocols[head.version - 1], args);
  }
  return kErrUnknownDownlinkType;
}

}  // namespace cipherkit
