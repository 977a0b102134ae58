#include "pipeline/request_queue.h"

#include <condition_variable>
#include <mutex>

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
  List lists_[static_cast<size_t>(Priority::kAsynchronous) + 1];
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

}  // namespace

void queue_put_msg_to_request_queue(Priority priority, request_frame* frame) {
  queues().requests.Put(priority, frame);
}

void send_result_frame(request_frame* frame) { queues().results.Put(Priority::kSynchronous, frame); }

request_frame* queue_get_msg_from_request_queue() { return queues().requests.Take(); }

request_frame* queue_get_msg_from_result_queue() { return queues().results.Take(); }

}  // namespace cipherkit
