#include "qnextension/log/log_service.h"

#include <cstdarg>
#include <cstdio>

namespace qnextension {
namespace {

class QNExtensionLogServiceImpl final : public QNExtensionLogService {
 public:
  bool RegisterLogger(IQNExtensionLogger* logger) override {
    IQNExtensionLogger* none = nullptr;
    logger_ptr_.compare_exchange_strong(none, logger);
    return logger != nullptr;
  }

  void LogMessage(int level, const char* format, ...) override {
    IQNExtensionLogger* const logger = logger_ptr_;
    if (!logger) return;
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    logger->Log(level, std::string("[QNExtension] ") + message);
  }

 private:
  std::atomic<IQNExtensionLogger*> logger_ptr_{nullptr};
};

}  // namespace

QNExtensionLogService* QNExtensionLogService::GetInstance() {
  static QNExtensionLogServiceImpl instance;
  return &instance;
}

}  // namespace qnextension
