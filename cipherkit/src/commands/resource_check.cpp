#include "commands/acl_checks.h"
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

template <typename Record>
int StatusOf(const Record* record, int when_missing = kErrKeyNotFound) {
  return record ? RequireEnabled(record->enc_key.status) : when_missing;
}

int ReadUserIndex(const InfoArguments& args, key_index* index) {
  uint8_t uid[kUserIdSize];
  uint8_t tid[kUserIdSize];
  if (const int code = ReadUserId(args.info_1, uid)) return code;
  if (const int code = ReadUserId(args.info_2, tid)) return code;
  *index = UserIndex(uid, tid);
  return kOk;
}

int CheckDevice(const InfoArguments& args) {
  DeviceIdentity identity;
  if (const int code = ReadIdentity(args.info_1, args.info_2, args.info_4, &identity)) return code;
  if (const int code = QueryDevice(identity)) {
    if (code == kErrDeviceDestroyed) device_status_report(code);
    return code;
  }
  send_inner_frame(InnerEvent::kActivated);
  // The key comes with a channel answer, so without it the host has to ask for a new channel.
  const single_key_record* ulpk = FindLocalKey(CurrentUserIndex());
  if (!ulpk || ulpk->enc_key.status != kStatusAvailable) {
    LogError("This user's ULPK is not available ! \r\n");
    get_level_2_Addr()->exist = 0;
    send_inner_frame(InnerEvent::kChannelLost);
  }
  return kOk;
}

int CheckLocalKey(const InfoArguments& args) {
  key_index index;
  if (const int code = ReadUserIndex(args, &index)) return code;
  return StatusOf(FindLocalKey(index), kErrNoChannel);
}

int CheckOrgKey(const InfoArguments& args) {
  key_index index;
  if (const int code = OrganisationIndex(args.info_2, args.info_1, &index)) return code;
  return StatusOf(FindOrgKey(index));
}

int CheckSessionKey(const InfoArguments& args) {
  if (Data().emergency_status == kEmergency) return kOk;
  return StatusOf(FindSessionKey(SessionIndex(args.info_1)));
}

int CheckApplicationKey(const InfoArguments& args) {
  Bytes index;
  if (const int code = FindOwnAclKeyIndex(args.info_1, &index)) return code;
  return StatusOf(FindApplicationKey(index));
}

int CheckChannel(const InfoArguments&) {
  if (key_level_2_query() != 0) return kErrNoChannel;
  send_inner_frame(InnerEvent::kChannelUp);
  return kOk;
}

int CheckUserKeys(const InfoArguments& args) {
  key_index index;
  if (const int code = ReadUserIndex(args, &index)) return code;
  const user_key_record* record = FindUserKeys(index);
  return record ? RequireEnabled(record->cert_new.status) : kErrKeyNotFound;
}

enum class Needs { kNothing, kActivation, kChannel };

constexpr struct {
  uint32_t type;
  Needs needs;
  int (*run)(const InfoArguments&);
} kChecks[] = {
    {1, Needs::kNothing, CheckDevice},         {2, Needs::kActivation, CheckLocalKey},
    {3, Needs::kChannel, CheckOrgKey},         {4, Needs::kActivation, CheckSessionKey},
    {5, Needs::kChannel, CheckApplicationKey}, {6, Needs::kActivation, CheckChannel},
    {7, Needs::kChannel, CheckUserKeys},
};

bool IsMet(Needs needs) {
  return needs == Needs::kNothing || geDS_state == DeviceState::kChannel ||
         (needs == Needs::kActivation && geDS_state == DeviceState::kNoChannel);
}

}  // namespace

int resource_check(const InfoArguments& args) {
  for (const auto& check : kChecks) {
    if (check.type != args.type) continue;
    if (IsMet(check.needs)) return check.run(args);
    if (geDS_state == DeviceState::kDestroyed) device_status_report(kErrDeviceDestroyed);
    return RejectionCode();
  }
  LogError("resource_check, type error! key_type = %d \r\n", args.type);
  return kErrInvalidArgument;
}

}  // namespace cipherkit
