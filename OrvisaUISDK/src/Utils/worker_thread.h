#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "base/task_queue.h"

namespace OVRTCMediaSdk {
class OVRTCTimer;
}

/// A thread that runs tasks in order. An exception ends its task with a log line.
class WorkerThread {
 public:
  using Task = std::function<void()>;

  WorkerThread();

  void Post(Task task);
  /// Waits until the task has run. On the worker itself it runs at once.
  void Run(const Task& task);
  /// Drops the waiting tasks and waits for the running one.
  void Stop() { queue_.Stop(); }

 private:
  base::TaskQueue queue_;
  std::thread::id id_;
};

/// A timer whose task runs on a worker. Start, stop and destroy it there too: the task then never
/// runs after Stop(), and may itself stop or restart the timer.
class WorkerTimer {
 public:
  explicit WorkerTimer(WorkerThread& worker);
  ~WorkerTimer();

  void StartOnce(std::chrono::milliseconds delay, WorkerThread::Task task);
  void StartPeriodic(std::chrono::milliseconds interval, WorkerThread::Task task);
  void Stop();
  /// From a start until Stop(), also after a single shot has fired.
  bool started() const { return timer_ != nullptr; }

 private:
  std::function<void()> Arm(WorkerThread::Task task);

  WorkerThread& worker_;
  std::shared_ptr<WorkerThread::Task> task_;
  std::unique_ptr<OVRTCMediaSdk::OVRTCTimer> timer_;
};
