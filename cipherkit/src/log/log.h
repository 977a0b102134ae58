#pragma once

// Writing log lines. Any thread may write, also before lib_so_init, and never waits for the host.
// Messages are printf formats that bring their own "\r\n". Never log a key or plaintext.

#include <cstdint>

#include "cipherkit/linkage.h"

namespace cipherkit {

[[gnu::format(printf, 1, 2)]] void LogInfo(const char* format, ...);     // level 1
[[gnu::format(printf, 1, 2)]] void LogWarning(const char* format, ...);  // level 3
[[gnu::format(printf, 1, 2)]] void LogError(const char* format, ...);    // level 4

/// Passes on the code of a routine, after an error line when it is not 0.
int LogFailure(const char* routine, int code);

/// Logs the entry line of `function` now and its exit line at the end of the scope.
class LogScope {
 public:
  explicit LogScope(const char* function);
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  const char* function_;
};

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

void log_trace(const char* function, int line);
void log_func_in_out(const char* function, int is_exit);

/// Dumps the first 1024 bytes in hexadecimal, at level 4.
void printdataBuf(const void* data, uint32_t length);

CIPHERKIT_END_EXPORTS
