#pragma once

#include <cstdint>
#include <string>

#include "corlix/records.h"

namespace Pendrel {

using Corlix::TextMap;

struct MonitorLog {
  int64_t timestamp = 0;
  std::string acs;
  std::string vipLayer;
  std::string eventId;
  std::string monitorType;
  std::string pageName;
  std::string eventCode;
  TextMap args;

  /// One flat object: each argument is a member, named by the prefix and its key, unless that name is taken.
  std::string ParamsToJsonStr(const std::string& prefix) const;
};

class PendrelMonitor {
 public:
  static void ReportMonitorLog(const std::string& event_id, const std::string& monitor_type,
                               const std::string& page_name, const std::string& event_code,
                               const TextMap& args);
};

}  // namespace Pendrel
