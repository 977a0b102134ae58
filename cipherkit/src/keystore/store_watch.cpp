#include "keystore/store_watch.h"

#include <chrono>

#include "keystore/device_data.h"

namespace cipherkit {
namespace {

using Clock = std::chrono::steady_clock;

/// How stale a command served from memory may find the records: a destroy elsewhere is learnt this late.
constexpr std::chrono::milliseconds kLookInterval{1000};

Clock::time_point g_last_look;
bool g_looked = false;

bool LookNeeded(StoreLook look) {
  switch (look) {
    case StoreLook::kNever:
      return false;
    case StoreLook::kFirst:
      return true;
    case StoreLook::kEverySecond:
      return !g_looked || Clock::now() - g_last_look >= kLookInterval;
  }
  return true;
}

}  // namespace

void LookedAtTheStore() {
  g_last_look = Clock::now();
  g_looked = true;
}

std::vector<InnerEvent> FollowTheStore(StoreLook look) {
  if (geDS_state == DeviceState::kDestroyed || !LookNeeded(look)) return {};
  LookedAtTheStore();
  if (!ForgetADeviceDestroyedElsewhere()) return {};
  return {InnerEvent::kDestroyed};
}

}  // namespace cipherkit
