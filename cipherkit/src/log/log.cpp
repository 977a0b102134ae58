#include "log/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "log/log_queue.h"

namespace cipherkit {
namespace {

constexpr char kTag[] = "KVR_CS";

[[gnu::format(printf, 2, 0)]] void WriteLine(int level, const char* format, va_list arguments) {
  if (level < g_log_out_level.load(std::memory_order_relaxed)) return;
  // Malloc, because the queue frees what programs that link it hand over.
  std::unique_ptr<log_record, decltype(&std::free)> record(
      static_cast<log_record*>(std::malloc(sizeof(log_record))), &std::free);
  if (!record) return;

  constexpr int kCapacity = sizeof record->text;
  const int prefix = std::snprintf(record->text, kCapacity, "[%s] ", kTag);
  const int message =
      std::vsnprintf(record->text + prefix, static_cast<size_t>(kCapacity - prefix), format, arguments);
  if (message < 0) {
    std::printf("%s \r\n%s", log_write_too_long, format);
    return;
  }
  record->level = level;
  record->length = prefix + std::min(message, kCapacity - 1 - prefix);
  // Losing a line is better than failing the operation that wrote it.
  queue_put_msg_to_log_queue(record.release());
}

}  // namespace

const char log_write_too_long[] = "Write log is too long !\r\n";

void LogInfo(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteLine(kLogInfo, format, arguments);
  va_end(arguments);
}

void LogWarning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteLine(kLogWarning, format, arguments);
  va_end(arguments);
}

void LogError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteLine(kLogError, format, arguments);
  va_end(arguments);
}

int LogFailure(const char* routine, int code) {
  if (code != 0) LogError("%s Fail ! ret = %d \r\n", routine, code);
  return code;
}

LogScope::LogScope(const char* function) : function_(function) { log_func_in_out(function_, 0); }

LogScope::~LogScope() { log_func_in_out(function_, 1); }

}  // namespace cipherkit

using cipherkit::LogError;
using cipherkit::LogInfo;

void log_trace(const char* function, int line) { LogInfo("%s, %d\r\n", function, line); }

void log_func_in_out(const char* function, int is_exit) {
  LogInfo("%s, %s\r\n", function, is_exit ? "out" : "in");
}

void printdataBuf(const void* data, uint32_t length) {
  constexpr uint32_t kMaxDumpBytes = 1024;
  constexpr uint32_t kBytesPerLine = 16;
  constexpr size_t kCharactersPerByte = sizeof "0x00, " - 1;

  LogError("data len = %d \r\n", static_cast<int>(length));
  if (length > kMaxDumpBytes) {
    LogError("data is too long, just out put the first 1KB. \r\n");
    length = kMaxDumpBytes;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (uint32_t start = 0; start < length; start += kBytesPerLine) {
    char line[kBytesPerLine * kCharactersPerByte + 1];
    for (uint32_t i = 0; i < std::min(kBytesPerLine, length - start); ++i) {
      std::snprintf(line + i * kCharactersPerByte, kCharactersPerByte + 1, "0x%02x, ", bytes[start + i]);
    }
    LogError("%s\r\n", line);
  }
}
