#pragma once

// The road of a request: a host thread puts its frame on the request queue, the control thread
// serves it and sends it on, and the callback thread completes it. One thread owns the frame at a
// time, and no step allocates.

#include <condition_variable>
#include <mutex>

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

/// Lives on the stack of the caller, who lends its buffers to the handler while it waits.
struct WaitingFrame final : request_frame {
  inline void Complete() override;

  std::mutex mutex;  // Guards `done`.
  std::condition_variable wait_cond;
  bool done = false;
};

/// Lower numbers are served first; within one priority, frames keep their order.
enum class Priority : uint32_t { kUrgent = 0, kSynchronous = 2, kAsynchronous = 3, kLowest = 4 };

CIPHERKIT_BEGIN_EXPORTS

/// Both give -591 for a null frame; a priority beyond the lowest gives -592.
int queue_put_msg_to_request_queue(Priority priority, request_frame* frame);
int queue_put_msg_to_result_queue(request_frame* frame);

/// The caller must not touch the frame or its buffers afterwards.
int send_result_frame(request_frame* frame);

/// Both sleep until there is a frame.
request_frame* queue_get_msg_from_request_queue();
request_frame* queue_get_msg_from_result_queue();

/// Completes a frame from the result queue.
void callback_analyze(request_frame* frame);

/// Sleeps until plat_signal has been called for the frame.
void plat_wait(WaitingFrame* frame);
void plat_signal(WaitingFrame* frame);

/// Frees an asynchronous frame and its buffers; null is ignored.
void release_frame(request_frame* frame);

CIPHERKIT_END_EXPORTS

void WaitingFrame::Complete() { plat_signal(this); }

}  // namespace cipherkit
