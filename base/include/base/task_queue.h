#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace base {

/// Runs tasks one after the other on a thread of its own. `Post` may be called from any thread; `Stop` and
/// the destructor belong to the owner.
class TaskQueue {
 public:
  TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
  ~TaskQueue();

  /// False once stopped.
  bool Post(std::function<void()> task);
  /// Drops the waiting tasks and waits for the running one, unless that is the caller.
  void Stop();

 private:
  struct State;
  // Shared with the thread, which outlives the queue when a task destroys it.
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace base
