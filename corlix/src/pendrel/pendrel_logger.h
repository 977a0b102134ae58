#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corlix/records.h"
#include "pendrel/pendrel.h"

namespace Pendrel {

using Corlix::TextMap;

/// The one instance of the Pendrel log library. Any thread may call it. The library reports no failures, so
/// an int result is 0 unless it says otherwise.
class PendrelLogger {
 public:
  static constexpr int kNoFileList = -99;

  static PendrelLogger* GetInstance();
  static const char* GetLogLevelName(PendrelLevel level);

  /// The handle, or kPendrelNoHandle.
  int PendrelInit(const std::string& folder, const std::string& text);
  /// Waits for callbacks, as StopSubscribeItem does.
  int PendrelUnInit();
  int GetPendrelHandle() const { return handle_; }
  const char* GetPendrelVersion() const { return GetPendrelVerion(); }

  int SetPendrelPriority(PendrelLevel level);
  int GetPendrelPriority(PendrelLevel& level) const;
  int SetPendrelCommonParams(const TextMap& params);
  int PendrelLogInfo(const std::string& module, const std::string& category, PendrelLevel level,
                     const std::string& file, uint32_t line, const std::string& function,
                     const std::string& message);
  int PendrelFlushFile();
  /// 0 or kNoFileList.
  int GetLocalFileLogFolderList(std::vector<std::string>& files);

  /// The detect id, or kPendrelNoDetection.
  uint32_t StartSubscribeItem(PendrelStorageType storage, PendrelSerializeType serialize, uint32_t id,
                              const LogSubscribeContext& context);
  int StopSubscribeItem(uint32_t detect_id);
  int AddDetectingFilterItem(uint32_t detect_id, const std::string& module, const std::string& category,
                             PendrelLevel level);
  int RemoveDetectingFilterItem(uint32_t detect_id, const std::string& module, const std::string& category,
                                PendrelLevel level);

  /// Runs on the library's thread.
  static void OnHandleUploadPendrelLog(const PendrelSubmitInfo* batch);
  /// Sends the batch once; what fails to arrive is only in the local file.
  static void UpLoadRealtimeLog(const std::string& lines, const LogSubscribeContext& context);
  /// Files leave the machine only on request, through the log controller.
  static void UploadLocalLog(const std::string&, const LogSubscribeContext&) {}

 private:
  std::atomic<int> handle_ = 0;
  std::atomic<PendrelLevel> level_ = kPendrelDebug;
  std::mutex contexts_mutex_;
  /// The user data of each detection, kept until the library can no longer call back with it.
  std::map<uint32_t, std::unique_ptr<LogSubscribeContext>> contexts_;
};

}  // namespace Pendrel
