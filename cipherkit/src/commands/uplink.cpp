#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/identifiers.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

void StartAsNewDevice() {
  LogError(
      "Warning : Device QUVID is not the same ! Clear the old keys and react as a new device ! "
      "\r\n");
  clear_level_1_key();
  update_level_1_info();
  clear_level_2_key();
  update_level_2_info();
  clear_level_3_key();
}

bool BuildKeyCall(const uint8_t* request_number, KeyKind kind, Bytes index, key_request_hint& hint,
                  Output request) {
  const level_2_record& channel = *get_level_2_Addr();
  const key_request_hint wanted = std::exchange(hint, {});
  if (LogFailure("CipProcV2_ASDK_KeyCallReq",
                 CipProcV2_ASDK_KeyCallReq(Device(), request_number, kind, wanted.mode, wanted.version,
                                           index.data, index.size, channel.new_version, &channel.EncAK_new,
                                           request.data, request.length)) != kOk) {
    return false;
  }
  std::vector<uint8_t> subject = {kind, wanted.mode, wanted.version[0], wanted.version[1]};
  Append(subject, index);
  Data().outstanding.Asked({kKeyCallAnswer, make32_big(request_number), std::move(subject)});
  return true;
}

}  // namespace

int get_uplink_msg_activate_requst(const InfoArguments& args) {
  send_inner_frame(InnerEvent::kDeactivated);
  ForgetUserSecrets();
  ForgetRequests();
  DeviceIdentity identity;
  if (const int code = ReadIdentity(args.info_1, args.info_2, args.info_4, &identity)) return code;

  key_index caller_info;  // Has the layout of an HSeq: a length, the bytes, padding.
  MakeKeyIndex(kIndexHSeq, args.info_3, {}, &caller_info);
  if (HasDeviceRecord() && Bytes(identity.quvid) != Device()->quvid) StartAsNewDevice();
  if (const int code = CipProcV2_ASDK_ActReq(
          HasDeviceRecord() ? kRenewal : kNewKeys, identity.quvid, identity.tid, identity.uid,
          caller_info.data(), Bytes(caller_info).size, args.output.data, args.output.length, Device())) {
    return code;
  }
  ActivationCall& sent = Data().outstanding.activation.emplace();
  std::memcpy(sent.quvid, identity.quvid, sizeof sent.quvid);
  std::memcpy(sent.tid, identity.tid, sizeof sent.tid);
  std::memcpy(sent.uid, identity.uid, sizeof sent.uid);
  sent.caller_info = std::move(caller_info);
  sent.sent_at = Data().outstanding.Stamp();
  return kOk;
}

int get_uplink_msg_channel_requst(const InfoArguments& args) {
  uint8_t* const version = Data().channel_key_version;
  do {
    big16_add(version);
  } while (make16_big(version) == 0);
  std::optional<ChannelRequest>& waiting = Data().outstanding.channel;
  waiting.reset();
  const int code =
      CipProcV2_ASDK_ConsultReq(Device(), version, args.output.data, args.output.length, &g_ConsultTemp);
  if (code == kOk) waiting = ChannelRequest{make16_big(version), Data().outstanding.Stamp()};
  return code;
}

int get_uplink_msg_org_key_requst(const InfoArguments& args) {
  const auto number = TakeRequestNumber();
  key_index index;
  if (const int code = OrganisationIndex(args.info_2, args.info_1, &index)) return code;
  const bool built =
      BuildKeyCall(number.data(), kKeyKindOrganisation, index, Data().org_key_hint, args.output);
  return built ? kOk : kErrOrgKeyCall;
}

int get_uplink_msg_session_key_requst(const InfoArguments& args) {
  const bool built = BuildKeyCall(TakeRequestNumber().data(), kKeyKindSession, SessionIndex(args.info_1),
                                  Data().session_key_hint, args.output);
  return built ? kOk : kErrSessionKeyCall;
}

}  // namespace cipherkit
