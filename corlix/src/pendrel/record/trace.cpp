#include "pendrel/record/trace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "pendrel/pendrel_manager.h"
#include "util/time_helper.h"

namespace Pendrel {
namespace {

constexpr std::pair<const char*, std::string TraceLogData::*> kTexts[] = {
    {"timestamp", &TraceLogData::timestamp},
    {"vipLayer", &TraceLogData::vipLayer},
    {"acs", &TraceLogData::acs},
    {"clientTraceId", &TraceLogData::clientTraceId},
    {"traceId", &TraceLogData::traceId},
    {"module", &TraceLogData::module},
    {"subModule", &TraceLogData::subModule},
    {"clientBizId", &TraceLogData::clientBizId},
    {"bizId", &TraceLogData::bizId},
    {"eventType", &TraceLogData::eventType},
    {"eventCode", &TraceLogData::eventCode},
};

/// Traces are the most frequent records, so they are written straight to text, without a document.
class ObjectOfTexts {
 public:
  ObjectOfTexts() { writer_.StartObject(); }

  void Add(const char* name, const char* text) {
    writer_.Key(name);
    writer_.String(text);
  }

  const char* Finish() {
    writer_.EndObject();
    return buffer_.GetString();
  }

 private:
  rapidjson::StringBuffer buffer_{nullptr, 1000};
  rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

void StampAndWrite(TraceLogData trace, PendrelLevel level) {
  PendrelManager& manager = *PendrelManager::GetInstance();
  trace.timestamp = Biz::TimeHelper::GetCurrentTimestampMs();
  trace.vipLayer = manager.GetUserLevel();
  manager.LogInfo("*", "trace", level, TraceLogData::ParamsToJsonStr(trace));
}

}  // namespace

std::string TraceLogData::ParamsToJsonStr(const TraceLogData& trace) {
  ObjectOfTexts args;
  for (const auto& [key, value] : trace.eventArgs) {
    if (!key.empty() && !value.empty()) args.Add(key.c_str(), value.c_str());
  }
  ObjectOfTexts record;
  for (const auto& [name, member] : kTexts) record.Add(name, (trace.*member).c_str());
  record.Add("eventArgs", args.Finish());
  return record.Finish();
}

void PendrelTrace::ReportTraceLog(const std::string& client_trace_id, const std::string& trace_id,
                                  const std::string& module, const std::string& sub_module,
                                  const std::string& client_biz_id, const std::string& biz_id,
                                  const std::string& event_type, const std::string& event_code,
                                  const TextMap& event_args) {
  StampAndWrite({{{},
                  {},
                  {},
                  client_trace_id,
                  trace_id,
                  module,
                  sub_module,
                  client_biz_id,
                  biz_id,
                  event_type,
                  event_code,
                  event_args}},
                kPendrelRealtime);
}

void PendrelTrace::UploadLogTraceReport(const std::string& event, const std::string& biz_id,
                                        const TextMap& args) {
  TraceLogData trace;
  trace.module = "corlix";
  trace.subModule = "uploadLog";
  trace.bizId = biz_id;
  trace.eventCode = event;
  trace.eventArgs = args;
  StampAndWrite(std::move(trace), kPendrelInfo);
}

std::function<void(const std::string& event)> PendrelTrace::UploadLogTracer(const std::string& biz_id) {
  return [biz_id](const std::string& event) { UploadLogTraceReport(event, biz_id, {}); };
}

}  // namespace Pendrel
