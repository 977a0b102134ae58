#pragma once

#include <string>

#include "base/file_path.h"
#include "corlix/log.h"
#include "gateway/error_result.h"
#include "util/minizip_helper.h"

namespace Corlix {

/// The work behind ICorlixLog. One run at a time, all of it on the caller's thread.
class CorlixLogController {
 public:
  static CorlixLogController* GetInstance();

  void UploadLocalLog(const std::string& config, const Biz::TextCallback& ok, const Biz::TextCallback& fail);

 private:
  void HandleLogConfig(const std::string& config);
  /// Calls exactly one of the callbacks before it returns.
  void UploadLogFile(const std::string& path, const Biz::TextCallback& ok, const Biz::FailCallback& fail);

  bool BuildArchive(const base::FilePath& path);
  void AddUserLocalLog(Biz::MinizipHelper& archive);
  void AddPendrelLog(Biz::MinizipHelper& archive);
  void AddOrvisaLogs(Biz::MinizipHelper& archive);
  void DoAddLogFileToZip(const base::FilePath& folder, const char* pattern, Biz::MinizipHelper& archive);
  static bool ShouldUploadFile(const base::FilePath& path, int64_t start_ms, int64_t end_ms);

  LogConfig task_;
  std::string trace_id_;
};

}  // namespace Corlix
