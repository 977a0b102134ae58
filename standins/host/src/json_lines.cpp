/*
 * Cuts the bytes of a descriptor into lines, one JSON value each, and keeps what was read beyond a
 * line for the next call.
 */
#include "json_lines.h"

#include <unistd.h>

#include "base/file_util.h"

namespace host {

std::optional<Json> JsonLineReader::Read() {
  size_t end;
  while ((end = unread_.find('\n')) == std::string::npos) {
    char buffer[4096];
    const ssize_t count = TEMP_FAILURE_RETRY(::read(fd_, buffer, sizeof buffer));
    // A read error counts as the end too.
    if (count <= 0) return std::nullopt;
    unread_.append(buffer, static_cast<size_t>(count));
  }
  Json value = Json::parse(unread_.substr(0, end), nullptr, /*allow_exceptions=*/false);
  unread_.erase(0, end + 1);
  return value;
}

bool WriteJsonLine(int fd, const Json& value) {
  // Invalid UTF-8 is replaced, because `dump` would otherwise throw.
  return base::WriteFileDescriptor(fd, value.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
}

}  // namespace host
