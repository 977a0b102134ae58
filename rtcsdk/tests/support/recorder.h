#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "testing/wait.h"

namespace rtcsdk_test {

/// Collects what other threads report.
template <typename T>
class Recorder {
 public:
  void Add(T value) {
    const std::lock_guard lock(mutex_);
    values_.push_back(std::move(value));
  }

  std::vector<T> All() const {
    const std::lock_guard lock(mutex_);
    return values_;
  }

  /// Everything so far, once there are `count` values or patience has run out.
  std::vector<T> Await(std::size_t count) const {
    static_cast<void>(test_support::WaitUntil([&] { return All().size() >= count; }));
    return All();
  }

  void Clear() {
    const std::lock_guard lock(mutex_);
    values_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> values_;
};

}  // namespace rtcsdk_test
