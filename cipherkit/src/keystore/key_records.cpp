#include "keystore/key_records.h"

#include <initializer_list>

#include "keystore/device_records.h"
#include "log/log.h"
#include "protocol/byte_span.h"

namespace cipherkit {
namespace {

constexpr uint32_t kStateStored = 1;
constexpr uint32_t kStateAwaitingKey = 2;

// Versions compare as plain numbers here; only channel keys wrap around.
template <typename Element>
void MergeIntoPair(Element& newer, Element& older, const Element& element) {
  if (VersionOf(element) > VersionOf(newer)) older = newer;
  (VersionOf(element) >= VersionOf(newer) ? newer : older) = element;
}

void Merge(session_key_record& record, const key_element& element) {
  const uint16_t version = VersionOf(element);
  if (version >= VersionOf(record.enc_key)) record.enc_key = element;
  if (version < VersionOf(record.dec_key_new)) {
    MergeIntoPair(record.dec_key_old, record.dec_key_temp, element);
  } else {
    if (version > VersionOf(record.dec_key_new)) record.dec_key_temp = record.dec_key_old;
    MergeIntoPair(record.dec_key_new, record.dec_key_old, element);
  }
  if (record.state == kStateAwaitingKey) record.count = record.count + 1;
  record.state = kStateStored;
}

void Merge(single_key_record& record, const key_element& element) { record.enc_key = element; }

void Merge(org_key_record& record, const key_element& element) {
  if (VersionOf(element) >= VersionOf(record.enc_key)) record.enc_key = element;
  MergeIntoPair(record.dec_key_new, record.dec_key_old, element);
}

void Merge(user_key_record& record, const user_element& element) {
  MergeIntoPair(record.cert_new, record.cert_old, element);
}

// A version older than all that the record keeps would push out one of them.
template <typename Record, typename Element>
void MergeMissing(Record& record, std::initializer_list<const Element*> own, const Element& element) {
  const uint16_t version = VersionOf(element);
  if (version == 0) return;
  bool has_room_or_older = false;
  for (const Element* held : own) {
    if (VersionOf(*held) == version) return;
    if (VersionOf(*held) < version) has_room_or_older = true;
  }
  if (has_room_or_older) Merge(record, element);
}

void Absorb(session_key_record& record, const session_key_record& other) {
  const le_word state = record.state;
  const le_word count = record.count;
  for (const key_element* element : {&other.dec_key_new, &other.dec_key_old, &other.dec_key_temp}) {
    MergeMissing(record, {&record.dec_key_new, &record.dec_key_old, &record.dec_key_temp}, *element);
  }
  record.state = state;
  record.count = count;
}

// The one key of the record is replaced by the next anyway.
void Absorb(single_key_record&, const single_key_record&) {}

void Absorb(org_key_record& record, const org_key_record& other) {
  for (const key_element* element : {&other.dec_key_new, &other.dec_key_old}) {
    MergeMissing(record, {&record.dec_key_new, &record.dec_key_old}, *element);
  }
}

void Absorb(user_key_record& record, const user_key_record& other) {
  for (const user_element* element : {&other.cert_new, &other.cert_old}) {
    MergeMissing(record, {&record.cert_new, &record.cert_old}, *element);
  }
}

bool SlotOpens(KeyType type, const char* slot, const key_element& element) {
  const int code = TryToOpen(element.key);
  if (code != 0) {
    LogError("key type = %d, %s, version = %d, CipProc_ASDK_PreDecPK fail ! ret = %d \r\n",
             static_cast<int>(type), slot, VersionOf(element), code);
  }
  return code == 0;
}

bool SlotIsEmptyOrOpens(KeyType type, const char* slot, const key_element& element) {
  if (VersionOf(element) != 0) return SlotOpens(type, slot, element);
  LogInfo("There is no %s key. \r\n", slot);
  return true;
}

bool Opens(KeyType type, const single_key_record& record) {
  return SlotOpens(type, "enc_key", record.enc_key);
}

template <typename Record>
bool TwoVersionsOpen(KeyType type, const Record& record) {
  return SlotOpens(type, "enc_key", record.enc_key) && SlotOpens(type, "dec_key_new", record.dec_key_new) &&
         SlotIsEmptyOrOpens(type, "dec_key_old", record.dec_key_old);
}

bool Opens(KeyType type, const org_key_record& record) { return TwoVersionsOpen(type, record); }

bool Opens(KeyType type, const session_key_record& record) {
  return TwoVersionsOpen(type, record) && SlotIsEmptyOrOpens(type, "dec_key_temp", record.dec_key_temp);
}

bool Opens(KeyType type, const user_key_record& record) {
  const auto store_opens = [&](const char* name, const uint8_t* store, uint8_t key_use) {
    Wiped<ecc_private_key> opened;
    const int code = AnalysisUserSKASDKLocalStore(Device(), store, kUserSkStoreSize, Device()->tid,
                                                  Device()->uid, nullptr, key_use, opened.key);
    if (code != 0) {
      LogError(
          "key type = %d, cert_new, %s, version = %d, AnalysisUserSKASDKLocalStore fail ! "
          "ret = %d \r\n",
          static_cast<int>(type), name, VersionOf(record.cert_new), code);
    }
    return code == 0;
  };
  return store_opens("UUDSK", record.cert_new.UUDSK, kCertUserEncrypt) &&
         store_opens("UUSSK", record.cert_new.UUSSK, kCertUserSign);
}

template <typename Record, typename Element>
constexpr KeyRecordRules kRules = {
    sizeof(Record),
    [](void* record, const void* element) {
      Merge(*static_cast<Record*>(record), *static_cast<const Element*>(element));
    },
    [](KeyType type, const void* record) { return Opens(type, *static_cast<const Record*>(record)); },
    [](void* record, const void* other) {
      Absorb(*static_cast<Record*>(record), *static_cast<const Record*>(other));
    },
};

}  // namespace

const KeyRecordRules& RulesFor(KeyType type) {
  static constexpr KeyRecordRules kByType[] = {
      kRules<session_key_record, key_element>, kRules<single_key_record, key_element>,
      kRules<org_key_record, key_element>,     kRules<single_key_record, key_element>,
      kRules<user_key_record, user_element>,
  };
  return kByType[static_cast<uint32_t>(type)];
}

}  // namespace cipherkit
