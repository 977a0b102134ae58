#pragma once

// Checks of an ACL as the host keeps it, with its CRC. `age` is "" or "new ", for the log.

#include <cstdint>
#include <vector>

#include "cipherkit/linkage.h"
#include "protocol/byte_span.h"

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS
/// CheckInIdList for C callers; no ACL is too short.
int ckeck_in_idlist(const uint8_t* acl, uint32_t acl_len);
CIPHERKIT_END_EXPORTS

/// 0 when the current user is the creator, is listed, or the list admits everyone; else -535, or
/// -534 when the ACL is too short for its list.
int CheckInIdList(Bytes acl);

/// -533 for a damaged ACL.
int RequireAclCrc(Bytes acl, const char* age = "");

/// Finds the index of the key in an ACL whose CRC holds; else -534.
int FindAclKeyIndex(Bytes acl, Bytes* index, const char* age = "");

/// The HK index block of an ACL without its CRC, which every update of the ACL keeps, so that it
/// names the ACL; empty when the ACL is too short for it.
std::vector<uint8_t> HkIndexBlockOf(Bytes acl_block);

/// All three: the index of the key of an intact ACL that admits the current user.
int FindOwnAclKeyIndex(Bytes acl, Bytes* index, const char* age = "");

}  // namespace cipherkit
