#pragma once

// Where the control thread runs. A caller that waits for a large piece of data has its buffers in the
// caches of its own processor, and leaves that processor idle while it waits: serving it there spares
// moving every cache line of input and output to another core, and puts the work under the same load as
// the caller's. Small requests gain less than the move costs, so for them the thread may run anywhere again.

#include <cstdint>

#include "pipeline/request_queue.h"

namespace cipherkit {

/// Before a waiting caller queues its frame with `data_size` bytes of data: notes its processor for the
/// frame when the data is large enough to be worth the move. A frame is known by its address only, so
/// that frames which programs build themselves, with nothing behind their block, are served alike.
void NotePlacement(const request_frame& frame, uint64_t data_size);

/// Forgets what NotePlacement noted for a frame that was not queued after all.
void ForgetPlacement(const request_frame& frame);

/// Runs on the control thread alone, before it serves `frame`: moves it to the processor noted for the
/// frame, or back onto every processor that it started with when none was.
void MoveToServe(const request_frame& frame);

/// Around a fork: hold the notes' lock, and let it go; the child forgets every note and where its control
/// thread was moved.
void HoldPlacementForFork();
void ReleasePlacementAfterFork(bool in_child);

}  // namespace cipherkit
