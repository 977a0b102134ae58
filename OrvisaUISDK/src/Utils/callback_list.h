#pragma once

#include <functional>
#include <map>
#include <mutex>

/// Callbacks that are called in the order of their registration, with no lock held. Thread-safe.
template <typename... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  /// Returns the key for Remove().
  int Add(Callback callback) {
    const std::lock_guard lock(mutex_);
    callbacks_.emplace(++last_key_, std::move(callback));
    return last_key_;
  }

  void Remove(int key) {
    const std::lock_guard lock(mutex_);
    callbacks_.erase(key);
  }

  void Clear() {
    const std::lock_guard lock(mutex_);
    callbacks_.clear();
  }

  size_t size() const {
    const std::lock_guard lock(mutex_);
    return callbacks_.size();
  }

  void Notify(Args... args) const {
    std::unique_lock lock(mutex_);
    const auto callbacks = callbacks_;
    lock.unlock();
    for (const auto& [key, callback] : callbacks) callback(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::map<int, Callback> callbacks_;
  int last_key_ = 0;
};
