/*
 * Finds, for a command number, the handler, the scope of device states that serves it and how
 * fresh the stored records must be. The state machine offers a frame through ServeIn, one scope at
 * a time from the current state outwards, and its root state calls Refuse when no scope took the
 * frame. The control thread asks StoreLookBefore ahead of serving and uses AgainAfterTheStore to
 * decide on a second serving. The tables are constant; the changing state read here is geDS_state,
 * which belongs to the keystore.
 */
#include "api/dispatch.h"

#include <array>

#include "cipherkit/result_codes.h"
#include "commands/frame_handlers.h"
#include "keystore/device_state.h"
#include "keystore/status_report.h"
#include "log/log.h"

namespace cipherkit {
namespace {

// One command's row: scope names the single level at which ServeIn will call serve, and look is
// what StoreLookBefore answers.
struct Route {
  Command command;
  Scope scope;
  int (*serve)(request_frame*);
  StoreLook look;
};

/// The state follows the device through inner events, so the next-step code is not needed here.
int ServeDownlink(request_frame* frame) {
  // Route::serve takes a frame alone, so this adapter supplies the rest: a local for the code,
  // dropped on return, and the state as it is when the command is served.
  uint32_t kind = 0;
  return analyze_downlink_msg(frame, &kind, static_cast<uint32_t>(geDS_state));
}

// A command served from what the process holds; one that changes the store or asks the centre; one that uses
// no key of the device.
#define ROUTE(command, scope, handler) \
  { Command::command, Scope::scope, handler, StoreLook::kEverySecond }
#define STORING(command, scope, handler) \
  { Command::command, Scope::scope, handler, StoreLook::kFirst }
#define KEYLESS(command, scope, handler) \
  { Command::command, Scope::scope, handler, StoreLook::kNever }
// Row order does not matter, as RoutesByCommand files rows by number; of two rows for one command
// the later would win. The three kAny rows are what a destroyed device still serves.
constexpr Route kRoutes[] = {
    ROUTE(kLogout, kAny, user_logout),
    STORING(kDestroy, kAny, device_destroy),
    ROUTE(kResourceCheck, kAny, resource_check),
    KEYLESS(kSetEmergencyStatus, kAlive, emergency_status_set),
    KEYLESS(kHash, kAlive, basic_cipher_hash),
    ROUTE(kSign, kAlive, basic_cipher_sign),
    KEYLESS(kVerify, kAlive, basic_cipher_verify),
    ROUTE(kGetCert, kActivated, get_ASDK_cert),
    ROUTE(kGetPublicKey, kActivated, get_PK_from_cert),
    ROUTE(kVerifyCert, kActivated, verify_cert),
    ROUTE(kGenerateMac, kActivated, generate_mac_for_sensitive_data),
    ROUTE(kVerifyMac, kActivated, verify_mac_of_sensitive_data),
    STORING(kActivationRequest, kAlive, get_uplink_msg_activate_requst),
    STORING(kChannelRequest, kActivated, get_uplink_msg_channel_requst),
    STORING(kOrgKeyRequest, kChannel, get_uplink_msg_org_key_requst),
    STORING(kSessionKeyRequest, kChannel, get_uplink_msg_session_key_requst),
    STORING(kDownlink, kAlive, ServeDownlink),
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
    STORING(kCreateKeyRequest, kChannel, get_uplink_msg_third_app_create_key),
    STORING(kCreateKeyAnswer, kChannel, receive_downlink_msg_third_app_create_key),
    STORING(kApplyKeyRequest, kChannel, get_uplink_msg_third_app_apply_key),
    STORING(kApplyKeyAnswer, kChannel, receive_downlink_msg_third_app_apply_key),
    STORING(kUpdateAclRequest, kChannel, get_uplink_msg_third_app_update_ACL),
    STORING(kUpdateAclAnswer, kChannel, receive_downlink_msg_third_app_update_ACL),
    STORING(kCertRequest, kChannel, get_uplink_msg_third_app_apply_cert),
    STORING(kCertAnswer, kChannel, receive_downlink_msg_third_app_apply_cert),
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
#undef STORING
#undef KEYLESS

// These change nothing but their outputs before they have found their keys. An encryption goes again even
// when it succeeded: its ciphertext would be under a key version that the store no longer holds.
constexpr struct {
  // Every command listed has a kEverySecond route, so it may be served before a recent change of
  // the store is noticed. A command left out gets kNever.
  Command command;
  // With kOnFailure a result of 0 stands, as for kLocalDecrypt; with kAlways, as for
  // kLocalEncrypt, the result does not matter. Either way the second serving happens only if a key
  // file of another device was found and the store gave something new.
  Again again;
} kServedAgain[] = {
    {Command::kResourceCheck, Again::kOnFailure},     {Command::kTalkEncrypt, Again::kAlways},
    {Command::kTalkDecrypt, Again::kOnFailure},       {Command::kLocalEncrypt, Again::kAlways},
    {Command::kLocalDecrypt, Again::kOnFailure},      {Command::kLocalEncryptAsync, Again::kAlways},
    {Command::kLocalDecryptAsync, Again::kOnFailure}, {Command::kOrgEncryptAsync, Again::kAlways},
    {Command::kOrgDecryptAsync, Again::kOnFailure},   {Command::kOrgEncrypt, Again::kAlways},
    {Command::kOrgDecrypt, Again::kOnFailure},
};

constexpr uint32_t kFirstCommand = static_cast<uint32_t>(Command::kLogout);
// Both ends count, hence the + 1: numbers 10 to 14 would need 5 slots. kLogout and kAppConvertSign
// must stay the lowest and highest routed numbers, because RoutesByCommand stores by number
// without a range test.
constexpr uint32_t kCommandCount = static_cast<uint32_t>(Command::kAppConvertSign) - kFirstCommand + 1;

/// The route of each command, by its number from the first; null where there is none.
std::array<const Route*, kCommandCount> RoutesByCommand() {
  // The braces null every slot, which is how a number without a row is recognised later. The
  // addresses stored point into kRoutes, which lasts as long as the program.
  std::array<const Route*, kCommandCount> routes{};
  for (const Route& route : kRoutes) routes[static_cast<uint32_t>(route.command) - kFirstCommand] = &route;
  return routes;
}

const Route* RouteOf(uint32_t command) {
  // Built once, on the first call; the language makes other threads wait for that initialisation.
  static const auto routes = RoutesByCommand();
  // The subtraction is unsigned, so a command one below kFirstCommand wraps to 4294967295 and
  // fails the same comparison that stops numbers past the last.
  const uint32_t number = command - kFirstCommand;
  return number < kCommandCount ? routes[number] : nullptr;
}

}  // namespace

bool ServeIn(Scope scope, request_frame& frame) {
  const Route* const route = RouteOf(frame.cmd);
  // Scopes are compared for equality, not nesting: kHash offered with kChannel gives false,
  // although a device with a channel serves it. The nesting comes from the state machine, which
  // offers the frame to each parent in turn.
  if (!route || route->scope != scope) return false;
  // The handler's return value is dropped. True means that the frame was handed over, not that the
  // command succeeded; success shows in the frame's result.
  route->serve(&frame);
  return true;
}

StoreLook StoreLookBefore(uint32_t command) {
  const Route* const route = RouteOf(command);
  return route ? route->look : StoreLook::kEverySecond;
}

Again AgainAfterTheStore(uint32_t command) {
  for (const auto& each : kServedAgain) {
    if (static_cast<uint32_t>(each.command) == command) return each.again;
  }
  return Again::kNever;
}

void Refuse(request_frame& frame) {
  LogError("message is not processed. the state = %d \r\n", static_cast<int>(geDS_state));
  // Read once, so that the status report and the frame carry the same code.
  const int code = RejectionCode();
  device_status_report(code);
  // Has to be set before send_result_frame passes the frame on to whoever reads the result.
  frame.result = code;
  send_result_frame(&frame);
}

}  // namespace cipherkit
