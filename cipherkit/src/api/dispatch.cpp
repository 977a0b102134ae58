#include "api/dispatch.h"

#include <new>

#include "cipherkit/result_codes.h"
#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/status_report.h"
#include "log/log.h"

namespace cipherkit {
namespace {

/// The states nest: each scope lies within the one before it.
enum class Scope { kAny, kAlive, kActivated, kChannel };

Scope InnermostScope() {
  switch (geDS_state) {
    case DeviceState::kNotActivated:
      return Scope::kAlive;
    case DeviceState::kNoChannel:
      return Scope::kActivated;
    case DeviceState::kChannel:
      return Scope::kChannel;
    default:
      return Scope::kAny;
  }
}

struct Route {
  Command command;
  Scope scope;
  const char* name;
  int (*run)(const Arguments&);
};

template <typename HandlerArguments>
int Invoke(int (*handler)(const HandlerArguments&), const Arguments& arguments) {
  return handler(std::get<HandlerArguments>(arguments));
}

template <auto kHandler>
int Run(const Arguments& arguments) {
  return Invoke(kHandler, arguments);
}

#define ROUTE(command, scope, handler) \
  { Command::command, Scope::scope, #handler, Run<handler> }
constexpr Route kRoutes[] = {
    ROUTE(kLogout, kAny, user_logout),
    ROUTE(kDestroy, kAny, device_destroy),
    ROUTE(kResourceCheck, kAny, resource_check),
    ROUTE(kSetEmergencyStatus, kAlive, emergency_status_set),
    ROUTE(kHash, kAlive, basic_cipher_hash),
    ROUTE(kSign, kAlive, basic_cipher_sign),
    ROUTE(kVerify, kAlive, basic_cipher_verify),
    ROUTE(kGetCert, kActivated, get_ASDK_cert),
    ROUTE(kGetPublicKey, kActivated, get_PK_from_cert),
    ROUTE(kVerifyCert, kActivated, verify_cert),
    ROUTE(kGenerateMac, kActivated, generate_mac_for_sensitive_data),
    ROUTE(kVerifyMac, kActivated, verify_mac_of_sensitive_data),
    ROUTE(kActivationRequest, kAlive, get_uplink_msg_activate_requst),
    ROUTE(kChannelRequest, kActivated, get_uplink_msg_channel_requst),
    ROUTE(kOrgKeyRequest, kChannel, get_uplink_msg_org_key_requst),
    ROUTE(kSessionKeyRequest, kChannel, get_uplink_msg_session_key_requst),
    ROUTE(kDownlink, kAlive, analyze_downlink_msg),
    ROUTE(kTalkEncrypt, kActivated, talk_data_encrypt),
    ROUTE(kTalkDecrypt, kActivated, talk_data_decrypt),
    ROUTE(kTalkSegmentEncrypt, kActivated, talk_data_segment_encrypt),
    ROUTE(kTalkSegmentDecrypt, kActivated, talk_data_segment_decrypt),
    ROUTE(kLocalEncrypt, kActivated, local_data_sync_encrypt),
    ROUTE(kLocalDecrypt, kActivated, local_data_sync_decrypt),
    ROUTE(kLocalEncryptAsync, kActivated, local_data_encrypt),
    ROUTE(kLocalDecryptAsync, kActivated, local_data_decrypt),
    ROUTE(kOrgEncryptAsync, kChannel, org_data_encrypt),
    ROUTE(kOrgDecryptAsync, kChannel, org_data_decrypt),
    ROUTE(kLocalStreamEncrypt, kActivated, local_data_stream_sync_encrypt),
    ROUTE(kLocalStreamDecrypt, kActivated, local_data_stream_sync_decrypt),
    ROUTE(kOrgEncrypt, kChannel, org_data_sync_encrypt),
    ROUTE(kOrgDecrypt, kChannel, org_data_sync_decrypt),
    ROUTE(kTalkSplitEncrypt, kActivated, talk_data_segment_encrypt_V2),
    ROUTE(kTalkSplitDecrypt, kActivated, talk_data_segment_decrypt_V2),
    ROUTE(kCreateKeyRequest, kChannel, get_uplink_msg_third_app_create_key),
    ROUTE(kCreateKeyAnswer, kChannel, receive_downlink_msg_third_app_create_key),
    ROUTE(kApplyKeyRequest, kChannel, get_uplink_msg_third_app_apply_key),
    ROUTE(kApplyKeyAnswer, kChannel, receive_downlink_msg_third_app_apply_key),
    ROUTE(kUpdateAclRequest, kChannel, get_uplink_msg_third_app_update_ACL),
    ROUTE(kUpdateAclAnswer, kChannel, receive_downlink_msg_third_app_update_ACL),
    ROUTE(kCertRequest, kChannel, get_uplink_msg_third_app_apply_cert),
    ROUTE(kCertAnswer, kChannel, receive_downlink_msg_third_app_apply_cert),
    ROUTE(kHeadGenerate, kActivated, third_app_cipher_head_generate),
    ROUTE(kHeadCheck, kActivated, third_app_cipher_head_check),
    ROUTE(kHeadExchange, kActivated, third_app_cipher_head_exchange),
    ROUTE(kAppEncrypt, kActivated, third_app_data_encrypt),
    ROUTE(kAppDecrypt, kActivated, third_app_data_decrypt),
    ROUTE(kHeadMatch, kChannel, third_app_cipher_head_and_related_info_match_check),
    ROUTE(kAppSign, kChannel, third_app_generate_sign),
    ROUTE(kAppVerify, kChannel, third_app_verify_sign),
    ROUTE(kAppConvertSign, kChannel, third_app_convert_sign),
};
#undef ROUTE

int Serve(const Frame& frame) {
  for (const Route& route : kRoutes) {
    if (route.command != frame.command() || route.scope > InnermostScope()) continue;
    const LogScope trace(route.name);
    return route.run(frame.arguments);
  }
  LogError("message is not processed. the state = %d \r\n", static_cast<int>(geDS_state));
  const int code = RejectionCode();
  device_status_report(code);
  return code;
}

}  // namespace

void device_status_Start() {
  log_trace(__func__, __LINE__);
  device_status_data_init();
  init_level_1_Key_and_check_info();
  init_level_2_Key_and_check_info();
  init_level_2_key_version();
}

void device_status_syn_recv(request_frame* head) {
  if (IsInnerEvent(*head)) {
    ApplyInnerEvent(static_cast<InnerEvent>(head->cmd));
    release_frame(head);
    return;
  }
  auto* frame = static_cast<Frame*>(head);
  try {
    frame->result = Serve(*frame);
  } catch (const std::bad_alloc&) {
    LogError(" malloc fail ! \r\n");
    frame->result = kErrNoMemory;
  }
  send_result_frame(frame);
}

}  // namespace cipherkit
