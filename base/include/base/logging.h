#pragma once

#include <sstream>

namespace base {

enum class LogSeverity { INFO, WARNING, ERROR };

/// Collects one line and writes it to standard error in one piece when destroyed.
class LogMessage {
 public:
  LogMessage(LogSeverity severity, const char* file, int line);
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  std::ostringstream stream_;
};

}  // namespace base

// Not called LOG, which is glog's name in the meeting libraries.
#define BASE_LOG(severity) ::base::LogMessage(::base::LogSeverity::severity, __FILE__, __LINE__).stream()
