#pragma once

// The first two levels of the key table: the device record and the channel record. Each is loaded
// once and written back whole. Control thread only.

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

namespace cipherkit {

struct DeviceIdentity {
  uint8_t quvid[64];
  uint8_t tid[8];
  uint8_t uid[8];
};

CIPHERKIT_BEGIN_EXPORTS

/// Keeps the host's callbacks and empties the table; 0. Called before the control thread starts.
int key_init(storage_callbacks callbacks);

/// Clears all three levels in memory.
void key_manage_info_init();

level_1_record* get_level_1_Addr();
level_2_record* get_level_2_Addr();

/// Zero the records in memory, but for the device's `destroyed` flag.
void clear_level_1_key();
void clear_level_2_key();

/// Write the records; 0 or -1.
int update_level_1_info();
int update_level_2_info();

/// 0 when there are channel keys, else -1.
int key_level_2_query();

// For C callers, over the functions below.

/// LoadDeviceRecord and LoadChannelRecord; 0.
int init_level_1_Key_and_check_info();
int init_level_2_Key_and_check_info();
int verify_level_2_enckey(const level_2_record* record);
/// The identity is the 80 bytes of a DeviceIdentity; without one the device counts as not activated.
int key_level_1_query(const uint8_t* identity);
/// The version is 2 bytes, big-endian; -1 without all three.
int key_level_2_update(const uint8_t* version, const protected_key* ek, const protected_key* ak);

CIPHERKIT_END_EXPORTS

/// How the device record that storage holds stands to the one that this process last read or wrote there.
enum class StoredDevice { kUnreadable, kAsLastSeen, kDestroyed, kChanged };
/// Reads the stored device record into `stored`, unless it cannot be read.
StoredDevice ReadStoredDevice(level_1_record* stored);
/// Takes a device record that another process stored, in place of this process's.
void TakeStoredDevice(const level_1_record& stored);
/// Takes the stored channel record where its keys open on the device held, and `always` or where another
/// process changed it; true when it was taken. Nothing is written.
bool TakeStoredChannel(bool always);
/// Whether storage holds this process's own device record, under which the keys that it files are protected.
bool StoredDeviceIsOurs();

/// Load the records and move the device's state on; a bad record counts as absent.
void LoadDeviceRecord();
void LoadChannelRecord();

/// 0 when every key of the record opens on this device, else -1.
int VerifyChannelKeys(const level_2_record& record);

/// 0 when the device is activated for this identity, else -509, -510 or -511.
int QueryDevice(const DeviceIdentity& identity);

/// Files a pair of channel keys as the current or the previous one, by its version; -1 when the
/// record could not be written, though it is kept in memory.
int StoreChannelKeys(const uint8_t* version, const protected_key& ek, const protected_key& ak);

inline device_record* Device() { return &get_level_1_Addr()->device; }
inline bool HasDeviceRecord() { return get_level_1_Addr()->exist == 1; }

/// As HasDeviceRecord, and logs that a stored key cannot be checked without one.
bool CanCheckKeys();

/// The code of CipProcV2_ASDK_PreDecPK: 0 when the key was protected on this device.
int TryToOpen(const protected_key& key);

}  // namespace cipherkit
