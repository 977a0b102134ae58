#pragma once

#include <glog/logging.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace test_support {

/// Keeps every line that any thread logs while it lives.
class LogCopy : public google::LogSink {
 public:
  /// `on_line` runs under the log's lock: it must neither log nor take another.
  explicit LogCopy(std::function<void(std::string_view)> on_line = {}) : on_line_(std::move(on_line)) {
    google::AddLogSink(this);
  }
  ~LogCopy() override { google::RemoveLogSink(this); }

  void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
            const char* message, size_t length) override {
    if (on_line_) on_line_({message, length});
    const std::lock_guard lock(mutex_);
    text_.append(message, length) += '\n';
  }

  std::string text() {
    const std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  const std::function<void(std::string_view)> on_line_;
  std::mutex mutex_;
  std::string text_;
};

}  // namespace test_support
