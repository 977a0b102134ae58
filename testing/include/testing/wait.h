#pragma once

#include <chrono>
#include <thread>

namespace test_support {

/// Only a failing test waits this long, so it is sized for a busy machine under sanitizers.
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

/// Polls until the condition holds; false when it never did.
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition condition, std::chrono::milliseconds limit = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace test_support
