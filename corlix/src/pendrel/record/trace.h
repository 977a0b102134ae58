#pragma once

#include <functional>
#include <string>

#include "corlix/records.h"

namespace Pendrel {

using Corlix::TextMap;

struct TraceLogData : Corlix::CorlixTraceLogData {
  /// Every member is a text, "timestamp" too; "eventArgs" is a text that holds JSON.
  static std::string ParamsToJsonStr(const TraceLogData& trace);
};

class PendrelTrace {
 public:
  static void ReportTraceLog(const std::string& client_trace_id, const std::string& trace_id,
                             const std::string& module, const std::string& sub_module,
                             const std::string& client_biz_id, const std::string& biz_id,
                             const std::string& event_type, const std::string& event_code,
                             const TextMap& event_args);
  /// One step of a log upload.
  static void UploadLogTraceReport(const std::string& event, const std::string& biz_id, const TextMap& args);
  /// The same without arguments, for the gateway, which lies below this folder and sees it only so.
  static std::function<void(const std::string& event)> UploadLogTracer(const std::string& biz_id);
};

}  // namespace Pendrel
