#pragma once

#include <string>

#include "quibop/extension_manager.h"

namespace qnextension {

/// Hands the module's messages to the host's logger; without one they are dropped.
class QNExtensionLogService {
 public:
  static QNExtensionLogService* GetInstance();

  /// The first logger stays.
  virtual bool RegisterLogger(IQNExtensionLogger* logger) = 0;
  virtual void LogMessage(int level, const char* format, ...) = 0;
};

inline const char* LogArgument(const std::string& text) { return text.c_str(); }
inline const char* LogArgument(const char* text) { return text; }
inline const char* LogArgument(bool flag) { return flag ? "true" : "false"; }
inline int LogArgument(size_t count) { return static_cast<int>(count); }

/// Texts and flags fill "%s", counts "%d".
template <typename... Arguments>
void Log(const char* format, const Arguments&... arguments) {
  QNExtensionLogService::GetInstance()->LogMessage(QNLOG_INFO, format, LogArgument(arguments)...);
}

/// Every outcome is one log line and a flag; these two give both.
template <typename... Arguments>
bool Succeed(const char* format, const Arguments&... arguments) {
  Log(format, arguments...);
  return true;
}

template <typename... Arguments>
bool Fail(const char* format, const Arguments&... arguments) {
  Log(format, arguments...);
  return false;
}

}  // namespace qnextension
