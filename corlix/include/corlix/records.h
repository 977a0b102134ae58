#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corlix {

using TextMap = std::map<std::string, std::string>;

enum class PendrelLogLevel : int32_t {
  kDebug = 1,
  kInfo = 10,
  kWarning = 20,
  kError = 30,
  kFatal = 40,
  kRealtime = 999
};

struct CorlixTraceLogData {
  /// The library fills these three itself, whatever they hold.
  std::string timestamp;
  std::string vipLayer;
  std::string acs;

  std::string clientTraceId;
  std::string traceId;
  std::string module;
  std::string subModule;
  std::string clientBizId;
  std::string bizId;
  std::string eventType;
  std::string eventCode;
  /// Entries with an empty key or value are left out.
  TextMap eventArgs;
};

/// A conversation that a message was forwarded to.
struct CorlixSecurityAuditTargetInfo {
  std::string title;
  std::string cid;
  /// The message's id in that conversation.
  std::string mid;
};

/// A forwarded cloud-drive file.
struct CorlixSecurityAuditForwardDentryId {
  std::string dentryId;
  std::string fileName;
  std::string fileType;
  std::string fileSize;
  bool isCrypted = false;
};

/// A forwarded media file.
struct CorlixSecurityAuditForwardMediaId {
  std::string mediaId;
  std::string fileName;
  std::string fileType;
  std::string fileSize;
  bool isCrypted = false;
};

using ForwardTargets = std::vector<CorlixSecurityAuditTargetInfo>;
using ForwardDentries = std::vector<CorlixSecurityAuditForwardDentryId>;
using ForwardMedia = std::vector<CorlixSecurityAuditForwardMediaId>;

}  // namespace Corlix

namespace Pendrel {

/// What a batch of lines is committed under.
struct LogSubscribeContext {
  std::string bizType;
  std::string extra;
  /// Sent over the long connection only.
  Corlix::TextMap extensions;
};

}  // namespace Pendrel
