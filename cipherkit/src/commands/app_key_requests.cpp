#include <algorithm>
#include <utility>

#include "cipherkit/protocol/acl.h"
#include "cipherkit/protocol/user_keys.h"
#include "commands/acl_checks.h"
#include "commands/centre_answers.h"
#include "commands/handlers.h"
#include "keystore/device_data.h"
#include "keystore/identifiers.h"
#include "log/log.h"
#include "protocol/acl_format.h"

namespace cipherkit {
namespace {

constexpr uint32_t kFramingSize = sizeof(message_head) + sizeof(channel_flag) + kMacSize;

const level_2_record& Channel() { return *get_level_2_Addr(); }

uint32_t ReceiverCount(const AclArguments& args) {
  return static_cast<uint32_t>(std::max(args.receiver_count, 0));
}

int RequireFitsMessage(uint64_t body_size) {
  if (kFramingSize + body_size <= kMaxMessageSize) return kOk;
  LogError("input invalid ! \r\n");
  return kErrInvalidArgument;
}

/// Checks the tag, the text and the receivers, and that they fit a message behind `other_size`
/// bytes. The two names are for the log.
int CheckAclWishes(const AclArguments& args, uint64_t other_size, const char* tag_name,
                   const char* text_name) {
  if (args.authorization_tag != 1 && args.authorization_tag != 2) {
    LogError("input %s error ! = %d \r\n", tag_name, args.authorization_tag);
    return kErrInvalidArgument;
  }
  if (args.hseq.size > 0 && !args.hseq.data) {
    LogError("input Error! input %s len = %d, %s = %p \r\n", text_name, args.hseq.size, text_name,
             args.hseq.data);
    return kErrInvalidArgument;
  }
  if (args.receiver_count > 0 && !args.receivers) {
    LogError("input receiver error ! num = %d, info = %p \r\n", args.receiver_count, args.receivers);
    return kErrInvalidArgument;
  }
  return RequireFitsMessage(other_size + sizeof(id_list_head) +
                            uint64_t{ReceiverCount(args)} * 2 * kUserIdSize +
                            RoundUp(uint64_t{args.hseq.size} + 4, 4));
}

/// Waits for the answer of a request that could be built.
int Sent(MessageType answer, const std::array<uint8_t, 4>& number, int code,
         std::vector<uint8_t> subject = {}) {
  if (code == kOk) Data().outstanding.Asked({answer, make32_big(number.data()), std::move(subject)});
  return code;
}

/// The HK index block of a stored ACL whose CRC has passed its check.
std::vector<uint8_t> HkIndexOf(Bytes acl) { return HkIndexBlockOf(acl.Slice(0, acl.size - kCrcSize)); }

/// The two callers have checked the size.
key_index MakeBlock(IndexKind kind, Bytes content) {
  key_index block;
  MakeKeyIndex(kind, content, {}, &block);
  return block;
}

/// The tag is 1 or 2.
void MakeIdList(uint32_t authorization_tag, uint32_t count, const acl_receiver* receivers,
                std::vector<uint8_t>* list) {
  id_list_head head = {2, static_cast<uint8_t>(authorization_tag), {}, {}, {}, {}};
  std::memcpy(head.creator_tid, Device()->tid, kUserIdSize);
  std::memcpy(head.creator_uid, Device()->uid, kUserIdSize);
  change32_big(count == 0 ? kEveryUser : count, head.count);

  // Assigned rather than cleared and appended, which GCC 12 takes for a write past the end.
  list->assign(BytesOf(head), BytesOf(head) + sizeof head);
  for (uint32_t i = 0; i < count; ++i) {
    base::AppendBigEndian(*list, receivers[i].TID);
    base::AppendBigEndian(*list, receivers[i].UID);
  }
}

void MakeIdList(const AclArguments& args, std::vector<uint8_t>* list) {
  MakeIdList(args.authorization_tag, ReceiverCount(args), args.receivers, list);
}

}  // namespace

int third_app_IDlist_malloc_and_set(uint32_t authorization_tag, int receiver_count,
                                    const acl_receiver* receivers, uint8_t** list, uint32_t* list_len) {
  const uint32_t count = static_cast<uint32_t>(std::max(receiver_count, 0));
  if ((authorization_tag != 1 && authorization_tag != 2) || (count > 0 && !receivers) || !list || !list_len) {
    return kErrInvalidArgument;
  }
  // A longer list could never be sent.
  if (sizeof(id_list_head) + uint64_t{count} * 2 * kUserIdSize > kMaxMessageSize) return kErrInvalidArgument;
  std::vector<uint8_t> bytes;
  MakeIdList(authorization_tag, count, receivers, &bytes);
  return HandOver(bytes, list, list_len);
}

int get_uplink_msg_third_app_create_key(const AclArguments& args) {
  const uint64_t app_id_size = RoundUp(uint64_t{args.subject.size} + 2, 4);
  if (const int code = CheckAclWishes(args, app_id_size, "authorization_tag", "info2")) return code;
  std::vector<uint8_t> list;
  MakeIdList(args, &list);
  const auto app_id = MakeBlock(kIndexAppId, args.subject);
  const auto hseq = MakeBlock(kIndexHSeq, args.hseq);
  const auto number = TakeRequestNumber();
  return Sent(kGenAclAnswer, number,
              LogFailure("CipProcV2_ASDK_AppGenACLReq",
                         CipProcV2_ASDK_AppGenACLReq(
                             Device(), number.data(), Channel().new_version, app_id.data(),
                             Bytes(app_id).size, list.data(), Bytes(list).size, hseq.data(), Bytes(hseq).size,
                             &Channel().EncAK_new, args.output.data, args.output.length)));
}

int get_uplink_msg_third_app_apply_key(const MessageArguments& args) {
  const Bytes acl = args.input;
  if (const int code = RequireFitsMessage(acl.size - std::min(acl.size, kCrcSize))) return code;
  if (const int code = RequireAclCrc(acl)) return code;
  if (const int code = CheckInIdList(acl)) return code;
  const auto number = TakeRequestNumber();
  return Sent(kGetHkAnswer, number,
              LogFailure("CipProcV2_ASDK_AppGetHKReq",
                         CipProcV2_ASDK_AppGetHKReq(Device(), number.data(), Channel().new_version, acl.data,
                                                    acl.size, &Channel().EncAK_new, args.output.data,
                                                    args.output.length)),
              HkIndexOf(acl));
}

int get_uplink_msg_third_app_update_ACL(const AclArguments& args) {
  const Bytes acl = args.subject;
  const uint64_t other_size = uint64_t{sizeof(AclChanges)} + acl.size - kCrcSize;
  if (const int code = CheckAclWishes(args, other_size, "new_authorization_tag", "info1")) {
    return code;
  }
  if (const int code = RequireAclCrc(acl)) return code;
  std::vector<uint8_t> list;
  MakeIdList(args, &list);
  const auto hseq = MakeBlock(kIndexHSeq, args.hseq);
  const auto number = TakeRequestNumber();
  return Sent(kUpdateAclAnswer, number,
              LogFailure("CipProcV2_ASDK_AppUpdateACLReq",
                         CipProcV2_ASDK_AppUpdateACLReq(Device(), number.data(), Channel().new_version,
                                                        acl.data, acl.size, list.data(), Bytes(list).size,
                                                        hseq.data(), Bytes(hseq).size, &Channel().EncAK_new,
                                                        args.output.data, args.output.length)),
              HkIndexOf(acl));
}

int get_uplink_msg_third_app_apply_cert(const MessageArguments& args) {
  const key_request_hint wanted = std::exchange(Data().cert_hint, {});
  const auto number = TakeRequestNumber();
  return Sent(
      kUserCertAnswer, number,
      LogFailure("CipProcV2_ASDK_UcertCallReq",
                 CipProcV2_ASDK_UcertCallReq(Device(), number.data(), wanted.version, Channel().new_version,
                                             &Channel().EncAK_new, args.output.data, args.output.length)),
      UserKeysSubject(Device()->tid, Device()->uid, wanted.version));
}

}  // namespace cipherkit
