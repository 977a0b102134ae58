#include "keystore/key_chains.h"

#include <string>
#include <unordered_map>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "keystore/device_records.h"
#include "keystore/host_storage.h"
#include "keystore/identifiers.h"
#include "log/log.h"

namespace cipherkit {
namespace {

using Record = std::vector<uint8_t>;

/// By file name, which holds both type and index. Never destroyed, like the thread that uses it.
std::unordered_map<std::string, Record>& KeysInMemory() {
  static auto* const keys = new std::unordered_map<std::string, Record>;
  return *keys;
}

StoragePlace KeyFile(KeyType type, Bytes index) {
  std::string name(2 * size_t{index.size} + 2, '\0');
  const int length = filename_encode(static_cast<uint32_t>(type), index.data, index.size, name.data());
  name.pop_back();
  return {StoragePlace::kFileSystem, std::move(name), length};
}

Record* search_key_in_file(KeyType type, Bytes index, const StoragePlace& file) {
  // These files would not open, yet they are good: they must not be cleared below.
  if (!CanCheckKeys() || (type == KeyType::kUser && index != CurrentUserIndex())) return nullptr;

  const KeyRecordRules& rules = RulesFor(type);
  Record record(rules.size);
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
  if (!rules.opens(type, record.data())) {
    LogError("The data read from file can not be decrypt. Clear it! \r\n");
    // The host has no callback that deletes; this is Base64 for zeros, which fail the CRC.
    WriteText(file, std::string(static_cast<size_t>(outcome.length), 'A').c_str(), outcome.length);
    return nullptr;
  }
  return &(KeysInMemory()[file.name] = std::move(record));
}

Record* Find(KeyType type, Bytes index, const StoragePlace& file) {
  const auto found = KeysInMemory().find(file.name);
  if (found == KeysInMemory().end()) return search_key_in_file(type, index, file);
  LogInfo("find the key in chain ! \r\n");
  return &found->second;
}

void write_key_to_file(const StoragePlace& file, Record& record) {
  const StorageOutcome outcome = WriteRecord(file, record.data(), Bytes(record).size);
  LogInfo("write_info_to_file_system result = %d \r\n", outcome.result);
  if (!outcome.ok()) {
    LogError("callback_write_info_to_file_system Fail ! ret = %d, err = %d\r\n", outcome.result,
             outcome.error);
  }
}

}  // namespace

const void* key_level_3_query(KeyType type, Bytes index) {
  const LogScope trace(__func__);
  LogInfo("query key type = %d  \r\n", static_cast<int>(type));
  // An index may come from a ciphertext. No message of the centre can have carried a longer one.
  if (index.size <= kMaxMessageSize) {
    if (const Record* record = Find(type, index, KeyFile(type, index))) return record->data();
  }
  LogError("can not find the require key\r\n");
  return nullptr;
}

void key_level_3_update(KeyType type, Bytes index, const void* element) {
  const LogScope trace(__func__);
  LogInfo("key_type = %d \r\n", static_cast<int>(type));
  const KeyRecordRules& rules = RulesFor(type);
  const StoragePlace file = KeyFile(type, index);
  Record* record = Find(type, index, file);
  if (!record) {
    LogInfo("can not find the require key\r\n");
    record = &(KeysInMemory()[file.name] = Record(rules.size));
  }
  rules.merge(record->data(), element);
  write_key_to_file(file, *record);
}

void clear_level_3_key() { KeysInMemory().clear(); }

int RequireEnabled(uint8_t status, const char* what) {
  if (status == kStatusAvailable) return kOk;
  LogError("This %s is disabled ! \r\n", what);
  return kErrKeyDisabled;
}

}  // namespace cipherkit
