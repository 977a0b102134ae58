#include "keystore/key_chains.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "keystore/device_records.h"
#include "keystore/host_storage.h"
#include "keystore/identifiers.h"
#include "keystore/store_watch.h"
#include "log/log.h"

cipherkit::KeyChains g_key_queue;
pthread_mutex_t g_mutex_key[5] = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_MUTEX_INITIALIZER,
                                  PTHREAD_MUTEX_INITIALIZER, PTHREAD_MUTEX_INITIALIZER,
                                  PTHREAD_MUTEX_INITIALIZER};

namespace cipherkit {
namespace {

static_assert(std::tuple_size_v<decltype(KeyChains::chains)> == static_cast<size_t>(KeyType::kUser) + 1);

key_chain& ChainOf(KeyType type) { return g_key_queue.chains[static_cast<size_t>(type)]; }

std::string NameInChain(Bytes index) { return {index.data, index.data + index.size}; }

class ChainLock {
 public:
  explicit ChainLock(size_t type) : mutex_(g_mutex_key[type]) { pthread_mutex_lock(&mutex_); }
  ChainLock(const ChainLock&) = delete;
  ChainLock& operator=(const ChainLock&) = delete;
  ~ChainLock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t& mutex_;
};

level_3_key_record* AddToChain(KeyType type, Bytes index, level_3_key_record record) {
  const ChainLock lock(static_cast<size_t>(type));
  level_3_key_record& entry = ChainOf(type)[NameInChain(index)];
  // A record handed out by a query stays where it is, as long as its key stays in the chain.
  if (entry.size() == record.size()) {
    std::copy(record.begin(), record.end(), entry.begin());
  } else {
    entry = std::move(record);
  }
  return &entry;
}

StoragePlace KeyFile(KeyType type, Bytes index) {
  std::string name(2 * size_t{index.size} + 2, '\0');
  const int length = filename_encode(static_cast<uint32_t>(type), index.data, index.size, name.data());
  name.pop_back();
  return {StoragePlace::kFileSystem, std::move(name), length};
}

bool NamesAKey(KeyType type, Bytes index) {
  if (!index.data) {
    LogError("key_query, input p_query_index = null\r\n");
    return false;
  }
  if (type > KeyType::kUser) {
    LogError("key_query, key_type error! key_type = %d \r\n", static_cast<int>(type));
    return false;
  }
  return true;
}

level_3_key_record* Find(KeyType type, Bytes index) {
  level_3_key_record* const record = FindInChain(type, index);
  return record ? record : LoadKeyFile(type, index);
}

}  // namespace

const void* QueryKey(KeyType type, Bytes index) {
  const LogScope trace("key_level_3_query");
  LogInfo("query key type = %d  \r\n", static_cast<int>(type));
  if (!NamesAKey(type, index)) return nullptr;
  // An index may come from a ciphertext. No message of the centre can have carried a longer one.
  if (index.size <= kMaxMessageSize) {
    if (const level_3_key_record* record = Find(type, index)) return record->data();
  }
  LogError("can not find the require key\r\n");
  return nullptr;
}

const void* QueryStoredKey(KeyType type, Bytes index) {
  if (!NamesAKey(type, index) || index.size > kMaxMessageSize) return nullptr;
  level_3_key_record* const record = FindInStore(type, index);
  return record ? record->data() : nullptr;
}

int UpdateKey(KeyType type, Bytes index, const void* element) {
  const LogScope trace("key_level_3_update");
  LogInfo("key_type = %d \r\n", static_cast<int>(type));
  if (!NamesAKey(type, index)) return -1;
  if (level_3_key_record* record = FindInStore(type, index)) return MergeKey(type, index, record, element);
  LogInfo("can not find the require key\r\n");
  return AddKey(type, index, element);
}

level_3_key_record* FindInStore(KeyType type, Bytes index) {
  level_3_key_record* const held = FindInChain(type, index);
  // Another process over the same store may have filed versions since this one read the file: what it
  // holds now is the base, with whatever this process alone has.
  const level_3_key_record kept = held ? *held : level_3_key_record();
  level_3_key_record* const stored = LoadKeyFile(type, index);
  if (!stored) return held;
  if (held) RulesFor(type).absorb(stored->data(), kept.data());
  return stored;
}

level_3_key_record* FindInChain(KeyType type, Bytes index) {
  log_func_in_out("search_key_in_chain", 0);
  if (type > KeyType::kUser) {
    LogError("search key type error ! type = %d \r\n", static_cast<int>(type));
    return nullptr;
  }
  key_chain& chain = ChainOf(type);
  if (chain.empty()) LogError("there is no key in chain now ! type = %d \r\n", static_cast<int>(type));
  const auto found = chain.find(NameInChain(index));
  if (found == chain.end()) return nullptr;
  LogInfo("find the key in chain ! \r\n");
  return &found->second;
}

level_3_key_record* LoadKeyFile(KeyType type, Bytes index) {
  // These files would not open, yet they are good: they must not be cleared below.
  if (!CanCheckKeys() || (type == KeyType::kUser && index != CurrentUserIndex())) return nullptr;

  const KeyRecordRules& rules = RulesFor(type);
  const StoragePlace file = KeyFile(type, index);
  level_3_key_record record(rules.size);
  StorageOutcome outcome;
  const Loaded loaded = ReadRecord(file, record.data(), rules.size, &outcome);
  LogInfo("read info : read base64 len = %d, expect key len = %d / 3 * 4 \r\n", outcome.length, rules.size);
  if (loaded == Loaded::kUnreadable) {
    LogError("Can not read the file data ! ret = %d, err = %d\r\n", outcome.result, outcome.error);
    return nullptr;
  }
  if (loaded != Loaded::kOk) {
    LogError("check info crc Error ! \r\n");
    return nullptr;
  }
  if (VerifyKeys(type, record.data()) != 0) {
    // Another process may have given the device new keys, under which this file was filed.
    if (!StoredDeviceIsOurs()) {
      LogError(
          "The data read from file can not be decrypt under this device, which the storage no longer holds "
          "\r\n");
      KeyFiledUnderAnotherDevice();
      return nullptr;
    }
    LogError("The data read from file can not be decrypt. Clear it! \r\n");
    // The host has no callback that deletes; this is Base64 for zeros, which fail the CRC.
    WriteText(file, std::string(static_cast<size_t>(outcome.length), 'A').c_str(), outcome.length);
    return nullptr;
  }
  return AddToChain(type, index, std::move(record));
}

int VerifyKeys(KeyType type, const uint8_t* record) {
  return CanCheckKeys() && RulesFor(type).opens(type, record) ? kOk : -1;
}

int AddKey(KeyType type, Bytes index, const void* element) {
  log_trace("key_manage_level_3_add", __LINE__);
  level_3_key_record* const empty = AddToChain(type, index, level_3_key_record(RulesFor(type).size));
  return MergeKey(type, index, empty, element);
}

int MergeKey(KeyType type, Bytes index, level_3_key_record* record, const void* element) {
  log_trace("key_manage_level_3_update", __LINE__);
  RulesFor(type).merge(record->data(), element);
  return WriteKeyFile(type, index, record);
}

int WriteKeyFile(KeyType type, Bytes index, level_3_key_record* record) {
  log_func_in_out("write_key_to_file", 0);
  const StorageOutcome outcome = WriteRecord(KeyFile(type, index), record->data(), Bytes(*record).size);
  LogInfo("write_info_to_file_system result = %d \r\n", outcome.result);
  if (outcome.ok()) return kOk;
  LogError("callback_write_info_to_file_system Fail ! ret = %d, err = %d\r\n", outcome.result, outcome.error);
  return kErrStorageWrite;
}

void clear_level_3_key() {
  for (size_t type = 0; type < g_key_queue.chains.size(); ++type) {
    key_chain emptied;
    {
      const ChainLock lock(type);
      emptied.swap(g_key_queue.chains[type]);
    }
  }
}

void key_manage_queue_init() {
  const LogScope trace(__func__);
  clear_level_3_key();
}

int RequireEnabled(uint8_t status, const char* what) {
  if (status == kStatusAvailable) return kOk;
  LogError("This %s is disabled ! \r\n", what);
  return kErrKeyDisabled;
}

namespace {

Bytes IndexBytes(const key_index_record* key_index) {
  return key_index ? Bytes(key_index->p_index, key_index->len) : Bytes();
}

bool Given(const key_index_record* key_index) { return key_index && key_index->p_index; }

bool IsKeyType(uint32_t key_type) { return key_type <= static_cast<uint32_t>(KeyType::kUser); }

/// The steps below trust the type and the record's size, which C callers pass beside it.
bool Fits(uint32_t key_type, uint32_t record_size) {
  return IsKeyType(key_type) && RulesFor(KeyType{key_type}).size == record_size;
}

}  // namespace

int key_level_3_query(uint32_t key_type, const key_index_record* key_index, const void** record) {
  const void* const found = QueryKey(KeyType{key_type}, IndexBytes(key_index));
  if (record) *record = found;
  return found ? kOk : -1;
}

int key_level_3_update(uint32_t key_type, const key_index_record* key_index, const void* element) {
  return UpdateKey(KeyType{key_type}, IndexBytes(key_index), element);
}

int search_key_in_chain(uint32_t key_type, const key_index_record* key_index, level_3_key_record** entry) {
  level_3_key_record* const found =
      Given(key_index) ? FindInChain(KeyType{key_type}, IndexBytes(key_index)) : nullptr;
  if (entry) *entry = found;
  return found ? kOk : -1;
}

int search_key_in_file(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                       level_3_key_record** entry) {
  level_3_key_record* const found = Given(key_index) && Fits(key_type, record_size)
                                        ? LoadKeyFile(KeyType{key_type}, IndexBytes(key_index))
                                        : nullptr;
  if (entry) *entry = found;
  return found ? kOk : -1;
}

int verify_level_3_enckey(uint32_t key_type, const void* record) {
  if (!IsKeyType(key_type) || !record) return -1;
  return VerifyKeys(KeyType{key_type}, static_cast<const uint8_t*>(record));
}

int key_manage_level_3_add(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                           const void* element) {
  if (!Given(key_index) || !element || !Fits(key_type, record_size)) return -1;
  return AddKey(KeyType{key_type}, IndexBytes(key_index), element);
}

int key_manage_level_3_update(uint32_t key_type, const key_index_record* key_index, level_3_key_record* entry,
                              uint32_t record_size, const void* element) {
  if (!Given(key_index) || !entry || !element || !Fits(key_type, record_size) || entry->size() != record_size)
    return -1;
  return MergeKey(KeyType{key_type}, IndexBytes(key_index), entry, element);
}

int write_key_to_file(uint32_t key_type, const key_index_record* key_index, uint32_t record_size,
                      const void* record) {
  if (!Given(key_index) || !record || !Fits(key_type, record_size)) return -1;
  const auto* const bytes = static_cast<const uint8_t*>(record);
  level_3_key_record copy(bytes, bytes + record_size);
  return WriteKeyFile(KeyType{key_type}, IndexBytes(key_index), &copy);
}

}  // namespace cipherkit
