#include "p2p/base/logging.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace ipc_p2p::logging {
namespace {

std::atomic<int> g_min_level{kLogInfo};
std::atomic<WriteLogMessageFunction> g_adapter{nullptr};

const char* LevelName(int level) {
  constexpr const char* kNames[] = {"INFO", "WARNING", "ERROR", "FATAL"};
  return level < kLogInfo ? "VERBOSE" : kNames[std::min(level, kLogFatal)];
}

std::string LocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                now.tv_nsec / 1000000);
  return text;
}

}  // namespace

void SetMinLogLevel(int level) { g_min_level = std::min(level, kLogFatal); }

bool ShouldCreateLogMessage(int level) { return level >= g_min_level.load(std::memory_order_relaxed); }

void SetWriteLogMessageAdapter(WriteLogMessageFunction adapter) { g_adapter = adapter; }

P2PLogMessage::P2PLogMessage(const char* file, int line, int level)
    : file_(file), line_(line), level_(level) {
  // The application's locale could group digits.
  stream_.imbue(std::locale::classic());
  const char* slash = std::strrchr(file, '/');
  stream_ << '[' << getpid() << ':' << gettid() << ':' << LocalTime() << ':' << LevelName(level) << ':'
          << (slash ? slash + 1 : file) << '(' << line << ")] ";
  prefix_length_ = static_cast<unsigned long>(stream_.tellp());
}

P2PLogMessage::~P2PLogMessage() {
  stream_ << '\n';
  if (const auto adapter = g_adapter.load()) {
    adapter(level_, file_, line_, prefix_length_, stream_.str());
  }
}

}  // namespace ipc_p2p::logging
