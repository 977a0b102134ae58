#pragma once

// The commands that each state of the device serves.

#include "keystore/store_watch.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

/// The states nest: each scope lies within the one before it, and a state serves the commands of its
/// own scope.
enum class Scope { kAny, kAlive, kActivated, kChannel };

/// Has the frame's handler serve it and send it on, when the command belongs to the scope; else false.
bool ServeIn(Scope scope, request_frame& frame);

/// How fresh the stored records have to be for the command; every second for one without a route, which a
/// state refuses.
StoreLook StoreLookBefore(uint32_t command);

/// Whether the command, served while a key file that opens only under another device was found, is served
/// again once the stored records are taken: kOnFailure where a success is good under any device's keys.
enum class Again { kNever, kOnFailure, kAlways };
Again AgainAfterTheStore(uint32_t command);

/// Sends the frame on with the code of the device's state, which the host is also told.
void Refuse(request_frame& frame);

}  // namespace cipherkit
