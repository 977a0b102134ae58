/*
 * Turns the host's C arguments into a parameter block and passes it, with a Command, to a Call
 * that carries the exported function's name and err. Where pointers or a block are checked, that
 * happens before anything is written to the caller's outputs, and a failed check ends in Refuse
 * without Run. The three status checks share CheckResource and differ in the type and record they
 * give it. The functions keep no state between calls.
 */
#include "api/call.h"
#include "cipherkit/cipherkit.h"

using namespace cipherkit;

namespace {

// The null test comes first because cipherkit::HasPairs is given the record itself. A null info
// yields false even for a count of 0, so after a true result the caller may dereference info.
bool HasPairs(const info_record* info, int count) { return info && cipherkit::HasPairs(*info, count); }

// The exported function builds the Call and passes it in, because __func__ used here would name
// CheckResource instead of the function that the host called.
int CheckResource(Call call, int check_type, const info_record* info) {
  if (!info) return call.Refuse();
  const CheckBlock block{check_type, *info};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kResourceCheck, block);
}

}  // namespace

int lib_so_logout(int* err) {
  // There is no input to check, so the command runs at once. Logout and destroy ask for kUrgent;
  // the other calls here leave the priority to Run's default.
  return Call(__func__, err).Run(Command::kLogout, EmptyBlock{}, Priority::kUrgent);
}

int lib_so_destroy(uint32_t destroy_type, uint32_t destroy_cmd_len, const void* destroy_cmd,
                   uint32_t* destroy_report_len, void* destroy_report, int* err) {
  Call call(__func__, err);
  const DestroyBlock block{destroy_type, destroy_cmd_len, destroy_cmd, destroy_report_len, destroy_report};
  // Must precede the clearing of the report length, which writes through the caller's pointer. A
  // refused call leaves *destroy_report_len as it was.
  if (!Usable(block)) return call.Refuse();
  *destroy_report_len = 0;
  return call.Run(Command::kDestroy, block, Priority::kUrgent);
}

int lib_so_resource_status_check(int check_type, const info_record* info, int* err) {
  return CheckResource(Call(__func__, err), check_type, info);
}

int lib_so_ULPK_status_check(int UID_len, const void* UID, int TID_len, const void* TID, int* err) {
  // Check type 2 reads UID and TID as the first two pairs; the last two are given as empty.
  const info_record info{UID_len, UID, TID_len, TID, 0, nullptr, 0, nullptr};
  return CheckResource(Call(__func__, err), 2, &info);
}

int lib_so_channel_status_check(int* err) {
  // All lengths are 0 and all pointers null, but the record itself has to exist, since
  // CheckResource refuses a null one.
  const info_record info{};
  return CheckResource(Call(__func__, err), 6, &info);
}

int lib_so_emergency_status_set(uint32_t emergency_status, int* err) {
  return Call(__func__, err).Run(Command::kSetEmergencyStatus, ValueBlock{emergency_status});
}

int lib_so_get_uplink_msg(int msg_type, const info_record* info, uint32_t* uplink_msg_len, void* uplink_msg,
                          int* err) {
  // Each row gives the host's msg_type, the command it stands for and the pairs that info must
  // hold. Type 5 needs two pairs and runs kOrgKeyRequest; type 3 needs none, yet a null info is
  // still refused.
  constexpr struct {
    int type;
    Command command;
    int pairs;
  } kRequests[] = {
      {1, Command::kActivationRequest, 4},
      {3, Command::kChannelRequest, 0},
      {5, Command::kOrgKeyRequest, 2},
      {7, Command::kSessionKeyRequest, 1},
  };
  Call call(__func__, err);
  // Tested before the type is looked up, so a call with type 2 and a null uplink_msg is refused,
  // not reported as an unknown kind.
  if (!uplink_msg_len || !uplink_msg) return call.Refuse();
  for (const auto& request : kRequests) {
    if (request.type != msg_type) continue;
    if (!HasPairs(info, request.pairs)) return call.Refuse();
    return call.Run(request.command, InfoOutputBlock{msg_type, *info, Zeroed(uplink_msg_len), uplink_msg});
  }
  // Reached when no row matches, as for msg_type 2; *uplink_msg_len has not been touched then.
  return call.Finish(kErrUnknownUplinkKind);
}

