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

struct Followed {
  /// Whether a record that another process stored was taken, or a destroy there learnt.
  bool took = false;
  /// The inner events that bring the state to the records taken, for the caller to apply.
  std::vector<InnerEvent> events;
};

/// Looks at the stored records, when `look` and the time since the last look ask for it, and takes what
/// another process changed there, in time for the command; nothing once the device is destroyed here.
Followed FollowTheStore(StoreLook look);

/// The records were just read: the next look can wait.
void LookedAtTheStore();
/// A key file opens only under another device than the one held, which storage no longer holds: the next
/// command looks at once, and so may the control thread before the command in hand is answered.
void KeyFiledUnderAnotherDevice();
/// Whether KeyFiledUnderAnotherDevice was called since the last time that this asked; clears it.
bool TakeKeyFiledUnderAnotherDevice();

}  // namespace cipherkit
