#pragma once

#include <string>

#include "codec/serializer.h"
#include "corlix/host_proxies.h"
#include "pendrel/pendrel_manager.h"

namespace Pendrel {

/// `extra` is a text that holds the JSON of the record's facts.
struct SecurityAudit {
  std::string operatorType;
  std::string action;
  std::string operatorObject;
  std::string operatorLog;
  std::string extra;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"operatorType", operatorType);
    archive(L"action", action);
    archive(L"operatorObject", operatorObject);
    archive(L"operatorLog", operatorLog);
    archive(L"extra", extra);
  }
};

/// The audit service expects some kinds of record inside this wrapper, and the others bare.
struct SecurityAuditArgs {
  SecurityAudit eventArgs;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"eventArgs", eventArgs);
  }
};

inline std::string Localised(const char* key) {
  return Biz::I18nServiceHostProxy::GetInstance()->GetLocalizedString(key);
}

template <typename Audit>
void WriteAudit(const std::string& tag, const Audit& audit) {
  PendrelManager::GetInstance()->LogInfo(tag, "security_audit", kPendrelRealtime,
                                         rapid_json::CompactJson(audit));
}

}  // namespace Pendrel
