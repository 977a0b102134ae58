#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corlix/records.h"
#include "pendrel/pendrel.h"

namespace Pendrel {

using Corlix::TextMap;

struct LogSubscribeInfo {
  bool active;
  PendrelStorageType storage;
  PendrelSerializeType serialize;
  LogSubscribeContext context;
  /// The current filter.
  std::string module = {};
  std::string category = {};
  PendrelLevel level = kPendrelDebug;
};

/// Every record passes through here. It is written under its own type, which a subscription then uploads, or
/// under "local", as the policy decides. Any thread may call it; ICorlixPendrel describes the shared calls.
class PendrelManager {
 public:
  enum PolicyResult { kNotAPolicy = 0, kHolds = 1, kDoesNotHold = 2 };

  static PendrelManager* GetInstance();

  void Init(const std::string& folder, const std::string& text);
  void UnInit();
  const char* GetPendrelVersion() const;
  void SetPriority(PendrelLevel level);
  void GetPriority(PendrelLevel& level);
  void Flush();
  /// True when the record went to the log library.
  bool LogInfo(const std::string& tag, const std::string& type, PendrelLevel level,
               const std::string& record);

  void SetCommonParams(const TextMap& params);
  void GetCommonParams(TextMap& params);
  void SetUserData(const std::string& key, const std::string& value);
  bool GetUserData(const std::string& key, std::string& value);
  /// Empty when there is none.
  std::string GetUserLevel();

  void StartAllSubscribe();
  /// The detect id, or kPendrelNoDetection.
  uint32_t StartSubscribe(PendrelStorageType storage, PendrelSerializeType serialize, uint32_t id,
                          const LogSubscribeContext& context, const std::string& module,
                          const std::string& category, PendrelLevel level);
  void StopSubscribe(uint32_t detect_id);
  void AddDetectingFilter(uint32_t detect_id, const std::string& module, const std::string& category,
                          PendrelLevel level);
  void RemoveDetectingFilter(uint32_t detect_id, const std::string& module, const std::string& category,
                             PendrelLevel level);

  bool ShouldRealTimeUpload(const std::string& type, const rapidjson::Value& record);
  PolicyResult PolicyFromConfig(const std::string& policy);
  /// A text, or arrays of texts of which one must hold.
  bool PolicyFromConfig(const rapidjson::Value& policy);
  /// The record's path through the policy. False, with the type alone, for a type without a path of its own.
  static bool GetFilterKeys(const std::string& type, const rapidjson::Value& record,
                            std::vector<std::string>& keys);

 private:
  /// While closing, the manager takes no records and cannot be opened again yet.
  enum class State { kClosed, kOpen, kClosing };
  struct FilterConfig;

  bool IsOpen() const;
  /// Asks the host every time, but parses only a text that has changed.
  std::shared_ptr<const FilterConfig> GetLogFilterConfig();
  /// Both need the mutex held.
  void StoreCommonParams(const TextMap& params);
  void ApplyCommonParams(const TextMap& params);

  /// Guards all below. Never held while calling the host or waiting for a callback, which may log again.
  mutable std::mutex mutex_;
  State state_ = State::kClosed;
  /// From 1 to 10000; decides whether this run belongs to a sample.
  uint32_t draw_ = 0;
  /// By category and module.
  std::map<std::pair<std::string, std::string>, uint32_t> subscription_keys_;
  std::map<uint32_t, LogSubscribeInfo> subscriptions_;
  TextMap common_params_;
  TextMap user_data_;
  std::shared_ptr<const FilterConfig> filter_config_;
};

}  // namespace Pendrel
