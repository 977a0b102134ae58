#pragma once

// How far the device has come with the key centre. Control thread only.

#include <cstdint>

#include "cipherkit/linkage.h"

namespace cipherkit {

enum class DeviceState : uint32_t { kNotActivated = 1, kNoChannel, kChannel, kDestroyed };

enum class InnerEvent : uint32_t {
  kDestroyed = 0x8001,
  kActivated,
  kChannelUp,
  kChannelLost,
  kDeactivated,
};

CIPHERKIT_BEGIN_EXPORTS

extern DeviceState geDS_state;

/// Moves the state, if the event applies to it. This happens at once: a queued event could be
/// overtaken by a logout and then undo it.
void send_inner_frame(InnerEvent event);

CIPHERKIT_END_EXPORTS

/// The code with which the current state refuses a command.
int RejectionCode();

}  // namespace cipherkit
