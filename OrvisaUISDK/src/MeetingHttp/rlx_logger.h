#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

enum OVMonitorLevel : int {
  kMonitorLevelNone = 0,
  kMonitorLevelTrace = 1,
  kMonitorLevelDebug = 2,
  kMonitorLevelInfo = 3,
  kMonitorLevelWarn = 4,
  kMonitorLevelError = 5,
  kMonitorLevelFatal = 6,
};

enum OVMonitorGroupType : int {
  kMonitorGroupNone = 0,
  kMonitorGroupAction = 1,
  kMonitorGroupEvent = 2,
  kMonitorGroupError = 3,
};

/// An object that names its event in "value". Numbers and arrays at its top travel empty, so write
/// numbers as text.
using OVMonitorRecord = nlohmann::json;

/// Sends monitoring records to the cloud log store, one GET each, and reads no answer. Thread-safe.
class OVRLXLogger {
 public:
  static OVRLXLogger* GetInstance();

  OVRLXLogger();

  /// The members of `commonFieldsText`, a JSON object, override those of every record. An empty
  /// or unparsable text keeps the earlier ones.
  void InitRLXLoggerWithParam(const std::string& trackUrl, const std::string& meetingId,
                              const std::string& roomId, const std::string& memberUuid,
                              const std::string& userId, const std::string& userName,
                              const std::string& meeting, const std::string& traceId,
                              const std::string& clientAppId, const std::string& commonFieldsText);
  void SetSessionId(const std::string& sessionId);

  /// Completes the record in place and sends it. Does nothing until there is a track URL.
  void CommitMonitor(OVMonitorLevel level, OVMonitorGroupType group, OVMonitorRecord& record);

  void PrintTrace(const std::string& /*text*/) {}
  static std::string GetRlxTime();
  static std::string GetTimeZoneSpan();

 private:
  std::mutex mutex_;  // Guards every field.
  std::string track_url_;
  nlohmann::json identity_;
  nlohmann::json common_fields_;
};

/// The usual pairs of level and group.
namespace monitor {

void Action(OVMonitorRecord record);
void Event(OVMonitorRecord record);
void Error(OVMonitorRecord record);

}  // namespace monitor
