#include "pipeline/request_queue.h"

#include "cipherkit/result_codes.h"
#include "log/log.h"

namespace cipherkit {
namespace {

class FrameQueue {
 public:
  void Put(Priority priority, request_frame* frame) {
    {
      const std::lock_guard lock(mutex_);
      List& list = lists_[static_cast<size_t>(priority)];
      frame->next = nullptr;
      (list.oldest ? list.newest->next : list.oldest) = frame;
      list.newest = frame;
    }
    not_empty_.notify_one();
  }

  request_frame* Take() {
    std::unique_lock lock(mutex_);
    for (;;) {
      for (List& list : lists_) {
        if (request_frame* frame = list.oldest) {
          list.oldest = frame->next;
          return frame;
        }
      }
      not_empty_.wait(lock);
    }
  }

 private:
  struct List {
    request_frame* oldest = nullptr;
    request_frame* newest = nullptr;
  };

  std::mutex mutex_;
  std::condition_variable not_empty_;
  List lists_[static_cast<size_t>(Priority::kLowest) + 1];
};

struct Queues {
  FrameQueue requests;
  FrameQueue results;
};

// Never destroyed: the threads still wait on them while the process exits.
Queues& queues() {
  static auto* const instance = new Queues;
  return *instance;
}

int RefuseNull(const char* function) {
  LogError("%s() : p_msg is NULL ! \r\n", function);
  return kErrQueueNull;
}

}  // namespace

int queue_put_msg_to_request_queue(Priority priority, request_frame* frame) {
  if (!frame) return RefuseNull(__func__);
  if (priority > Priority::kLowest) {
    LogError("%s() : queue prio error ! input prio = %d \r\n", __func__, static_cast<int>(priority));
    return kErrQueuePriority;
  }
  queues().requests.Put(priority, frame);
  return kOk;
}

int queue_put_msg_to_result_queue(request_frame* frame) {
  if (!frame) return RefuseNull(__func__);
  queues().results.Put(Priority::kSynchronous, frame);
  return kOk;
}

int send_result_frame(request_frame* frame) { return queue_put_msg_to_result_queue(frame); }

request_frame* queue_get_msg_from_request_queue() { return queues().requests.Take(); }

request_frame* queue_get_msg_from_result_queue() { return queues().results.Take(); }

void callback_analyze(request_frame* frame) {
  log_trace(__func__, __LINE__);
  frame->Complete();
}

void plat_wait(WaitingFrame* frame) {
  std::unique_lock lock(frame->mutex);
  frame->wait_cond.wait(lock, [frame] { return frame->done; });
}

void plat_signal(WaitingFrame* frame) {
  // Notifies under the lock: once the caller can see `done`, the frame may be gone.
  const std::lock_guard lock(frame->mutex);
  frame->done = true;
  frame->wait_cond.notify_one();
}

void release_frame(request_frame* frame) { delete frame; }

}  // namespace cipherkit
