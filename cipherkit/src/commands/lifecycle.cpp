#include "commands/centre_answers.h"
#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {

int user_logout(const NoArguments&) {
  clear_level_3_key();
  clear_local_segment_info();
  ForgetUserSecrets();
  ForgetRequests();
  send_inner_frame(InnerEvent::kDeactivated);
  return kOk;
}

int device_destroy(const DestroyArguments& args) {
  if (args.type != kRemoteDestroy) {
    WriteDestroyReport(2, kLocalDestroy, args.report);
    return device_destroy_key_info();
  }
  if (geDS_state == DeviceState::kDestroyed) {
    LogError("Device is already destroyed ! \r\n");
    return kErrDeviceDestroyed;
  }
  if (!HasDeviceRecord()) {
    LogError("There is no resource to destroy ! \r\n");
    return kErrDestroyBeforeActivation;
  }
  if (const int code = VerifyDestroyCommand(args.command)) return code;
  WriteDestroyReport(args.command.data[0], kRemoteDestroy, args.report);
  return device_destroy_key_info();
}

int emergency_status_set(const ValueArguments& args) {
  if (args.value != kEmergency && args.value != kNormal) {
    LogError("set emergency status Error ! set value = %d \r\n", args.value);
    return kErrInvalidArgument;
  }
  Data().emergency_status = args.value;
  return kOk;
}

}  // namespace cipherkit
