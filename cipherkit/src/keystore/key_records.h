#pragma once

// The byte images of the level-3 key files.

#include "cipherkit/protocol/key_heads.h"
#include "cipherkit/protocol/message.h"
#include "cipherkit/records.h"

namespace cipherkit {

/// The first character of a key file's name.
enum class KeyType : uint32_t { kSession, kLocal, kOrganisation, kApplication, kUser };

/// One version of a key. Version 0 marks an empty `dec_key_old` or `dec_key_temp`.
struct key_element {
  uint8_t version[2];
  uint8_t status;  // An AnswerStatus.
  uint8_t reserved;
  protected_key key;
};

struct session_key_record {
  key_element enc_key;  // The highest version ever stored.
  key_element dec_key_new;
  key_element dec_key_old;
  key_element dec_key_temp;
  le_word state;
  le_word count;
  uint8_t crc[4];
};

/// A local protection key or an application key.
struct single_key_record {
  key_element enc_key;
  uint8_t crc[4];
};

struct org_key_record {
  key_element enc_key;
  key_element dec_key_new;
  key_element dec_key_old;
  uint8_t crc[4];
};

/// One version of a user's key pairs. The four lengths are always those of their fields; nothing
/// reads them, since anyone who can write the file can change them.
struct user_element {
  uint8_t version[2];
  uint8_t status;
  uint8_t reserved;
  le_word encrypt_store_len;
  le_word sign_store_len;
  le_word encrypt_cert_len;
  le_word sign_cert_len;
  uint8_t UUDSK[kUserSkStoreSize];
  uint8_t UUSSK[kUserSkStoreSize];
  uint8_t encrypt_cert[sizeof(user_cert_pair)];
  uint8_t sign_cert[sizeof(user_cert_pair)];
};

struct user_key_record {
  user_element cert_old;
  user_element cert_new;
  uint8_t crc[4];
};

static_assert(sizeof(session_key_record) == 156 && sizeof(single_key_record) == 40);
static_assert(sizeof(org_key_record) == 112 && sizeof(user_key_record) == 1564);

template <typename Element>
uint16_t VersionOf(const Element& element) {
  return make16_big(element.version);
}

/// How the key table treats the records of one type.
struct KeyRecordRules {
  uint32_t size;
  /// Files a key_element (kUser: a user_element) in the record, which may be all zero.
  void (*merge)(void* record, const void* element);
  /// Whether every key of the record was protected on this device.
  bool (*opens)(KeyType type, const void* record);
  /// Merges each version that `other`, a record of the same type, has and `record` lacks.
  void (*absorb)(void* record, const void* other);
};

const KeyRecordRules& RulesFor(KeyType type);

}  // namespace cipherkit
