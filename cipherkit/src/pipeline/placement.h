#pragma once

// Where the control thread runs. A caller that waits for a large piece of data has its buffers in the
// caches of its own processor, and leaves that processor idle while it waits: serving it there spares
// moving every cache line of input and output to another core, and puts the work under the same load as
// the caller's. Small requests gain less than the move costs, so for them the thread may run anywhere again.

#include "pipeline/arguments.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

/// The processor of the calling thread, for a synchronous request with this much data; else -1.
int ProcessorToServe(const Arguments& arguments);

/// Runs on the control thread alone, before it serves `frame`: moves it to the frame's processor, or back
/// onto every processor that it started with when the frame names none.
void MoveToServe(const request_frame& frame);

}  // namespace cipherkit
