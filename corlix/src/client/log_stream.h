#pragma once

#include <string>
#include <string_view>

#include "corlix/host_proxies.h"

namespace Biz {

/// Collects one diagnostic line and hands it to the host's log service when destroyed.
class LogStream {
 public:
  explicit LogStream(Corlix::CorlixLogLevel level) : level_(level) {}
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;
  ~LogStream() { CustomLogServiceHostProxy::GetInstance()->CustomLogService(level_, line_); }

  LogStream& operator<<(std::string_view text) {
    line_ += text;
    return *this;
  }
  LogStream& operator<<(int64_t number) { return *this << std::to_string(number); }

 private:
  std::string line_;
  const Corlix::CorlixLogLevel level_;
};

inline LogStream InfoLine() { return LogStream(Corlix::CorlixLogLevel::kInfo); }
inline LogStream ErrorLine() { return LogStream(Corlix::CorlixLogLevel::kError); }

}  // namespace Biz
