#pragma once

// Another process of the device may destroy it in the same store. Before a command the control thread looks
// at the stored device record, as often as the command needs. Control thread only.

#include <vector>

#include "keystore/device_state.h"

namespace cipherkit {

enum class StoreLook {
  kNever,        ///< The command uses no key of the device.
  kEverySecond,  ///< It is served from what the process holds: a look at most once a second will do.
  kFirst,        ///< It changes the store or asks the centre.
};

/// Looks at the stored device record, when `look` and the time since the last look ask for it. Returns the
/// inner events that bring the state to what another process stored, for the caller to apply before the
/// command; none once the device is destroyed here.
std::vector<InnerEvent> FollowTheStore(StoreLook look);

/// The records were just read: the next look can wait.
void LookedAtTheStore();

}  // namespace cipherkit
