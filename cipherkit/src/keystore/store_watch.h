#pragma once

// Another process of the device may change the records in the same store: activate the device anew, open a
// new channel or destroy it. Before a command the control thread looks at the stored records and takes what
// changed, as a process that started over the store would. Control thread only.

#include <vector>

#include "keystore/device_state.h"

namespace cipherkit {

enum class StoreLook {
  kNever,        ///< The command uses no key of the device.
  kEverySecond,  ///< It is served from what the process holds: a look at most once a second will do.
  kFirst,        ///< It changes the store or asks the centre.
};

/// Looks at the stored records, when `look` and the time since the last look ask for it, and takes what
/// another process changed there. Returns the inner events that bring the state to the records taken, for the
/// caller to apply before the command; none once the device is destroyed here.
std::vector<InnerEvent> FollowTheStore(StoreLook look);

/// The records were just read: the next look can wait.
void LookedAtTheStore();
/// Something suggests that another process changed the records: the next command looks at once.
void LookAtTheStoreSoon();

}  // namespace cipherkit
