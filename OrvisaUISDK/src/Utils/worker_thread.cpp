#include "Utils/worker_thread.h"

#include <glog/logging.h>

#include <future>

#include "rtcsdk/timer.h"

namespace {

void RunCatching(const WorkerThread::Task& task) {
  try {
    task();
  } catch (const std::exception& error) {
    LOG(ERROR) << "task failed: " << error.what();
  }
}

}  // namespace

WorkerThread::WorkerThread() {
  Run([this] { id_ = std::this_thread::get_id(); });
}

void WorkerThread::Post(Task task) {
  queue_.Post([task = std::move(task)] { RunCatching(task); });
}

void WorkerThread::Run(const Task& task) {
  if (std::this_thread::get_id() == id_) return RunCatching(task);
  auto done = std::make_shared<std::promise<void>>();
  const auto finished = done->get_future();
  // A stopped queue drops the closure, which breaks the promise and so ends the wait as well.
  queue_.Post([&task, done = std::move(done)] {
    RunCatching(task);
    done->set_value();
  });
  finished.wait();
}

WorkerTimer::WorkerTimer(WorkerThread& worker) : worker_(worker) {}

WorkerTimer::~WorkerTimer() { Stop(); }

void WorkerTimer::StartOnce(std::chrono::milliseconds delay, WorkerThread::Task task) {
  const auto tick = Arm(std::move(task));
  timer_->AsyncWait(static_cast<int>(delay.count()), tick);
}

void WorkerTimer::StartPeriodic(std::chrono::milliseconds interval, WorkerThread::Task task) {
  const auto tick = Arm(std::move(task));
  timer_->StartTimer(static_cast<int>(interval.count()), tick);
}

void WorkerTimer::Stop() {
  if (timer_) timer_->Stop();
  timer_.reset();
  task_.reset();
}

std::function<void()> WorkerTimer::Arm(WorkerThread::Task task) {
  Stop();
  task_ = std::make_shared<WorkerThread::Task>(std::move(task));
  timer_ = std::make_unique<OVRTCMediaSdk::OVRTCTimer>();
  return [&worker = worker_, wanted = std::weak_ptr(task_)] {
    worker.Post([wanted] {
      if (const auto task = wanted.lock()) (*task)();
    });
  };
}
