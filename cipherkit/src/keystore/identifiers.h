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

// For C callers, over the functions below; -521 for a missing pointer.

/// The text is not zero-terminated. Nothing is written on failure.
int change_uid_string_into_UIDLEN(uint32_t text_len, const char* text, uint8_t* out);
/// 0.
int change_id_into_IDLEN(uint32_t id_len, const uint8_t* id, uint32_t width, uint8_t* out);
/// The index is allocated with malloc, for the caller to free; nothing is allocated on failure.
int key_index_malloc_and_set(uint32_t kind, uint32_t id_1_len, const uint8_t* id_1, uint32_t id_2_len,
                             const uint8_t* id_2, uint8_t** index, uint32_t* index_len);

CIPHERKIT_END_EXPORTS

/// Reads a UID or TID into 8 big-endian bytes; else -530, -531 or -532.
int ReadUserId(Bytes text, uint8_t* out);

/// Right-aligns the ID in `width` bytes; a longer one keeps its first `width` bytes.
void AlignId(Bytes id, uint32_t width, uint8_t* out);

/// -1 for an unknown kind, -521 for an ID too long for a 16-bit length field.
int MakeKeyIndex(uint8_t kind, Bytes id_1, Bytes id_2, key_index* index);

int ReadIdentity(Bytes uid_text, Bytes quvid, Bytes tid_text, DeviceIdentity* identity);

key_index SessionIndex(Bytes session_id);

/// Names a user's local protection key and, in the same bytes, the user's certificates.
key_index UserIndex(const uint8_t* uid, const uint8_t* tid);
key_index CurrentUserIndex();

/// Fails as the TID's conversion does, or with -521 for too long a tag.
int OrganisationIndex(Bytes tid_text, Bytes tag, key_index* index);

}  // namespace cipherkit
