#include <optional>

#include "base/strings.h"
#include "client/log_stream.h"
#include "codec/json_helper.h"
#include "pendrel/pendrel_manager.h"
#include "pendrel/user_level.h"

namespace Pendrel {
namespace {

/// The members of a record whose values lead on through the policy, below its type.
struct KeyPath {
  std::string_view type;
  const char* members[3];
};
constexpr KeyPath kKeyPaths[] = {
    {"trace", {"module", "subModule"}},
    {"monitor", {"monitorType", "pageName", "eventCode"}},
    {"biz_monitor", {"eventId", "pageName", "eventCode"}},
    {"security_audit", {}},
    {"crash", {}},
};

std::optional<uint32_t> SampleSizeOf(const std::string& policy) {
  int64_t size = 0;
  if (!base::StringToInt64(policy, &size) || policy.front() == '-' || size > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(size);
}

}  // namespace

struct PendrelManager::FilterConfig {
  explicit FilterConfig(std::string config) : text(std::move(config)), parsed(Biz::ParseJson(text, &root)) {}

  const std::string text;
  rapidjson::Document root;
  const bool parsed;
};

std::shared_ptr<const PendrelManager::FilterConfig> PendrelManager::GetLogFilterConfig() {
  std::string text = Biz::ConfigCenterProxy::GetInstance()->GetLocalConfigStringEx("px_pendrel_config");
  std::unique_lock lock(mutex_);
  if (!filter_config_ || filter_config_->text != text)
    filter_config_ = std::make_shared<FilterConfig>(std::move(text));
  std::shared_ptr<const FilterConfig> config = filter_config_;
  lock.unlock();
  if (!config->parsed) Biz::ErrorLine() << "parse pendrel config failed!";
  return config;
}

bool PendrelManager::GetFilterKeys(const std::string& type, const rapidjson::Value& record,
                                   std::vector<std::string>& keys) {
  keys.clear();
  keys.reserve(1 + std::size(kKeyPaths[0].members));
  keys.push_back(type);
  for (const KeyPath& path : kKeyPaths) {
    if (path.type != type) continue;
    for (const char* member : path.members) {
      if (!member) break;
      const rapidjson::Value& value = Biz::MemberOf(record, member);
      if (!value.IsString()) break;
      keys.emplace_back(value.GetString());
    }
    return true;
  }
  return false;
}

// Deployed policies count on the quirks of this walk: a key without a match is tried again one key later at
// the same level, a member that is no policy hides "default", and the "default" below the last key is never
// read.
bool PendrelManager::ShouldRealTimeUpload(const std::string& type, const rapidjson::Value& record) {
  const std::shared_ptr<const FilterConfig> config = GetLogFilterConfig();
  const rapidjson::Value* level = &config->root;
  if (!level->IsObject()) return false;
  std::vector<std::string> keys;
  GetFilterKeys(type, record, keys);
  for (const std::string& key : keys) {
    const bool named = level->HasMember(key.c_str());
    const rapidjson::Value& entry = Biz::MemberOf(*level, named ? key.c_str() : "default");
    if (entry.IsString() || entry.IsArray()) return PolicyFromConfig(entry);
    if (named && entry.IsObject()) level = &entry;
  }
  return false;
}

bool PendrelManager::PolicyFromConfig(const rapidjson::Value& policy) {
  // Without recursion, since the nesting comes from a server.
  std::vector<const rapidjson::Value*> pending = {&policy};
  while (!pending.empty()) {
    const rapidjson::Value& value = *pending.back();
    pending.pop_back();
    if (value.IsString() && PolicyFromConfig(std::string(value.GetString())) == kHolds) return true;
    if (!value.IsArray()) continue;
    for (const rapidjson::Value& element : value.GetArray()) pending.push_back(&element);
  }
  return false;
}

PendrelManager::PolicyResult PendrelManager::PolicyFromConfig(const std::string& policy) {
  const auto result = [](bool holds) { return holds ? kHolds : kDoesNotHold; };
  if (policy == "all") return kHolds;
  if (policy == "notvip") return result(RankOf(GetUserLevel()) == 0);
  if (const int needed = RankOf(policy)) return result(RankOf(GetUserLevel()) >= needed);
  const std::optional<uint32_t> sample_size = SampleSizeOf(policy);
  if (!sample_size) return kNotAPolicy;
  const std::lock_guard lock(mutex_);
  return result(draw_ < *sample_size);
}

}  // namespace Pendrel
