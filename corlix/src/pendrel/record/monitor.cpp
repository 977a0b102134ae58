#include "pendrel/record/monitor.h"

#include "codec/json_helper.h"
#include "pendrel/pendrel_manager.h"
#include "util/time_helper.h"

namespace Pendrel {
namespace {

const char* TypeOf(const MonitorLog& record) {
  if (record.monitorType == "h5_monitor") return "h5_monitor";
  return record.eventId == "65505" ? "monitor" : "biz_monitor";
}

}  // namespace

std::string MonitorLog::ParamsToJsonStr(const std::string& prefix) const {
  using Biz::JsonHelper;
  Biz::JsonPool pool;
  rapidjson::Document record(rapidjson::kObjectType, pool.get());
  JsonHelper::toJson("timestamp", timestamp, &record);
  JsonHelper::toJson("acs", acs, &record);
  JsonHelper::toJson("vipLayer", vipLayer, &record);
  JsonHelper::toJson("eventId", eventId, &record);
  JsonHelper::toJson("monitorType", monitorType, &record);
  JsonHelper::toJson("pageName", pageName, &record);
  JsonHelper::toJson("eventCode", eventCode, &record);
  for (const auto& [key, value] : args) {
    const std::string name = prefix + key;
    if (!key.empty() && !value.empty() && !record.HasMember(name.c_str()))
      JsonHelper::toJson(name, value, &record);
  }
  return Biz::WriteJson(record);
}

void PendrelMonitor::ReportMonitorLog(const std::string& event_id, const std::string& monitor_type,
                                      const std::string& page_name, const std::string& event_code,
                                      const TextMap& args) {
  PendrelManager& manager = *PendrelManager::GetInstance();
  const int64_t now = Biz::atoll(Biz::TimeHelper::GetCurrentTimestampMs());
  const MonitorLog record{now,        {},  manager.GetUserLevel(), event_id, monitor_type, page_name,
                          event_code, args};
  manager.LogInfo("*", TypeOf(record), kPendrelRealtime, record.ParamsToJsonStr("args_"));
}

}  // namespace Pendrel
