// Reading ACLs and their pieces.
#pragma once

#include <optional>

#include "cipherkit/protocol/acl.h"
#include "protocol/wire.h"

namespace cipherkit {

constexpr uint32_t kDiversifierSize = 8;

/// Followed by the index, the diversifier and padding.
struct HkIndexHead {
  uint8_t rest_length[4];
  uint8_t index_length[2];
  uint8_t diversifier_length[2];
};

/// Follows the RequestStart of an update: which new pieces come behind the current ACL.
struct AclChanges {
  uint8_t new_id_list;
  uint8_t new_hseq;
  uint8_t zero[2];
};

/// An ACL in the caller's buffer, every piece of which lies within that buffer.
struct acl_block {
  Piece whole;
  Piece id_list;
  Piece hk_index_block;
  Piece hseq;

  bool Admits(const uint8_t* tid, const uint8_t* uid) const;
  bool MayBeUpdatedBy(const uint8_t* tid, const uint8_t* uid) const;
};

Piece ReadIdList(ByteReader& in);
inline Piece ReadAppId(ByteReader& in) { return in.PaddedBlock<uint16_t>(); }
inline Piece ReadHSeq(ByteReader& in) { return in.PaddedBlock<uint32_t>(); }

std::optional<acl_block> ReadAcl(ByteReader& in);
/// Also checks the CRC, and that nothing else follows the ACL.
std::optional<acl_block> ReadStoredAcl(const uint8_t* stored, uint32_t size);

}  // namespace cipherkit
