#include "pendrel/pendrel_logger.h"

#include "client/leaky_instance.h"

namespace Pendrel {

PendrelLogger* PendrelLogger::GetInstance() { return Biz::LeakyInstance<PendrelLogger>(); }

const char* PendrelLogger::GetLogLevelName(PendrelLevel level) {
  constexpr std::pair<PendrelLevel, const char*> kNames[] = {
      {kPendrelDebug, "DEBUG"}, {kPendrelInfo, "INFO"},   {kPendrelWarning, "WARNING"},
      {kPendrelError, "ERROR"}, {kPendrelFatal, "FATAL"}, {kPendrelRealtime, "REALTIME"},
  };
  for (const auto& [known, name] : kNames) {
    if (known == level) return name;
  }
  return "UNKNOWN";
}

int PendrelLogger::PendrelInit(const std::string& folder, const std::string& text) {
  level_ = kPendrelDebug;
  return handle_ = InitPendrel(folder.c_str(), text.c_str(), nullptr, 0);
}

int PendrelLogger::PendrelUnInit() {
  std::unique_lock lock(contexts_mutex_);
  const int handle = handle_.exchange(0);
  decltype(contexts_) in_use_until_closed;
  in_use_until_closed.swap(contexts_);
  lock.unlock();
  UnInitPendrel(handle);
  return 0;
}

int PendrelLogger::SetPendrelPriority(PendrelLevel level) {
  level_ = level;
  SetPendrelLevel(handle_, level);
  return 0;
}

int PendrelLogger::GetPendrelPriority(PendrelLevel& level) const {
  level = level_;
  return 0;
}

int PendrelLogger::SetPendrelCommonParams(const TextMap& params) {
  std::vector<PendrelKeyValuePair> pairs;
  for (const auto& [key, value] : params) pairs.push_back({key.c_str(), kPendrelTextValue, value.c_str()});
  SetPendrelInstanceCommonParams(handle_, pairs.data(), static_cast<uint32_t>(pairs.size()));
  return 0;
}

int PendrelLogger::PendrelLogInfo(const std::string& module, const std::string& category, PendrelLevel level,
                                  const std::string& file, uint32_t line, const std::string& function,
                                  const std::string& message) {
  PendrelLog(handle_, module.c_str(), category.c_str(), level, file.c_str(), line, function.c_str(),
             message.c_str());
  return 0;
}

int PendrelLogger::PendrelFlushFile() {
  PendrelFlush(handle_, 0, 0);
  return 0;
}

int PendrelLogger::GetLocalFileLogFolderList(std::vector<std::string>& files) {
  files.clear();
  uint32_t count = 0;
  char** const list = PendrelGetLogFileList(handle_, &count);
  if (!list) return kNoFileList;
  for (uint32_t i = 0; i < count; ++i) {
    if (!list[i]) continue;
    files.emplace_back(list[i]);
    PendrelFreeMemory(list[i]);
  }
  PendrelFreeMemory(list);
  return 0;
}

uint32_t PendrelLogger::StartSubscribeItem(PendrelStorageType storage, PendrelSerializeType serialize,
                                           uint32_t id, const LogSubscribeContext& context) {
  auto copy = std::make_unique<LogSubscribeContext>(context);
  const std::lock_guard lock(contexts_mutex_);
  const uint32_t detect_id =
      PendrelStartSpecialDetecting(handle_, storage, serialize, id, &OnHandleUploadPendrelLog, copy.get());
  if (detect_id != kPendrelNoDetection) contexts_[detect_id] = std::move(copy);
  return detect_id;
}

int PendrelLogger::StopSubscribeItem(uint32_t detect_id) {
  const int handle = handle_;
  PendrelFinishSpecialDetecting(handle, detect_id);
  const std::lock_guard lock(contexts_mutex_);
  if (handle == handle_) contexts_.erase(detect_id);
  return 0;
}

int PendrelLogger::AddDetectingFilterItem(uint32_t detect_id, const std::string& module,
                                          const std::string& category, PendrelLevel level) {
  const PendrelDetectingFilter filter = {module.c_str(), category.c_str(), level};
  PendrelAddDetectingFilter(handle_, detect_id, &filter);
  return 0;
}

int PendrelLogger::RemoveDetectingFilterItem(uint32_t detect_id, const std::string& module,
                                             const std::string& category, PendrelLevel level) {
  const PendrelDetectingFilter filter = {module.c_str(), category.c_str(), level};
  PendrelRemoveDetectingFilter(handle_, detect_id, &filter);
  return 0;
}

}  // namespace Pendrel
