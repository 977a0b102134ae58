#pragma once

#include <glib.h>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "core/clock.h"

namespace taurel {

using Task = std::function<void()>;

/// A thread with a private GLib main context (the default one belongs to the application).
///
/// The two loops are never destroyed, so that static objects of the application may still release
/// engine objects at exit.
class EventLoop {
 public:
  /// Owns all session and network state. Never calls the application and never waits for it.
  static EventLoop& Worker();
  /// Calls the application's observers.
  static EventLoop& Callbacks();

  void Post(Task task);

  /// Runs `function` on this loop and waits for its result. Not to be called from the loop itself.
  template <typename Function>
  auto Invoke(Function function) {
    auto task = std::make_shared<std::packaged_task<decltype(function())()>>(std::move(function));
    auto result = task->get_future();
    Post([task] { (*task)(); });
    return result.get();
  }

  GMainContext* context() const { return context_; }

 private:
  explicit EventLoop(const char* thread_name);
  void RunPostedTasks();

  GMainContext* const context_;
  GSource* wake_;
  std::mutex mutex_;  // Guards tasks_.
  std::deque<Task> tasks_;
};

/// Lets any thread post work for an object that lives on the worker; work that is still queued when
/// the scope dies is dropped.
class WorkerScope {
 public:
  using Poster = std::function<void(Task)>;

  WorkerScope() = default;
  WorkerScope(const WorkerScope&) = delete;
  WorkerScope& operator=(const WorkerScope&) = delete;

  void Post(Task task) const { poster()(std::move(task)); }
  /// For threads that may outlive the scope.
  Poster poster() const;

 private:
  const std::shared_ptr<char> alive_ = std::make_shared<char>();
};

/// A repeating timer. Made, run and destroyed on the worker.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { Stop(); }

  void Start(Milliseconds period, Task task);
  /// May be called from the timer's own task.
  void Stop();

 private:
  GSource* source_ = nullptr;
};

}  // namespace taurel
