#pragma once

#include <mutex>
#include <utility>

/// The process-wide object of a class: made on first use, and again after it was freed.
template <typename Class>
class SharedInstance {
 public:
  static Class* shareInstance() {
    const std::lock_guard lock(mutex_);
    if (!instance_) instance_ = new Class;
    return instance_;
  }

  static void freeInstance() {
    const std::lock_guard lock(mutex_);
    delete std::exchange(instance_, nullptr);
  }

 private:
  static inline std::mutex mutex_;
  static inline Class* instance_ = nullptr;
};
