#pragma once

// The host's identifiers in the fixed binary forms of the key table.

#include <vector>

#include "cipherkit/linkage.h"
#include "keystore/device_records.h"
#include "protocol/byte_span.h"

namespace cipherkit {

/// Names a level-3 key; padded with zeros to a multiple of 4 bytes.
using key_index = std::vector<uint8_t>;

/// Besides these, every KeyKind is a kind of index.
enum IndexKind : uint8_t { kIndexAppId = 0xF1, kIndexHSeq = 0xF2, kIndexUserKeys = 0xF3 };

inline constexpr uint32_t kUserIdSize = 8;

CIPHERKIT_BEGIN_EXPORTS

extern const char max_uid_string_number[];

/// Reads a UID or TID into 8 big-endian bytes; else -530, -531 or -532.
int change_uid_string_into_UIDLEN(Bytes text, uint8_t* out);

/// Right-aligns the ID in `width` bytes; a longer one keeps its first `width` bytes.
void change_id_into_IDLEN(Bytes id, uint32_t width, uint8_t* out);

/// -1 for an unknown kind, -521 for an ID too long for a 16-bit length field.
int key_index_malloc_and_set(uint8_t kind, Bytes id_1, Bytes id_2, key_index* index);

CIPHERKIT_END_EXPORTS

int ReadIdentity(Bytes uid_text, Bytes quvid, Bytes tid_text, DeviceIdentity* identity);

key_index SessionIndex(Bytes session_id);

/// Names a user's local protection key and, in the same bytes, the user's certificates.
key_index UserIndex(const uint8_t* uid, const uint8_t* tid);
key_index CurrentUserIndex();

/// Fails as the TID's conversion does, or with -521 for too long a tag.
int OrganisationIndex(Bytes tid_text, Bytes tag, key_index* index);

}  // namespace cipherkit
