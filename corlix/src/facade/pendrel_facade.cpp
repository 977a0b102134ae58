#include "client/leaky_instance.h"
#include "corlix/pendrel.h"
#include "corlix/security_audit.h"
#include "pendrel/pendrel_logger.h"
#include "pendrel/pendrel_manager.h"
#include "pendrel/record/crash_report.h"
#include "pendrel/record/monitor.h"
#include "pendrel/record/trace.h"

namespace Corlix {
namespace {

using Audit = Pendrel::PendrelSecurityAudit;

Pendrel::PendrelManager& Manager() { return *Pendrel::PendrelManager::GetInstance(); }

}  // namespace

ICorlixPendrel* ICorlixPendrel::GetInstance() { return Biz::LeakyInstance<ICorlixPendrel>(); }

const char* ICorlixPendrel::GetPendrelVersion() const { return Manager().GetPendrelVersion(); }

void ICorlixPendrel::Init(const std::string& folder, const std::string& text) {
  Manager().Init(folder, text);
}

void ICorlixPendrel::UnInit() { Manager().UnInit(); }

void ICorlixPendrel::SetPriority(PendrelLogLevel level) {
  Manager().SetPriority(static_cast<PendrelLevel>(level));
}

void ICorlixPendrel::GetPriority(PendrelLogLevel& level) {
  auto current = static_cast<PendrelLevel>(level);
  Manager().GetPriority(current);
  level = static_cast<PendrelLogLevel>(current);
}

void ICorlixPendrel::SetCommonParams(const TextMap& params) { Manager().SetCommonParams(params); }

void ICorlixPendrel::GetCommonParams(TextMap& params) { Manager().GetCommonParams(params); }

void ICorlixPendrel::SetUserData(const std::string& key, const std::string& value) {
  Manager().SetUserData(key, value);
}

bool ICorlixPendrel::GetUserData(const std::string& key, std::string& value) {
  return Manager().GetUserData(key, value);
}

void ICorlixPendrel::LogInfo(const std::string& tag, const std::string& type, PendrelLogLevel level,
                             const std::string& record) {
  Manager().LogInfo(tag, type, static_cast<PendrelLevel>(level), record);
}

void ICorlixPendrel::ReportTraceLog(const CorlixTraceLogData& trace) {
  ReportTraceLog(trace.clientTraceId, trace.traceId, trace.module, trace.subModule, trace.clientBizId,
                 trace.bizId, trace.eventType, trace.eventCode, trace.eventArgs);
}

void ICorlixPendrel::ReportTraceLog(const std::string& client_trace_id, const std::string& trace_id,
                                    const std::string& module, const std::string& sub_module,
                                    const std::string& client_biz_id, const std::string& biz_id,
                                    const std::string& event_type, const std::string& event_code,
                                    const TextMap& event_args) {
  Pendrel::PendrelTrace::ReportTraceLog(client_trace_id, trace_id, module, sub_module, client_biz_id, biz_id,
                                        event_type, event_code, event_args);
}

void ICorlixPendrel::UploadLogTraceReport(const std::string& event, const std::string& biz_id,
                                          const TextMap& args) {
  Pendrel::PendrelTrace::UploadLogTraceReport(event, biz_id, args);
}

void ICorlixPendrel::ReportMonitorLog(const std::string& event_id, const std::string& monitor_type,
                                      const std::string& page_name, const std::string& event_code,
                                      const TextMap& args) {
  Pendrel::PendrelMonitor::ReportMonitorLog(event_id, monitor_type, page_name, event_code, args);
}

void ICorlixPendrel::ReportCrashLog(const std::string& crash_time, const std::string& media_id,
                                    const std::string& level, const std::string& module,
                                    const std::string& used_cpu, const std::string& total_memory,
                                    const std::string& used_memory, const std::string& error_code,
                                    const std::string& error_message) {
  Pendrel::PendrelCrashReport::ReportCrashLog(crash_time, media_id, level, module, used_cpu, total_memory,
                                              used_memory, error_code, error_message);
}

void ICorlixPendrel::ForwardSingleMessage(const std::string& mid, const std::string& sender_uid,
                                          const std::string& cid, const ForwardTargets& targets,
                                          const ForwardDentries& dentries, const ForwardMedia& media) {
  Audit::ForwardSingleMessage(mid, sender_uid, cid, targets, dentries, media);
}

void ICorlixPendrel::ForwardMulitMergedMessage(const std::vector<std::string>& mids,
                                               const std::vector<std::string>& sender_uids,
                                               const std::string& cid, const ForwardTargets& targets,
                                               const ForwardDentries& dentries, const ForwardMedia& media) {
  Audit::ForwardMulitMergedMessage(mids, sender_uids, cid, targets, dentries, media);
}

void ICorlixPendrel::ForwardMulitSeparateMessage(const std::vector<std::string>& mids,
                                                 const std::vector<std::string>& sender_uids,
                                                 const std::string& cid, const ForwardTargets& targets,
                                                 const ForwardDentries& dentries, const ForwardMedia& media) {
  Audit::ForwardMulitSeparateMessage(mids, sender_uids, cid, targets, dentries, media);
}

void ICorlixPendrel::SendTextMessage(const std::string& content, const std::string& cid) {
  Audit::SendTextMessage(content, cid);
}

void ICorlixPendrel::MessageBoardForward(const std::string& content, const std::string& cid) {
  Audit::MessageBoardForward(content, cid);
}

void ICorlixPendrel::MessageBoardShare(const std::string& content) { Audit::MessageBoardShare(content); }

void ICorlixPendrel::ReportFilePreview(const std::string& unused, const std::string& dentry_id,
                                       const std::string& media_id, const std::string& file_name,
                                       const std::string& file_type, const std::string& file_size,
                                       bool is_crypted, const std::string& uid, const std::string& mid,
                                       bool is_external) {
  Audit::ReportFilePreview(unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid, mid,
                           is_external);
}

void ICorlixPendrel::ReportFileDownload(const std::string& unused, const std::string& dentry_id,
                                        const std::string& media_id, const std::string& file_name,
                                        const std::string& file_type, const std::string& file_size,
                                        bool is_crypted, const std::string& uid, const std::string& mid,
                                        bool is_external) {
  Audit::ReportFileDownload(unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid,
                            mid, is_external);
}

void ICorlixPendrel::ReportFileEdit(const std::string& unused, const std::string& dentry_id,
                                    const std::string& media_id, const std::string& file_name,
                                    const std::string& file_type, const std::string& file_size,
                                    bool is_crypted, const std::string& uid, const std::string& mid,
                                    bool is_external) {
  Audit::ReportFileEdit(unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid, mid,
                        is_external);
}

void ICorlixPendrel::ReportFileOperate(const std::string& action, const std::string& unused,
                                       const std::string& dentry_id, const std::string& media_id,
                                       const std::string& file_name, const std::string& file_type,
                                       const std::string& file_size, bool is_crypted, const std::string& uid,
                                       const std::string& mid, bool is_external) {
  Audit::ReportFileOperate(action, unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted,
                           uid, mid, is_external);
}

void ICorlixPendrel::UpLoadRealtimeLog(const std::string& lines,
                                       const Pendrel::LogSubscribeContext& context) {
  Pendrel::PendrelLogger::UpLoadRealtimeLog(lines, context);
}

}  // namespace Corlix
