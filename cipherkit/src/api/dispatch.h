#pragma once

// The commands that each state of the device serves.

#include "pipeline/request_queue.h"

namespace cipherkit {

/// The states nest: each scope lies within the one before it, and a state serves the commands of its
/// own scope.
enum class Scope { kAny, kAlive, kActivated, kChannel };

/// Has the frame's handler serve it and send it on, when the command belongs to the scope; else false.
bool ServeIn(Scope scope, request_frame& frame);

/// Whether the command may read or change the device's keys or its storage; true for one without a route,
/// which a state refuses.
bool UsesTheDevicesKeys(uint32_t command);

/// Sends the frame on with the code of the device's state, which the host is also told.
void Refuse(request_frame& frame);

}  // namespace cipherkit
