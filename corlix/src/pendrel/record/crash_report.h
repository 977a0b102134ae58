#pragma once

#include <string>

namespace Pendrel {

class PendrelCrashReport {
 public:
  static void ReportCrashLog(const std::string& crash_time, const std::string& media_id,
                             const std::string& level, const std::string& module, const std::string& used_cpu,
                             const std::string& total_memory, const std::string& used_memory,
                             const std::string& error_code, const std::string& error_message);
};

}  // namespace Pendrel
