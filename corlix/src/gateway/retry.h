#pragma once

#include <optional>

#include "gateway/error_result.h"

namespace Corlix {

/// What an operation told its callbacks; both are empty when it called neither.
struct Answer {
  std::optional<std::string> text;
  std::optional<Biz::ErrorResult> error;
};

/// Runs the blocking `operation(ok, fail)` again while it fails, three times at most. Gives the last answer.
template <typename Operation>
Answer TryThreeTimes(Operation operation) {
  Answer answer;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    answer = {};
    operation([&](const std::string& text) { answer.text = text; },
              [&](const Biz::ErrorResult& error) { answer.error = error; });
    if (!answer.error) break;
  }
  return answer;
}

}  // namespace Corlix
