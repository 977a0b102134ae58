/*
 * Runs posted tasks one after another on a single thread. Post, Stop and the thread meet in one
 * State under its mutex; the thread holds its own share of it, so the State outlives a queue that
 * is deleted by one of its tasks.
 */
#include "base/task_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace base {

struct TaskQueue::State {
  // Empty once stopped.
  std::function<void()> Take() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopped || !tasks.empty(); });
    if (stopped) return nullptr;
    std::function<void()> task = std::move(tasks.front());
    tasks.pop_front();
    return task;
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;
  bool stopped = false;
};

TaskQueue::TaskQueue()
    : state_(std::make_shared<State>()), thread_([state = state_] {
        while (const std::function<void()> task = state->Take()) task();
      }) {}

TaskQueue::~TaskQueue() {
  Stop();
  // Still joinable only on the queue's own thread, where Stop leaves out the join because a thread
  // cannot wait for itself.
  if (thread_.joinable()) thread_.detach();
}

bool TaskQueue::Post(std::function<void()> task) {
  const std::lock_guard lock(state_->mutex);
  if (state_->stopped || !task) return false;
  state_->tasks.push_back(std::move(task));
  state_->changed.notify_one();
  return true;
}

void TaskQueue::Stop() {
  // Declared outside the lock, so the dropped tasks are destroyed after it is released and their
  // destructors may call Post.
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    dropped.swap(state_->tasks);
    state_->changed.notify_one();
  }
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace base
