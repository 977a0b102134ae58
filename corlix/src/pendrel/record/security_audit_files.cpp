#include "base/logging.h"
#include "client/log_stream.h"
#include "corlix/security_audit.h"
#include "pendrel/record/audit_record.h"

namespace Pendrel {
namespace {

constexpr char kTagKey[] = "pendrel_security_log_file_cloud";

struct FileExtra {
  std::string uid;
  std::string dentryId;
  std::string mediaId;
  std::string fileName;
  std::string fileType;
  std::string fileSize;
  bool isCrypted = false;
  std::string mid;
  bool isExternal = false;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"uid", uid);
    archive(L"dentryId", dentryId);
    archive(L"mediaId", mediaId);
    archive(L"fileName", fileName);
    archive(L"fileType", fileType);
    archive(L"fileSize", fileSize);
    archive(L"isCrypted", isCrypted);
    archive(L"mid", mid);
    archive(L"isExternal", isExternal);
  }
};

struct FileAction {
  const char* name;
  const char* type_key;
  const char* log_key;
};
constexpr FileAction kFileActions[] = {
    {"preview", "pendrel_security_log_file_preview", "pendrel_security_log_preview_file"},
    {"download", "pendrel_security_log_file_download", "pendrel_security_log_download_file"},
    {"edit", "pendrel_security_log_file_editor", "pendrel_security_log_edit_file"},
};

const FileAction& TextsOf(const std::string& action) {
  for (const FileAction& known : kFileActions) {
    if (action == known.name) return known;
  }
  return kFileActions[0];
}

SecurityAudit FileAudit(const std::string& action, const FileExtra& file) {
  const FileAction& texts = TextsOf(action);
  return {Localised(texts.type_key), action, file.dentryId, Localised(texts.log_key) + file.dentryId,
          rapid_json::CompactJson(file)};
}

void WriteShortForm(const char* operation, const char* action, const std::string& dentry_id,
                    const std::string& uid, bool is_external) {
  Biz::InfoLine() << "[PendrelSecurityAudit::" << operation << "] from dentryId:" << dentry_id;
  FileExtra file;
  file.uid = uid;
  file.dentryId = dentry_id;
  file.isExternal = is_external;
  WriteAudit(Localised(kTagKey), FileAudit(action, file));
}

}  // namespace

void PendrelSecurityAudit::FilePreview(const std::string& dentry_id, const std::string& uid,
                                       bool is_external) {
  WriteShortForm("FilePreview", "preview", dentry_id, uid, is_external);
}

void PendrelSecurityAudit::FileEdit(const std::string& dentry_id, const std::string& uid, bool is_external) {
  WriteShortForm("FileEdit", "edit", dentry_id, uid, is_external);
}

void PendrelSecurityAudit::FileDownload(const std::string& dentry_id, const std::string& uid,
                                        bool is_external) {
  WriteShortForm("FileDownload", "download", dentry_id, uid, is_external);
}

void PendrelSecurityAudit::ReportFilePreview(const std::string& unused, const std::string& dentry_id,
                                             const std::string& media_id, const std::string& file_name,
                                             const std::string& file_type, const std::string& file_size,
                                             bool is_crypted, const std::string& uid, const std::string& mid,
                                             bool is_external) {
  ReportFileOperate("preview", unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid,
                    mid, is_external);
}

void PendrelSecurityAudit::ReportFileDownload(const std::string& unused, const std::string& dentry_id,
                                              const std::string& media_id, const std::string& file_name,
                                              const std::string& file_type, const std::string& file_size,
                                              bool is_crypted, const std::string& uid, const std::string& mid,
                                              bool is_external) {
  ReportFileOperate("download", unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid,
                    mid, is_external);
}

void PendrelSecurityAudit::ReportFileEdit(const std::string& unused, const std::string& dentry_id,
                                          const std::string& media_id, const std::string& file_name,
                                          const std::string& file_type, const std::string& file_size,
                                          bool is_crypted, const std::string& uid, const std::string& mid,
                                          bool is_external) {
  ReportFileOperate("edit", unused, dentry_id, media_id, file_name, file_type, file_size, is_crypted, uid,
                    mid, is_external);
}

void PendrelSecurityAudit::ReportFileOperate(const std::string& action, const std::string&,
                                             const std::string& dentry_id, const std::string& media_id,
                                             const std::string& file_name, const std::string& file_type,
                                             const std::string& file_size, bool is_crypted,
                                             const std::string& uid, const std::string& mid,
                                             bool is_external) {
  BASE_LOG(INFO) << "[PendrelSecurityAudit::ReportFileOperate] from dentryId:" << dentry_id;
  const FileExtra file{uid,       dentry_id,  media_id, file_name,  file_type,
                       file_size, is_crypted, mid,      is_external};
  WriteAudit(Localised(kTagKey), SecurityAuditArgs{FileAudit(action, file)});
}

}  // namespace Pendrel