int lib_so_receive_downlink_msg(int downlink_msg_len, const void* downlink_msg, uint32_t* downlink_msg_type,
                                uint32_t* destroy_report_len, void* destroy_report, int* err) {
  Call call(__func__, err);
  const DownlinkBlock block{downlink_msg_len, downlink_msg, downlink_msg_type, destroy_report_len,
                            destroy_report};
  if (!Usable(block)) return call.Refuse();
  *downlink_msg_type = 0;
  *destroy_report_len = 0;
  return call.Run(Command::kDownlink, block);
}

int lib_so_cal_hash(int data_len, const void* data, uint32_t hash_len, void* hash, int* err) {
  Call call(__func__, err);
  // hash_len comes by value, unlike sign_len in lib_so_cal_sign, so there is no length to clear
  // before Run.
  const HashBlock block{data_len, data, hash_len, hash};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kHash, block);
}

int lib_so_cal_sign(int data_len, const void* data, uint32_t* sign_len, void* sign, int* err) {
  Call call(__func__, err);
  const MessageBlock block{data_len, data, sign_len, sign};
  if (!Usable(block)) return call.Refuse();
  *sign_len = 0;
  return call.Run(Command::kSign, block);
}

int lib_so_verify_sign(int data_len, const void* data, int sign_len, const void* sign, int PK_len,
                       const void* PK, int* err) {
  Call call(__func__, err);
  const VerifyBlock block{data_len, data, sign_len, sign, PK_len, PK};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kVerify, block);
}

int lib_so_get_cert(uint32_t cert_type, const info_record* info, uint32_t* cert_len, void* cert, int* err) {
  Call call(__func__, err);
  // HasPairs also covers a null info; without it the copy below would read fields through a null
  // pointer.
  if (!cert_len || !cert || !HasPairs(info, 2)) return call.Refuse();
  // Only the pairs that the command reads are copied.
  const info_record pairs{info->info_1_len, info->info_1, info->info_2_len, info->info_2, 0, nullptr, 0,
                          nullptr};
  return call.Run(Command::kGetCert,
                  InfoOutputBlock{static_cast<int32_t>(cert_type), pairs, Zeroed(cert_len), cert});
}

int lib_so_get_PK_From_cert(int cert_len, const void* cert, uint32_t* PK_len, void* PK, int* err) {
  Call call(__func__, err);
  const MessageBlock block{cert_len, cert, PK_len, PK};
  if (!Usable(block)) return call.Refuse();
  *PK_len = 0;
  return call.Run(Command::kGetPublicKey, block);
}

int lib_so_verify_cert(int cert_len, const void* cert, uint32_t value, const void* address, int* err) {
  Call call(__func__, err);
  // The block takes the number as signed: 16 stays 16, while 4294967295 becomes -1, and Usable
  // sees the converted number.
  const TwoInputsBlock block{cert_len, cert, static_cast<int32_t>(value), address};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kVerifyCert, block);
}

int lib_so_generate_mac_for_sensitive_data(uint32_t segment_ID, uint32_t segment_total,
                                           uint32_t segment_current, int data_len, const void* data,
                                           uint32_t* mac_len, void* mac_data, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID, {segment_total}, segment_current, data_len, data, mac_len, mac_data};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kGenerateMac, block);
}

int lib_so_verify_mac_of_sensitive_data(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int data_len, const void* data, uint32_t mac_len,
                                        const void* mac_data, int* err) {
  Call call(__func__, err);
  // Here the MAC is an input, with its length by value, whereas
  // lib_so_generate_mac_for_sensitive_data receives pointers to fill.
  const SegmentCheckBlock block{segment_ID, segment_total, segment_current, data_len,
                                data,       mac_len,       mac_data};
  if (!Usable(block)) return call.Refuse();
  return call.Run(Command::kVerifyMac, block);
}
