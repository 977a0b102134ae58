#pragma once

#include <future>

#include "../host/folder_host.h"
#include "testing/wait.h"

namespace library_test {

/// Keeps the control thread in the next write to storage until it is released.
class HeldControlThread {
 public:
  HeldControlThread() {
    test_host::HoldNextWrite([this] {
      held_.set_value();
      release_.wait();
    });
  }

  /// Whether the control thread got there.
  bool Reached() { return held_.get_future().wait_for(test_support::kPatience) == std::future_status::ready; }
  void Release() { released_.set_value(); }

 private:
  std::promise<void> held_;
  std::promise<void> released_;
  std::shared_future<void> release_ = released_.get_future().share();
};

}  // namespace library_test
