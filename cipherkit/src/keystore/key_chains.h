#pragma once

// Level 3 of the key table: the keys that the centre hands out, each in a file of its own and, once
// used, in memory. Control thread only.

#include <pthread.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "cipherkit/linkage.h"
#include "keystore/key_records.h"
#include "protocol/byte_span.h"

namespace cipherkit {

/// The bytes of the record of one KeyType.
using level_3_key_record = std::vector<uint8_t>;

/// The keys of one type in memory, by their index.
using key_chain = std::unordered_map<std::string, level_3_key_record>;

/// One chain for each KeyType. Never destroyed, like the thread that uses them.
struct KeyChains {
  KeyChains() : chains() {}
  ~KeyChains() {}
  union {
    std::array<key_chain, 5> chains;
  };
};

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// The chains, and the mutexes that guard their adding and removing, by KeyType. Searches take no lock,
/// since only the control thread changes a chain.
extern cipherkit::KeyChains g_key_queue;
extern pthread_mutex_t g_mutex_key[5];

CIPHERKIT_END_EXPORTS

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS

/// A key's index as the host's C code holds it: the bytes stay the caller's.
struct key_index_record {
  uint32_t len;
  const uint8_t* p_index;
};

/// Empties the chains. Key files stay.
void key_manage_queue_init();

/// Forgets the keys in memory; their files stay.
void clear_level_3_key();

// The table's routines for C callers, over the ones below. Types are KeyType values; an element is a
// key_element (kUser: user_element); a record is the bytes of a level_3_key_record of `record_size`.

/// 0 with the record, valid until clear_level_3_key; else -1 with null.
int key_level_3_query(uint32_t key_type, const key_index_record* key_index, const void** record);

/// 0, or -1 for an unknown type or a null index, or when its file could not be written, though the
/// key is kept in memory.
int key_level_3_update(uint32_t key_type, const key_index_record* key_index, const void* element);

/// 0 with the key's entry in memory, else -1 with null.
int search_key_in_chain(uint32_t key_type, const key_index_record* key_index, level_3_key_record** entry);
int search_key_in_file(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                       level_3_key_record** entry);

int verify_level_3_enckey(uint32_t key_type, const void* record);

/// These give the result of writing the file, or -1 for an unknown type or a size not of the type.
int key_manage_level_3_add(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                           const void* element);
int key_manage_level_3_update(uint32_t key_type, const key_index_record* key_index, level_3_key_record* entry,
                              uint32_t record_size, const void* element);
int write_key_to_file(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                      const void* record);

CIPHERKIT_END_EXPORTS

/// The record of that type, valid until clear_level_3_key; null when there is none.
const void* QueryKey(KeyType type, Bytes index);

/// Files a new key_element (kUser: user_element); -1 for an unknown type or a null index, or when its
/// file could not be written, though the key is kept in memory.
int UpdateKey(KeyType type, Bytes index, const void* element);

/// Null when the key is not in memory.
level_3_key_record* FindInChain(KeyType type, Bytes index);

/// The key as its file holds it now, with the versions that only memory has; else as memory has it, or
/// null.
level_3_key_record* FindInStore(KeyType type, Bytes index);

// The steps of a query and an update, which have checked the type.

/// Loads the key into memory; null without a good file. Clears a file whose keys do not open.
level_3_key_record* LoadKeyFile(KeyType type, Bytes index);

/// 0 when every key of the record was protected on this device, else -1.
int VerifyKeys(KeyType type, const uint8_t* record);

/// These give the result of writing the file.
int AddKey(KeyType type, Bytes index, const void* element);
int MergeKey(KeyType type, Bytes index, level_3_key_record* record, const void* element);

/// Renews the record's CRC and writes it; 0 or -1.
int WriteKeyFile(KeyType type, Bytes index, level_3_key_record* record);

/// As QueryKey, but as the key's file holds it now: for a version that another process over the same store
/// may have filed.
const void* QueryStoredKey(KeyType type, Bytes index);

inline const session_key_record* FindSessionKey(Bytes index) {
  return static_cast<const session_key_record*>(QueryKey(KeyType::kSession, index));
}
inline const single_key_record* FindLocalKey(Bytes index) {
  return static_cast<const single_key_record*>(QueryKey(KeyType::kLocal, index));
}
inline const org_key_record* FindOrgKey(Bytes index) {
  return static_cast<const org_key_record*>(QueryKey(KeyType::kOrganisation, index));
}
inline const single_key_record* FindApplicationKey(Bytes index) {
  return static_cast<const single_key_record*>(QueryKey(KeyType::kApplication, index));
}
inline const user_key_record* FindUserKeys(Bytes index) {
  return static_cast<const user_key_record*>(QueryKey(KeyType::kUser, index));
}

/// 0 for the status of a usable key, else -562.
int RequireEnabled(uint8_t status, const char* what = "key");

}  // namespace cipherkit
