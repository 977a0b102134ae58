#pragma once

#include <string>
#include <vector>

#include "corlix/export.h"
#include "corlix/records.h"

namespace Pendrel {

/// The builders behind the audit calls of Corlix::ICorlixPendrel, and three short forms that it does not
/// offer.
class CORLIX_API PendrelSecurityAudit {
 public:
  static void FilePreview(const std::string& dentry_id, const std::string& uid, bool is_external);
  static void FileEdit(const std::string& dentry_id, const std::string& uid, bool is_external);
  static void FileDownload(const std::string& dentry_id, const std::string& uid, bool is_external);

  static void ReportFilePreview(const std::string& unused, const std::string& dentry_id,
                                const std::string& media_id, const std::string& file_name,
                                const std::string& file_type, const std::string& file_size, bool is_crypted,
                                const std::string& uid, const std::string& mid, bool is_external);
  static void ReportFileDownload(const std::string& unused, const std::string& dentry_id,
                                 const std::string& media_id, const std::string& file_name,
                                 const std::string& file_type, const std::string& file_size, bool is_crypted,
                                 const std::string& uid, const std::string& mid, bool is_external);
  static void ReportFileEdit(const std::string& unused, const std::string& dentry_id,
                             const std::string& media_id, const std::string& file_name,
                             const std::string& file_type, const std::string& file_size, bool is_crypted,
                             const std::string& uid, const std::string& mid, bool is_external);
  static void ReportFileOperate(const std::string& action, const std::string& unused,
                                const std::string& dentry_id, const std::string& media_id,
                                const std::string& file_name, const std::string& file_type,
                                const std::string& file_size, bool is_crypted, const std::string& uid,
                                const std::string& mid, bool is_external);

  static void ForwardSingleMessage(const std::string& mid, const std::string& sender_uid,
                                   const std::string& cid, const Corlix::ForwardTargets& targets,
                                   const Corlix::ForwardDentries& dentries,
                                   const Corlix::ForwardMedia& media);
  static void ForwardMulitMergedMessage(const std::vector<std::string>& mids,
                                        const std::vector<std::string>& sender_uids, const std::string& cid,
                                        const Corlix::ForwardTargets& targets,
                                        const Corlix::ForwardDentries& dentries,
                                        const Corlix::ForwardMedia& media);
  static void ForwardMulitSeparateMessage(const std::vector<std::string>& mids,
                                          const std::vector<std::string>& sender_uids, const std::string& cid,
                                          const Corlix::ForwardTargets& targets,
                                          const Corlix::ForwardDentries& dentries,
                                          const Corlix::ForwardMedia& media);

  static void SendTextMessage(const std::string& content, const std::string& cid);
  static void MessageBoardForward(const std::string& content, const std::string& cid);
  static void MessageBoardShare(const std::string& content);

 private:
  static void ForwardMessageImpl(const std::string& operator_type, const std::string& action,
                                 const std::string& operator_log, const std::vector<std::string>& mids,
                                 const std::vector<std::string>& sender_uids, const std::string& cid,
                                 const Corlix::ForwardTargets& targets,
                                 const Corlix::ForwardDentries& dentries, const Corlix::ForwardMedia& media);
  static std::string ForwardMessageOperatorLog(const Corlix::ForwardTargets& targets);
};

}  // namespace Pendrel
