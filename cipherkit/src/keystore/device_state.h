#pragma once

// How far the device has come with the key centre. Control thread only.

#include <cstdint>

#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS
struct request_frame;
CIPHERKIT_END_EXPORTS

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

/// Queues the event behind those before it, ahead of every command but logout and destroy; the control
/// thread applies it with ApplyInnerEvent. Returns the put's result.
int send_inner_frame(InnerEvent event);

CIPHERKIT_END_EXPORTS

/// An inner event's frame, for the control thread to apply; null when memory is short.
request_frame* NewInnerFrame(InnerEvent event);

/// Moves the state, if the event applies to it. Activated and channel up are ignored, and logged, while there
/// is no device record.
void ApplyInnerEvent(InnerEvent event);

/// The code with which the current state refuses a command.
int RejectionCode();

}  // namespace cipherkit
