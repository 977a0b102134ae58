#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// For benchmarks only: a test never measures time.
namespace test_support {

/// By the wall clock.
template <typename Work>
double SecondsOf(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The median of that many measurements, which another process's time slice does not distort.
template <typename Measure>
double MedianOf(int rounds, Measure measure) {
  std::vector<double> results(rounds);
  std::generate(results.begin(), results.end(), measure);
  std::sort(results.begin(), results.end());
  return results[rounds / 2];
}

}  // namespace test_support
