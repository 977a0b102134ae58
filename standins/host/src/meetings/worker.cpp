/*
 * Wraps a task queue so that an exception ends only the task that threw it.
 */
#include "meetings/worker.h"

#include <future>

#include "base/logging.h"

namespace host {

void Worker::Post(std::function<void()> task) {
  queue_.Post([task = std::move(task)] {
    try {
      task();
    } catch (const std::exception& error) {
      BASE_LOG(ERROR) << "dropped a task: " << error.what();
    }
  });
}

void Worker::Finish() {
  std::promise<void> drained;
  // Waits only if the queue took the marker; otherwise nobody would ever fulfil the promise.
  if (queue_.Post([&] { drained.set_value(); })) drained.get_future().wait();
  queue_.Stop();
}

}  // namespace host
