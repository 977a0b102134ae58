#pragma once

// Level 3 of the key table: the keys that the centre hands out, each in a file of its own and, once
// used, in memory. Control thread only.

#include "cipherkit/linkage.h"
#include "keystore/byte_span.h"
#include "keystore/key_records.h"

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS

/// The record of that type, valid until clear_level_3_key; null when there is none.
const void* key_level_3_query(KeyType type, Bytes index);

/// Files a new key_element (kUser: user_element). A failing write is only logged, since the centre
/// can send the key again.
void key_level_3_update(KeyType type, Bytes index, const void* element);

/// Forgets the keys in memory; their files stay.
void clear_level_3_key();

CIPHERKIT_END_EXPORTS

inline const session_key_record* FindSessionKey(Bytes index) {
  return static_cast<const session_key_record*>(key_level_3_query(KeyType::kSession, index));
}
inline const single_key_record* FindLocalKey(Bytes index) {
  return static_cast<const single_key_record*>(key_level_3_query(KeyType::kLocal, index));
}
inline const org_key_record* FindOrgKey(Bytes index) {
  return static_cast<const org_key_record*>(key_level_3_query(KeyType::kOrganisation, index));
}
inline const single_key_record* FindApplicationKey(Bytes index) {
  return static_cast<const single_key_record*>(key_level_3_query(KeyType::kApplication, index));
}
inline const user_key_record* FindUserKeys(Bytes index) {
  return static_cast<const user_key_record*>(key_level_3_query(KeyType::kUser, index));
}

/// 0 for the status of a usable key, else -562.
int RequireEnabled(uint8_t status, const char* what = "key");

}  // namespace cipherkit
