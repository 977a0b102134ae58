#pragma once

// The road of a request: a host thread puts its frame on the request queue, the control thread
// serves it and sends it on, and the callback thread completes it. One thread owns the frame at a
// time, and no step allocates.

#include "cipherkit/linkage.h"
#include "pipeline/arguments.h"

namespace cipherkit {

struct request_frame {
  virtual ~request_frame() = default;

  /// Hands the result to the host. The frame may be gone before this returns.
  virtual void Complete() = 0;

  Command cmd{};
  Arguments arguments;
  int result = -1;
  request_frame* next = nullptr;  // Belongs to the queue that holds the frame.
};

/// Earlier ones are served first; within one priority, frames keep their order.
enum class Priority { kUrgent, kSynchronous, kAsynchronous };

CIPHERKIT_BEGIN_EXPORTS

void queue_put_msg_to_request_queue(Priority priority, request_frame* frame);

/// The caller must not touch the frame or its buffers afterwards.
void send_result_frame(request_frame* frame);

/// Both sleep until there is a frame.
request_frame* queue_get_msg_from_request_queue();
request_frame* queue_get_msg_from_result_queue();

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
