#pragma once

#include <string>
#include <vector>

#include "corlix/export.h"
#include "corlix/records.h"

namespace Corlix {

/// Writes records to the local log; the configured policy picks those that also go to the log hub at once.
/// Any thread may call it, and reporting never waits for the network. Outside Init ... UnInit records are
/// dropped, setters do nothing and getters leave their argument alone.
class CORLIX_API ICorlixPendrel {
 public:
  static ICorlixPendrel* GetInstance();

  /// Null outside Init ... UnInit.
  const char* GetPendrelVersion() const;
  /// ICorlixLog collects the files when `folder` is "<home>/<package name>/log/pendrellogs". `text` goes to
  /// the log library unchanged. Does nothing unless the client was enabled.
  void Init(const std::string& folder, const std::string& text);
  /// Waits until the pending records have been handed to the long connection, or posted.
  void UnInit();

  /// Records below the level are dropped.
  void SetPriority(PendrelLogLevel level);
  void GetPriority(PendrelLogLevel& level);
  /// Written beside every later record in the local log.
  void SetCommonParams(const TextMap& params);
  void GetCommonParams(TextMap& params);
  /// A key keeps its first value until UnInit. The comma-separated tags given for "User-Level-Tags" are
  /// reduced to the user level that the policy tests: "vip", "vvip" or "vvvip".
  void SetUserData(const std::string& key, const std::string& value);
  bool GetUserData(const std::string& key, std::string& value);

  /// `record` must be JSON. `tag` is not used.
  void LogInfo(const std::string& tag, const std::string& type, PendrelLogLevel level,
               const std::string& record);

  void ReportTraceLog(const CorlixTraceLogData& trace);
  void ReportTraceLog(const std::string& client_trace_id, const std::string& trace_id,
                      const std::string& module, const std::string& sub_module,
                      const std::string& client_biz_id, const std::string& biz_id,
                      const std::string& event_type, const std::string& event_code,
                      const TextMap& event_args);
  /// A trace of the module "corlix", sub-module "uploadLog".
  void UploadLogTraceReport(const std::string& event, const std::string& biz_id, const TextMap& args);
  /// Its type is "h5_monitor" for that monitor type, else "monitor" for the event id "65505", else
  /// "biz_monitor".
  void ReportMonitorLog(const std::string& event_id, const std::string& monitor_type,
                        const std::string& page_name, const std::string& event_code, const TextMap& args);
  /// The error is recorded only without a media id, which says that the dump was not uploaded.
  void ReportCrashLog(const std::string& crash_time, const std::string& media_id, const std::string& level,
                      const std::string& module, const std::string& used_cpu, const std::string& total_memory,
                      const std::string& used_memory, const std::string& error_code,
                      const std::string& error_message);

  // Security-audit records. A `cid` is the id of a conversation, a `mid` that of a message.
  void ForwardSingleMessage(const std::string& mid, const std::string& sender_uid, const std::string& cid,
                            const ForwardTargets& targets, const ForwardDentries& dentries,
                            const ForwardMedia& media);
  void ForwardMulitMergedMessage(const std::vector<std::string>& mids,
                                 const std::vector<std::string>& sender_uids, const std::string& cid,
                                 const ForwardTargets& targets, const ForwardDentries& dentries,
                                 const ForwardMedia& media);
  void ForwardMulitSeparateMessage(const std::vector<std::string>& mids,
                                   const std::vector<std::string>& sender_uids, const std::string& cid,
                                   const ForwardTargets& targets, const ForwardDentries& dentries,
                                   const ForwardMedia& media);
  void SendTextMessage(const std::string& content, const std::string& cid);
  void MessageBoardForward(const std::string& content, const std::string& cid);
  void MessageBoardShare(const std::string& content);
  void ReportFilePreview(const std::string& unused, const std::string& dentry_id, const std::string& media_id,
                         const std::string& file_name, const std::string& file_type,
                         const std::string& file_size, bool is_crypted, const std::string& uid,
                         const std::string& mid, bool is_external);
  void ReportFileDownload(const std::string& unused, const std::string& dentry_id,
                          const std::string& media_id, const std::string& file_name,
                          const std::string& file_type, const std::string& file_size, bool is_crypted,
                          const std::string& uid, const std::string& mid, bool is_external);
  void ReportFileEdit(const std::string& unused, const std::string& dentry_id, const std::string& media_id,
                      const std::string& file_name, const std::string& file_type,
                      const std::string& file_size, bool is_crypted, const std::string& uid,
                      const std::string& mid, bool is_external);
  /// An action other than "download" and "edit" gets the texts of a preview.
  void ReportFileOperate(const std::string& action, const std::string& unused, const std::string& dentry_id,
                         const std::string& media_id, const std::string& file_name,
                         const std::string& file_type, const std::string& file_size, bool is_crypted,
                         const std::string& uid, const std::string& mid, bool is_external);

  /// Commits the "message" of each JSON line to the log hub. Blocks when that goes over HTTP.
  static void UpLoadRealtimeLog(const std::string& lines, const Pendrel::LogSubscribeContext& context);
};

}  // namespace Corlix
