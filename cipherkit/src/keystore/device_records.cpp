#include "keystore/device_records.h"

#include <cstring>

#include "cipherkit/protocol/key_heads.h"
#include "cipherkit/protocol/message.h"
#include "cipherkit/result_codes.h"
#include "keystore/device_state.h"
#include "keystore/host_storage.h"
#include "keystore/key_chains.h"
#include "keystore/store_watch.h"
#include "log/log.h"

namespace cipherkit {
namespace {

level_1_record g_level_1;
level_2_record g_level_2;
bool g_level_1_unsaved = false;

/// Each record as storage held it when this process last read or wrote it, so that what another process
/// wrote since shows as a difference, and what this one holds but could not write does not.
template <typename Record>
struct LastStored {
  bool known = false;
  Record record;

  void Saw(const Record& stored) {
    known = true;
    record = stored;
  }
  void Forget() {
    known = false;
    Wipe(record);
  }
  bool Shows(const Record& stored) const {
    return known && std::memcmp(&record, &stored, sizeof stored) == 0;
  }
};
LastStored<level_1_record> g_level_1_stored;
LastStored<level_2_record> g_level_2_stored;

StoragePlace DevicePlace() { return {StoragePlace::kSecureStorage, "KVR_key_info", 12}; }
StoragePlace ChannelPlace() { return {StoragePlace::kFileSystem, "KVR_channel_info", 16}; }

void LogTooLong(const StorageOutcome& outcome) {
  LogError("read Fail! read len too long ! read len = %d \r\n", outcome.length);
}

void WarnAndDump(const char* label, Bytes bytes) {
  LogWarning("%s", label);
  printdataBuf(bytes.data, bytes.size);
}

}  // namespace

int key_init(storage_callbacks callbacks) {
  const LogScope trace(__func__);
  callback_func_regist(callbacks);
  key_manage_info_init();
  return kOk;
}

void key_manage_info_init() {
  clear_level_1_key();
  clear_level_2_key();
  key_manage_queue_init();
}

level_1_record* get_level_1_Addr() { return &g_level_1; }

level_2_record* get_level_2_Addr() { return &g_level_2; }

void clear_level_1_key() {
  const le_word destroyed = g_level_1.destroyed;
  Wipe(g_level_1);
  g_level_1.destroyed = destroyed;
  g_level_1_stored.Forget();
}

void clear_level_2_key() {
  Wipe(g_level_2);
  g_level_2_stored.Forget();
}

void LoadDeviceRecord() {
  LogInfo("callback_read_info_from_storage , start : \r\n");
  StorageOutcome outcome;
  const Loaded loaded = ReadRecord(DevicePlace(), &g_level_1, sizeof g_level_1, &outcome);
  LogInfo("callback_read_info_from_storage , finish, ret = %d, err = %d, read len = %d \r\n", outcome.result,
          outcome.error, outcome.length);
  LookedAtTheStore();
  switch (loaded) {
    case Loaded::kUnreadable:
      return LogError("read Fail! set exist = FALSE \r\n");
    case Loaded::kTooLong:
      return LogTooLong(outcome);
    case Loaded::kDamaged:
      return LogError("level 1 key info check Fail! set exist = FALSE: \r\n");
    case Loaded::kOk:
      break;
  }
  g_level_1_stored.Saw(g_level_1);
  LogInfo("level 1 key info check Success! key exist = %d \r\n", uint32_t{g_level_1.exist});
  if (g_level_1.destroyed == 1) send_inner_frame(InnerEvent::kDestroyed);
  if (g_level_1.exist == 1) send_inner_frame(InnerEvent::kActivated);
}

StoredDevice ReadStoredDevice(level_1_record* stored) {
  StorageOutcome outcome;
  if (ReadRecord(DevicePlace(), stored, sizeof(level_1_record), &outcome) != Loaded::kOk) {
    return StoredDevice::kUnreadable;
  }
  if (stored->destroyed == 1 && stored->exist != 1) return StoredDevice::kDestroyed;
  if (g_level_1_stored.Shows(*stored)) return StoredDevice::kAsLastSeen;
  // A write that the host reported as failed may have gone through after all.
  if (std::memcmp(stored, &g_level_1, sizeof g_level_1) != 0) return StoredDevice::kChanged;
  g_level_1_stored.Saw(*stored);
  g_level_1_unsaved = false;
  return StoredDevice::kAsLastSeen;
}

void TakeStoredDevice(const level_1_record& stored) {
  g_level_1 = stored;
  g_level_1_unsaved = false;
  g_level_1_stored.Saw(stored);
}

bool TakeStoredChannel(bool always) {
  Wiped<level_2_record> stored;
  StorageOutcome outcome;
  if (ReadRecord(ChannelPlace(), &stored, sizeof(level_2_record), &outcome) != Loaded::kOk) return false;
  if (!always && g_level_2_stored.Shows(stored)) return false;
  g_level_2_stored.Saw(stored);
  // Left as it is: the store may be half way through another process's change of the device.
  if (VerifyChannelKeys(stored) != 0) {
    LogError("The channel record that another process stored can not be decrypt here: not taken \r\n");
    return false;
  }
  g_level_2 = stored;
  LogInfo("level 2 key info taken from storage, key exist = %d \r\n", uint32_t{g_level_2.exist});
  return true;
}

bool StoredDeviceIsOurs() {
  Wiped<level_1_record> stored;
  StorageOutcome outcome;
  return HasDeviceRecord() &&
         ReadRecord(DevicePlace(), &stored, sizeof(level_1_record), &outcome) == Loaded::kOk &&
         std::memcmp(&stored, &g_level_1, sizeof stored) == 0;
}

void LoadChannelRecord() {
  LogInfo("callback_read_info_from_file_system , start : \r\n");
  StorageOutcome outcome;
  level_2_record stored;
  const Loaded loaded = ReadRecord(ChannelPlace(), &stored, sizeof stored, &outcome);
  LogInfo("callback_read_info_from_file_system , finish, ret = %d, err = %d \r\n", outcome.result,
          outcome.error);
  if (loaded == Loaded::kTooLong) LogTooLong(outcome);
  if (loaded == Loaded::kDamaged) LogError("check info crc Error !\r\n");
  if (loaded == Loaded::kOk) g_level_2_stored.Saw(stored);
  // The device record may be missing only because one read failed: leave the file alone.
  if (loaded != Loaded::kOk || !CanCheckKeys()) return;

  if (VerifyChannelKeys(stored) != 0) {
    LogError("The data read from file can not be decrypt. Clear it! \r\n");
    clear_level_2_key();
    update_level_2_info();
    return;
  }
  g_level_2 = stored;
  LogInfo("level 2 key info check Success! key exist = %d \r\n", uint32_t{g_level_2.exist});
  if (g_level_2.exist == 1) send_inner_frame(InnerEvent::kChannelUp);
}

int update_level_1_info() {
  LogInfo("before callback_write_info_to_storage : \r\n");
  const StorageOutcome outcome = WriteRecord(DevicePlace(), &g_level_1, sizeof g_level_1);
  g_level_1_unsaved = !outcome.ok();
  if (outcome.ok()) g_level_1_stored.Saw(g_level_1);
  LogInfo("callback_write_info_to_storage , finish, ret = %d, err = %d \r\n", outcome.result, outcome.error);
  return outcome.ok() ? kOk : kErrStorageWrite;
}

int update_level_2_info() {
  LogInfo("callback_write_info_to_file_system , start : \r\n");
  const StorageOutcome outcome = WriteRecord(ChannelPlace(), &g_level_2, sizeof g_level_2);
  if (outcome.ok()) g_level_2_stored.Saw(g_level_2);
  LogInfo("callback_write_info_to_file_system , finish, ret = %d, err = %d \r\n", outcome.result,
          outcome.error);
  return outcome.ok() ? kOk : kErrStorageWrite;
}

int VerifyChannelKeys(const level_2_record& record) {
  const auto opens = [](const char* label, const protected_key& key, const uint8_t* version) {
    const int code = TryToOpen(key);
    if (code != 0) {
      LogError("%s version = %d, CipProc_ASDK_PreDecPK fail ! ret = %d \r\n", label, make16_big(version),
               code);
    }
    return code == 0;
  };
  if (!CanCheckKeys() || !opens("EncEK_new", record.EncEK_new, record.new_version) ||
      !opens("EncAK_new,", record.EncAK_new, record.new_version)) {
    return -1;
  }
  if (make16_big(record.old_version) == 0) {
    LogInfo("There is no ver_old EK/AK . \r\n");
    return 0;
  }
  const bool good = opens("EncEK_old,", record.EncEK_old, record.old_version) &&
                    opens("EncAK_old,", record.EncAK_old, record.old_version);
  return good ? 0 : -1;
}

int QueryDevice(const DeviceIdentity& identity) {
  const LogScope trace("key_level_1_query");
  // A record that storage has refused must not activate the device: its keys end with the process.
  if (!HasDeviceRecord() || g_level_1_unsaved) {
    LogInfo("there is no level 1 key.  \r\n");
    if (g_level_1.destroyed != 1) return kErrNotActivated;
    LogError("this device has been destroied ! \r\n");
    return kErrDeviceDestroyed;
  }
  LogInfo("find level 1 key. \r\n");
  const device_record& device = g_level_1.device;
  if (Bytes(identity.tid) != device.tid || Bytes(identity.uid) != device.uid) {
    LogWarning(" user changed ! \r\n");
    WarnAndDump(" before : UID = ", device.uid);
    WarnAndDump(" TID = ", device.tid);
    WarnAndDump(" now : UID = ", identity.uid);
    WarnAndDump(" TID = ", identity.tid);
    return kErrNotActivated;
  }
  if (Bytes(identity.quvid) != device.quvid) {
    LogWarning(" Warning ! Device quvid is not match !\r\n");
    WarnAndDump(" before : ", device.quvid);
    WarnAndDump(" now : ", identity.quvid);
    return kErrDeviceNumberDiffers;
  }
  return kOk;
}

int key_level_2_query() {
  const LogScope trace(__func__);
  if (g_level_2.exist != 1) {
    LogInfo("there is no level 2 key. \r\n ");
    return -1;
  }
  LogInfo("find level 2 key. \r\n");
  return 0;
}

int StoreChannelKeys(const uint8_t* version, const protected_key& ek, const protected_key& ak) {
  level_2_record& record = g_level_2;
  const uint16_t given = make16_big(version);
  const uint16_t current = make16_big(record.new_version);
  const bool newer = given > current || (record.new_version[0] == 0xFF && version[0] == 0);
  if (newer) {
    change16_big(current, record.old_version);
    record.EncEK_old = record.EncEK_new;
    record.EncAK_old = record.EncAK_new;
  }
  const bool is_current = newer || given == current;
  change16_big(given, is_current ? record.new_version : record.old_version);
  (is_current ? record.EncEK_new : record.EncEK_old) = ek;
  (is_current ? record.EncAK_new : record.EncAK_old) = ak;
  record.exist = 1;
  const int code = update_level_2_info();
  if (code != kOk) LogError("Update ASDK res into file system Fail! ret = %d\r\n", code);
  return code;
}

int init_level_1_Key_and_check_info() {
  LoadDeviceRecord();
  return kOk;
}

int init_level_2_Key_and_check_info() {
  LoadChannelRecord();
  return kOk;
}

int verify_level_2_enckey(const level_2_record* record) { return record ? VerifyChannelKeys(*record) : -1; }

int key_level_1_query(const uint8_t* identity) {
  static_assert(sizeof(DeviceIdentity) == 80);
  if (!identity) return kErrNotActivated;
  DeviceIdentity copied;
  std::memcpy(&copied, identity, sizeof copied);
  return QueryDevice(copied);
}

int key_level_2_update(const uint8_t* version, const protected_key* ek, const protected_key* ak) {
  return version && ek && ak ? StoreChannelKeys(version, *ek, *ak) : -1;
}

bool CanCheckKeys() {
  if (HasDeviceRecord()) return true;
  LogError("there is no level 1 key, cannot judge whether this key is right. \r\n");
  return false;
}

int TryToOpen(const protected_key& key) {
  Wiped<protected_key> opened;
  return CipProcV2_ASDK_PreDecPK(Device(), &key, opened.bytes);
}

}  // namespace cipherkit
