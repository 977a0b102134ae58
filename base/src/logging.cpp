#include "base/logging.h"

#include <unistd.h>

#include <ctime>
#include <iomanip>

#include "base/file_util.h"

namespace base {

LogMessage::LogMessage(LogSeverity severity, const char* file, int line) {
  constexpr const char* kSeverityNames[] = {"INFO", "WARNING", "ERROR"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  stream_ << '[' << std::put_time(&local, "%m%d/%H%M%S") << ':' << kSeverityNames[static_cast<int>(severity)]
          << ':' << FilePath(file).BaseName().value() << '(' << line << ")] ";
}

LogMessage::~LogMessage() {
  stream_ << '\n';
  WriteFileDescriptor(STDERR_FILENO, stream_.str());
}

}  // namespace base
