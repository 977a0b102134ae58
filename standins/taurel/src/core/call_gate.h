#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace taurel {

/// Guards the calls that one thread makes into an object of the application, so that another thread
/// can end them and know that none is still running. No lock is held during a call.
class CallGate {
 public:
  template <typename Function>
  void Run(const Function& function) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      caller_ = std::this_thread::get_id();
    }
    function();
    std::lock_guard lock(mutex_);
    caller_ = {};
    idle_.notify_all();
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }

  /// Does not wait when it is made from within the guarded call.
  void CloseAndWait() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    idle_.wait(lock,
               [this] { return caller_ == std::thread::id() || caller_ == std::this_thread::get_id(); });
  }

  /// No call is running and none will.
  bool finished() const {
    std::lock_guard lock(mutex_);
    return closed_ && caller_ == std::thread::id();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  bool closed_ = false;
  std::thread::id caller_;
};

}  // namespace taurel
