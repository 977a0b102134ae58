#pragma once

// The road of a request: a host thread puts its frame on the request queue, the control thread
// serves it and sends it on, and the callback thread completes it. One thread owns the frame at a
// time.

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "cipherkit/linkage.h"
#include "log/queue_node.h"
#include "pipeline/arguments.h"

CIPHERKIT_BEGIN_EXPORTS

/// The head that every frame starts with, laid out as programs linking the routines below expect it:
/// 64 bytes, which is all that an inner event frame holds. A command's argument block follows it directly
/// (argument_blocks.h).
struct request_frame {
  uint32_t cmd;
  /// 1 for the asynchronous data requests and the inner events.
  uint32_t is_async;
  /// Set to 1, with release ordering, once the outputs and `result` are in place.
  std::atomic<uint32_t> done;
  int32_t result;
  /// Only plat_wait uses it, between its start and its end.
  pthread_cond_t wait_cond;
};

/// One list for each priority. Their list mutex guards them; the consumer sleeps on the condition with the
/// wake mutex, which producers take before they signal.
extern queue_node g_request_queue[5];
extern pthread_mutex_t g_mutex_request_queue;
extern pthread_mutex_t g_mutex_request;
extern pthread_cond_t g_cond_request;

extern queue_node g_result_queue;
extern pthread_mutex_t g_mutex_result_queue;
extern pthread_mutex_t g_mutex_result;
extern pthread_cond_t g_cond_result;

/// Serialises lib_so_init; the pattern of the mutex with which a caller may wait in plat_wait.
extern pthread_mutex_t g_mutex_API;

CIPHERKIT_END_EXPORTS

namespace cipherkit {

/// Lower numbers are served first; within one priority, frames keep their order. The inner events are queued
/// at priority 1.
enum class Priority : uint32_t { kUrgent = 0, kHigh = 1, kSynchronous = 2, kAsynchronous = 3, kLowest = 4 };

/// A frame that the control thread has taken: one of the library's inner events, or a request.
struct TakenRequest {
  request_frame* frame;
  bool inner_event;
};

/// Sleep until there is a frame. The control thread and the callback thread take them so.
TakenRequest TakeRequest();
request_frame* TakeResult();

/// Queues an inner event at priority 1, on a list of its own that is served in turn with the frames put
/// there. Only send_inner_frame puts to it, so a frame that a program queues is never taken for an inner
/// event, whatever its command. 0, or -520 when no node can be allocated.
int PutInnerEvent(request_frame* frame);

/// Held by the control thread for as long as it runs, from before its start-up queues the events of the
/// stored records: the inner events are then its alone. Before and after, the exported get gives them out, so
/// that a program that serves the queue itself can apply them; what it leaves, the control thread serves.
class ControlThreadServes {
 public:
  ControlThreadServes();
  ControlThreadServes(const ControlThreadServes&) = delete;
  ControlThreadServes& operator=(const ControlThreadServes&) = delete;
  ~ControlThreadServes();
};

/// Before a fork, and before any lock of the library: waits a while for the control thread to end the command
/// in hand, and holds back its next until the fork is done. Not from the control thread itself.
void WaitForTheCommandBeforeFork();
/// Around a fork, so that the child finds no list half linked: hold the locks of both queues, and let them
/// go.
void HoldQueuesForFork();
void ReleaseQueuesInParent();
/// In the child, which has none of the library's threads: the control thread's claim is gone, and the frames
/// of both queues, which are the parent's, leave them; a synchronous one is done, with -513 if it was not
/// served yet. The inner events stay. True when the control thread was in a command, or in its start, at the
/// fork: what the frames act on may then be half changed.
bool ReleaseQueuesInChild();

CIPHERKIT_BEGIN_EXPORTS

/// Both return 0. The queues are ready from the moment the library is loaded, so a frame put before
/// lib_so_init is not lost.
int queue_request_init();
int queue_result_init();

/// 0 when queued; -591 for a null frame, -592 for a priority beyond the lowest, -520 when no node can be
/// allocated. The caller keeps a frame that was not queued.
int queue_put_msg_to_request_queue(Priority priority, request_frame* frame);
int queue_put_msg_to_result_queue(request_frame* frame);

/// 0 with the oldest frame of the most urgent priority stored in `*frame`, or 1 when all are empty. The inner
/// events come out at priority 1, and only while the library's control thread does not run: while it does,
/// they are its alone, since only it can apply them then.
int queue_get_msg_from_request_queue(request_frame** frame);
int queue_get_msg_from_result_queue(request_frame** frame);

/// The caller must not touch the frame or its buffers afterwards. A frame that cannot be queued for want of
/// memory is completed at once, on the calling thread, so that nobody waits for it in vain.
int send_result_frame(request_frame* frame);

/// Completes a frame from the result queue: sets `done` and wakes its waiter, or calls the host's completion
/// callback of an asynchronous one and frees it.
void callback_analyze(request_frame* frame);

/// Waits until `done` is 1, in steps of `period` microseconds on the frame's `wait_cond` with `mutex`, so
/// that it also notices a `done` that was set without a signal.
void plat_wait(request_frame* frame, pthread_mutex_t* mutex, uint32_t period);
/// Sets `done` and signals `wait_cond` under `mutex`. The library's own callers are woken otherwise.
void plat_signal(request_frame* frame, pthread_mutex_t* mutex);

/// Frees any block of malloc that the library owns: a frame, or a copy or output buffer of an asynchronous
/// one. Null is ignored.
void release_frame(void* block);

CIPHERKIT_END_EXPORTS

/// While it lives, the calling thread's send_result_frame of `frame` only notes the result, which goes on
/// when it ends: the control thread may then serve the command again before its caller sees it. Null holds
/// nothing.
class HeldResult {
 public:
  explicit HeldResult(request_frame* frame);
  HeldResult(const HeldResult&) = delete;
  HeldResult& operator=(const HeldResult&) = delete;
  ~HeldResult();

  /// Whether the frame's handler has sent it, so that it has a result.
  bool sent() const;
};

/// The library's own wait for a synchronous frame: sleeps on `done` until it is 1, woken by callback_analyze
/// at once rather than by polling.
void WaitUntilDone(request_frame& frame);

/// Sets `done`, with release ordering, and wakes whoever sleeps in WaitUntilDone. A waiter in plat_wait sees
/// it at the end of its step. The frame may be gone as soon as `done` is set.
void WakeWaiters(request_frame& frame);

}  // namespace cipherkit
