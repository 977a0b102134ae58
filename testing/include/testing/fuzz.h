#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {

/// Each fuzz target defines this. It gets any bytes, and fails by crashing.
void Fuzz(const std::string& input);

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace test_support
