#include "keystore/key_chains.h"

#include <array>
#include <string>
#include <unordered_map>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "keystore/device_records.h"
#include "keystore/host_storage.h"
#include "keystore/identifiers.h"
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
  return &(ChainOf(type)[NameInChain(index)] = std::move(record));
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
  level_3_key_record* const record = search_key_in_chain(type, index);
  return record ? record : search_key_in_file(type, index);
}

}  // namespace

const void* key_level_3_query(KeyType type, Bytes index) {
  const LogScope trace(__func__);
  LogInfo("query key type = %d  \r\n", static_cast<int>(type));
  if (!NamesAKey(type, index)) return nullptr;
  // An index may come from a ciphertext. No message of the centre can have carried a longer one.
  if (index.size <= kMaxMessageSize) {
    if (const level_3_key_record* record = Find(type, index)) return record->data();
  }
  LogError("can not find the require key\r\n");
  return nullptr;
}

int key_level_3_update(KeyType type, Bytes index, const void* element) {
  const LogScope trace(__func__);
  LogInfo("key_type = %d \r\n", static_cast<int>(type));
  if (!NamesAKey(type, index)) return -1;
  if (level_3_key_record* record = Find(type, index)) {
    return key_manage_level_3_update(type, index, record, element);
  }
  LogInfo("can not find the require key\r\n");
  return key_manage_level_3_add(type, index, element);
}

level_3_key_record* search_key_in_chain(KeyType type, Bytes index) {
  log_func_in_out(__func__, 0);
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

level_3_key_record* search_key_in_file(KeyType type, Bytes index) {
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
  if (verify_level_3_enckey(type, record) != 0) {
    LogError("The data read from file can not be decrypt. Clear it! \r\n");
    // The host has no callback that deletes; this is Base64 for zeros, which fail the CRC.
    WriteText(file, std::string(static_cast<size_t>(outcome.length), 'A').c_str(), outcome.length);
    return nullptr;
  }
  return AddToChain(type, index, std::move(record));
}

int verify_level_3_enckey(KeyType type, const level_3_key_record& record) {
  return CanCheckKeys() && RulesFor(type).opens(type, record.data()) ? kOk : -1;
}

int key_manage_level_3_add(KeyType type, Bytes index, const void* element) {
  log_trace(__func__, __LINE__);
  level_3_key_record* const empty = AddToChain(type, index, level_3_key_record(RulesFor(type).size));
  return key_manage_level_3_update(type, index, empty, element);
}

int key_manage_level_3_update(KeyType type, Bytes index, level_3_key_record* record, const void* element) {
  log_trace(__func__, __LINE__);
  RulesFor(type).merge(record->data(), element);
  return write_key_to_file(type, index, record);
}

int write_key_to_file(KeyType type, Bytes index, level_3_key_record* record) {
  log_func_in_out(__func__, 0);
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

}  // namespace cipherkit
