#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "corlix/export.h"

namespace Corlix {

/// A server's request for the local logs. Its JSON form has members of the same names.
struct LogConfig {
  int32_t logId = 0;
  /// The window, in milliseconds since the epoch. A task without them gets local midnight and now.
  int64_t startTime = 0;
  int64_t endTime = 0;
  std::string networkEnv;
  /// The status report of a "pull" task names the id; that of a "push" task, the default, names the window.
  std::string taskType;
  std::string customParam;
  std::string logSwitch;
  std::string timestamp;
};

class CORLIX_API ICorlixLog {
 public:
  using Callback = std::function<void(const std::string& text)>;

  static ICorlixLog* GetInstance();

  /// Zips the log files whose life touches the window of `config` (a LogConfig as JSON, or empty), uploads
  /// the archive and reports that, trying each step up to three times. One of the callbacks runs before it
  /// returns, unless the report went to the host's operations service; either may be empty. Runs must not
  /// overlap.
  void UploadLocalLog(const std::string& config, Callback ok, Callback fail);
};

}  // namespace Corlix
