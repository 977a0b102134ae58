#include "keystore/store_watch.h"

#include <chrono>
#include <utility>

#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "log/log.h"

namespace cipherkit {
namespace {

using Clock = std::chrono::steady_clock;

/// How stale a command served from memory may find the records: a destroy elsewhere is learnt this late.
constexpr std::chrono::milliseconds kLookInterval{1000};

Clock::time_point g_last_look;
bool g_looked = false;
bool g_look_due = false;
bool g_filed_elsewhere = false;

bool LookNeeded(StoreLook look) {
  switch (look) {
    case StoreLook::kNever:
      return false;
    case StoreLook::kFirst:
      return true;
    case StoreLook::kEverySecond:
      return !g_looked || g_look_due || Clock::now() - g_last_look >= kLookInterval;
  }
  return true;
}

DeviceState StateOfTheRecords() {
  if (!HasDeviceRecord()) return DeviceState::kNotActivated;
  return get_level_2_Addr()->exist == 1 ? DeviceState::kChannel : DeviceState::kNoChannel;
}

/// The events that lead from the state now to the one of the records, through "not activated" on the way
/// down.
std::vector<InnerEvent> EventsToTheRecords() {
  const DeviceState target = StateOfTheRecords();
  DeviceState state = geDS_state;
  std::vector<InnerEvent> events;
  if (target < state) {
    events.push_back(InnerEvent::kDeactivated);
    state = DeviceState::kNotActivated;
  }
  if (state == DeviceState::kNotActivated && target != DeviceState::kNotActivated) {
    events.push_back(InnerEvent::kActivated);
  }
  if (state != DeviceState::kChannel && target == DeviceState::kChannel)
    events.push_back(InnerEvent::kChannelUp);
  return events;
}

}  // namespace

void LookedAtTheStore() {
  g_last_look = Clock::now();
  g_looked = true;
  g_look_due = false;
}

void KeyFiledUnderAnotherDevice() {
  g_look_due = true;
  g_filed_elsewhere = true;
}

bool TakeKeyFiledUnderAnotherDevice() { return std::exchange(g_filed_elsewhere, false); }

Followed FollowTheStore(StoreLook look) {
  if (geDS_state == DeviceState::kDestroyed || !LookNeeded(look)) return {};
  LookedAtTheStore();
  Wiped<level_1_record> stored;
  switch (ReadStoredDevice(&stored)) {
    case StoredDevice::kUnreadable:
      return {};
    case StoredDevice::kDestroyed:
      LogError("the device was destroyed by another process over this storage ! \r\n");
      WipeKeysInMemory();
      return {true, {InnerEvent::kDestroyed}};
    case StoredDevice::kChanged:
      // The keys held were protected under the device record that is gone, and would be filed under it.
      LogError("the device record was changed by another process over this storage: taken from there \r\n");
      ForgetHeldKeys();
      TakeStoredDevice(stored);
      TakeStoredChannel(true);
      break;
    case StoredDevice::kAsLastSeen:
      if (!TakeStoredChannel(false)) return {};
      break;
  }
  init_level_2_key_version();
  return {true, EventsToTheRecords()};
}

}  // namespace cipherkit
