#include "MeetingHttp/rlx_logger.h"

#include <glog/logging.h>

#include <QCoreApplication>

#include "MeetingHttp/meeting_http.h"
#include "MeetingHttp/object_thread.h"
#include "Utils/SysInfo/system_info.h"
#include "Utils/json_values.h"

namespace {

using nlohmann::json;

constexpr const char* kLevelNames[] = {"none", "trace", "debug", "info", "warn", "error", "fatal"};
constexpr const char* kGroupNames[] = {"none", "action", "event", "error"};

template <size_t kCount>
void WriteName(json& record, const char* key, const char* const (&names)[kCount], int value) {
  if (value >= 0 && static_cast<size_t>(value) < kCount) record[key] = names[value];
}

void Send(const std::string& track_url, const std::string& record) {
  QCoreApplication* const application = QCoreApplication::instance();
  if (!application) return;
  RunOnThreadOf(application,
                [url = QString::fromStdString(track_url), text = QString::fromStdString(record)] {
                  if (auto* const http = MeetingHttp::GetInstance()) http->SendLogMsgToRlx(url, text);
                });
}

}  // namespace

OVRLXLogger* OVRLXLogger::GetInstance() {
  static OVRLXLogger instance;
  return &instance;
}

OVRLXLogger::OVRLXLogger() {
  std::string model;
  std::string os;
  GetSystemInfo(model, os);
  LOG(INFO) << "computer_model_info:" << model << ", os_info:" << os;
  // The log store knows this client by the one agent name, on every platform.
  identity_ = {{"agent", "OrvisaUISDK_Windows"}, {"computerModel", model},
               {"module", "conference"},         {"os", os},
               {"project", "ecology"},           {"sessionId", ""},
               {"timeZone", GetTimeZoneSpan()},  {"version", "1.3.2"}};
}

void OVRLXLogger::InitRLXLoggerWithParam(const std::string& trackUrl, const std::string& meetingId,
                                         const std::string& roomId, const std::string& memberUuid,
                                         const std::string& userId, const std::string& userName,
                                         const std::string& meeting, const std::string& traceId,
                                         const std::string& clientAppId,
                                         const std::string& commonFieldsText) {
  json common_fields = json_values::Parse(commonFieldsText);
  const std::lock_guard lock(mutex_);
  track_url_ = trackUrl;
  identity_.update(json{{"meetingId", meetingId},
                        {"roomId", roomId},
                        {"memberUUid", memberUuid},
                        {"userId", userId},
                        {"userName", userName},
                        {"meeting", meeting},
                        {"traceId", traceId},
                        {"clientAppId", clientAppId}});
  if (!common_fields.is_null()) common_fields_ = std::move(common_fields);
}

void OVRLXLogger::SetSessionId(const std::string& sessionId) {
  const std::lock_guard lock(mutex_);
  identity_["sessionId"] = sessionId;
}

void OVRLXLogger::CommitMonitor(OVMonitorLevel level, OVMonitorGroupType group, json& record) {
  if (!record.is_object() && !record.is_null()) return;
  std::unique_lock lock(mutex_);
  const std::string track_url = track_url_;
  if (track_url.empty()) return;
  WriteName(record, "level", kLevelNames, level);
  WriteName(record, "topic", kGroupNames, group);
  record.update(identity_);
  record["time"] = GetRlxTime();
  if (common_fields_.is_object()) record.update(common_fields_);
  lock.unlock();
  Send(track_url, json_values::Dump(record));
}

std::string OVRLXLogger::GetRlxTime() { return FormatLocalTime("%Y-%m-%d %H:%M:%S"); }

std::string OVRLXLogger::GetTimeZoneSpan() { return ::GetTimeZoneSpan(); }

namespace monitor {

void Action(json record) {
  OVRLXLogger::GetInstance()->CommitMonitor(kMonitorLevelInfo, kMonitorGroupAction, record);
}

void Event(json record) {
  OVRLXLogger::GetInstance()->CommitMonitor(kMonitorLevelInfo, kMonitorGroupEvent, record);
}

void Error(json record) {
  OVRLXLogger::GetInstance()->CommitMonitor(kMonitorLevelError, kMonitorGroupError, record);
}

}  // namespace monitor
