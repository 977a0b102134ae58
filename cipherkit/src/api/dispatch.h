#pragma once

// What the control thread does.

#include "cipherkit/linkage.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS

/// Loads the stored records, which bring the device into the state it last had.
void device_status_Start();

/// Runs the frame's handler, or refuses it for the device's state, and sends the frame on; applies and
/// frees an inner event.
void device_status_syn_recv(request_frame* frame);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
