#include "commands/acl_checks.h"

#include "cipherkit/result_codes.h"
#include "keystore/device_records.h"
#include "log/log.h"
#include "protocol/acl_format.h"

namespace cipherkit {

int CheckInIdList(Bytes acl) {
  if (acl.size < sizeof(id_list_head)) {
    LogError("ACL is too short ! \r\n");
    return kErrAclTooShort;
  }
  const auto admits_within = [&](uint32_t size) {
    acl_block block = {};
    block.id_list = acl.Slice(0, size);
    return block.Admits(Device()->tid, Device()->uid);
  };
  // The creator passes, and so does anyone without a list, whatever follows the head.
  if (admits_within(sizeof(id_list_head))) return kOk;
  const uint32_t list_size = GetIDListLen(acl.data);
  if (acl.size < list_size) {
    LogError("ACL is too short ! ACL_len = %d, need len = %d\r\n", acl.size, list_size);
    return kErrAclTooShort;
  }
  if (admits_within(list_size)) return kOk;
  LogError("current user is not in the IDlist! \r\n");
  return kErrNotInIdList;
}

int ckeck_in_idlist(const uint8_t* acl, uint32_t acl_len) {
  return CheckInIdList(acl ? Bytes(acl, acl_len) : Bytes());
}

int RequireAclCrc(Bytes acl, const char* age) {
  if (acl.EndsInCrc()) return kOk;
  LogError("input %sACL crc check Fail !\r\n", age);
  return kErrAclCrc;
}

int FindAclKeyIndex(Bytes acl, Bytes* index, const char* age) {
  uint32_t offset = 0;
  uint32_t size = 0;
  if (const int code = GetACLLenAndGetHKIndexHSeq(acl.data, acl.size - kCrcSize, nullptr, &offset, &size,
                                                  nullptr, nullptr)) {
    LogError("Cannot find the %sHKindex ! GetACLLenAndGetHKIndexHSeq Fail ! ret = %d\r\n", age, code);
    return kErrAclTooShort;
  }
  *index = acl.Slice(offset, size);
  return kOk;
}

std::vector<uint8_t> HkIndexBlockOf(Bytes acl_block) {
  uint32_t offset = 0;
  uint32_t size = 0;
  if (GetACLLenAndGetHKIndexHSeq(acl_block.data, acl_block.size, nullptr, &offset, &size, nullptr, nullptr)) {
    return {};
  }
  return {acl_block.data + offset, acl_block.data + offset + size};
}

int FindOwnAclKeyIndex(Bytes acl, Bytes* index, const char* age) {
  if (const int code = RequireAclCrc(acl, age)) return code;
  if (const int code = CheckInIdList(acl)) return code;
  return FindAclKeyIndex(acl, index, age);
}

}  // namespace cipherkit
