#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace host {

using Json = nlohmann::json;

/// Reads one JSON value a line from a descriptor that it does not own.
class JsonLineReader {
 public:
  explicit JsonLineReader(int fd) : fd_(fd) {}

  /// Blocks. Nothing at the end of the input; a discarded value for a line that is not JSON.
  std::optional<Json> Read();

 private:
  int fd_;
  std::string unread_;
};

/// False when the reader has gone.
bool WriteJsonLine(int fd, const Json& value);

}  // namespace host
