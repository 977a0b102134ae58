#include <algorithm>

#include "client/log_stream.h"
#include "codec/json_helper.h"
#include "pendrel/pendrel_logger.h"
#include "pendrel/pendrel_manager.h"

namespace Pendrel {
namespace {

/// Shared by all subscriptions; the library tells them apart by detect id.
constexpr uint32_t kSubscriptionId = 30;

}  // namespace

void PendrelManager::StartAllSubscribe() {
  if (!IsOpen()) return;
  LogSubscribeContext context;
  GetCommonParams(context.extensions);

  const std::string config =
      Biz::ConfigCenterProxy::GetInstance()->GetLocalConfigStringEx("pendrel_subscribe_types");
  rapidjson::Document root;
  if (!Biz::ParseJson(config, &root) || !root.IsObject()) {
    Biz::ErrorLine() << "parse pendrel subscribe type failed!";
    return;
  }
  const rapidjson::Value& types = Biz::MemberOf(root, "subscribe_type");
  if (!types.IsArray()) return;
  for (const rapidjson::Value& type : types.GetArray()) {
    if (!Biz::JsonHelper::fromJson(type, &context.bizType)) continue;
    StartSubscribe(kPendrelStorageMemory, kPendrelSerializeJson, kSubscriptionId, context, "*",
                   context.bizType, kPendrelInfo);
  }
}

uint32_t PendrelManager::StartSubscribe(PendrelStorageType storage, PendrelSerializeType serialize,
                                        uint32_t id, const LogSubscribeContext& context,
                                        const std::string& module, const std::string& category,
                                        PendrelLevel level) {
  std::unique_lock lock(mutex_);
  const uint32_t detect_id =
      PendrelLogger::GetInstance()->StartSubscribeItem(storage, serialize, id, context);
  if (detect_id == kPendrelNoDetection) {
    lock.unlock();
    Biz::ErrorLine() << "Pendrel start subscribe failed!";
    return detect_id;
  }
  subscription_keys_.try_emplace({category, module}, detect_id);
  subscriptions_.try_emplace(detect_id, LogSubscribeInfo{true, storage, serialize, context});
  lock.unlock();
  AddDetectingFilter(detect_id, module, category, level);
  return detect_id;
}

void PendrelManager::StopSubscribe(uint32_t detect_id) {
  PendrelLogger::GetInstance()->StopSubscribeItem(detect_id);
  const std::lock_guard lock(mutex_);
  subscriptions_.erase(detect_id);
  const auto key = std::find_if(subscription_keys_.begin(), subscription_keys_.end(),
                                [&](const auto& entry) { return entry.second == detect_id; });
  if (key != subscription_keys_.end()) subscription_keys_.erase(key);
}

void PendrelManager::AddDetectingFilter(uint32_t detect_id, const std::string& module,
                                        const std::string& category, PendrelLevel level) {
  PendrelLogger::GetInstance()->AddDetectingFilterItem(detect_id, module, category, level);
  const std::lock_guard lock(mutex_);
  if (const auto found = subscriptions_.find(detect_id); found != subscriptions_.end()) {
    found->second.module = module;
    found->second.category = category;
    found->second.level = level;
  }
}

void PendrelManager::RemoveDetectingFilter(uint32_t detect_id, const std::string& module,
                                           const std::string& category, PendrelLevel level) {
  PendrelLogger::GetInstance()->RemoveDetectingFilterItem(detect_id, module, category, level);
  const std::lock_guard lock(mutex_);
  if (const auto found = subscriptions_.find(detect_id); found != subscriptions_.end()) {
    found->second.module.clear();
    found->second.category.clear();
  }
}

}  // namespace Pendrel
