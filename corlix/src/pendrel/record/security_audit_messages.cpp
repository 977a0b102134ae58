#include "base/strings.h"
#include "client/log_stream.h"
#include "corlix/security_audit.h"
#include "pendrel/record/audit_record.h"

namespace Pendrel {
namespace {

constexpr char kTag[] = "IM";
constexpr size_t kListedTitles = 2;

struct ForwardMessageExtraSource {
  std::string cid;
  std::vector<std::string> mid;
  bool isExternal = false;
  std::vector<std::string> senderUids;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"cid", cid);
    archive(L"mid", mid);
    archive(L"isExternal", isExternal);
    archive(L"senderUids", senderUids);
  }
};

struct ForwardMessageExtraTarget {
  std::string cid;
  std::string mid;
  bool isExternal = false;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"cid", cid);
    archive(L"mid", mid);
    archive(L"isExternal", isExternal);
  }
};

template <typename Archive, typename File>
void SerializeFileFacts(Archive& archive, const File& file) {
  archive(L"fileName", file.fileName);
  archive(L"fileType", file.fileType);
  archive(L"fileSize", file.fileSize);
  archive(L"isCrypted", file.isCrypted);
}

struct ForwardMessageExtraDentryId : Corlix::CorlixSecurityAuditForwardDentryId {
  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"dentryId", dentryId);
    SerializeFileFacts(archive, *this);
  }
};

struct ForwardMessageExtraMediaId : Corlix::CorlixSecurityAuditForwardMediaId {
  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"mediaId", mediaId);
    SerializeFileFacts(archive, *this);
  }
};

struct ForwardMessageExtra {
  ForwardMessageExtraSource source;
  std::vector<ForwardMessageExtraTarget> target;
  std::vector<ForwardMessageExtraDentryId> dentryIds;
  std::vector<ForwardMessageExtraMediaId> mediaIds;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"source", source);
    archive(L"target", target);
    archive(L"dentryIds", dentryIds);
    archive(L"mediaIds", mediaIds);
  }
};

struct MessageExtra {
  std::string content;
  std::string srcCid;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"content", content);
    archive(L"srcCid", srcCid);
  }
};

struct ShareExtra {
  std::string content;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"content", content);
  }
};

bool IsExternal(const std::string& cid) {
  return Biz::OQMServiceHostProxy::GetInstance()->IsMirelMirelConv(cid);
}

std::string ForwardedCountText(size_t count) {
  return Localised("pendrel_security_log_forward") + std::to_string(count) +
         Localised("pendrel_security_log_more_messages");
}

template <typename Extra>
void WriteMessageAudit(const char* type_key, const char* log_key, const Extra& extra) {
  WriteAudit(kTag,
             SecurityAudit{Localised(type_key), {}, {}, Localised(log_key), rapid_json::CompactJson(extra)});
}

}  // namespace

void PendrelSecurityAudit::ForwardSingleMessage(const std::string& mid, const std::string& sender_uid,
                                                const std::string& cid, const Corlix::ForwardTargets& targets,
                                                const Corlix::ForwardDentries& dentries,
                                                const Corlix::ForwardMedia& media) {
  Biz::InfoLine() << "[ForwardSingleMessage] from cid:" << cid;
  ForwardMessageImpl(Localised("pendrel_security_log_single_forward"), "forward",
                     Localised("pendrel_security_log_forward") + mid + ForwardMessageOperatorLog(targets),
                     {mid}, {sender_uid}, cid, targets, dentries, media);
}

// The actions of these two look swapped, but they are the words that the audit service knows.
void PendrelSecurityAudit::ForwardMulitMergedMessage(const std::vector<std::string>& mids,
                                                     const std::vector<std::string>& sender_uids,
                                                     const std::string& cid,
                                                     const Corlix::ForwardTargets& targets,
                                                     const Corlix::ForwardDentries& dentries,
                                                     const Corlix::ForwardMedia& media) {
  Biz::InfoLine() << "[ForwardMulitMergedMessage] from cid:" << cid;
  ForwardMessageImpl(Localised("pendrel_security_log_merge_forward"), "multiForward",
                     ForwardedCountText(mids.size()) + ForwardMessageOperatorLog(targets), mids, sender_uids,
                     cid, targets, dentries, media);
}

void PendrelSecurityAudit::ForwardMulitSeparateMessage(const std::vector<std::string>& mids,
                                                       const std::vector<std::string>& sender_uids,
                                                       const std::string& cid,
                                                       const Corlix::ForwardTargets& targets,
                                                       const Corlix::ForwardDentries& dentries,
                                                       const Corlix::ForwardMedia& media) {
  Biz::InfoLine() << "[ForwardMulitSeparateMessage] from cid:" << cid;
  ForwardMessageImpl(Localised("pendrel_security_log_batch_forward"), "multiMergeForward",
                     ForwardedCountText(mids.size()) + ForwardMessageOperatorLog(targets), mids, sender_uids,
                     cid, targets, dentries, media);
}

void PendrelSecurityAudit::ForwardMessageImpl(const std::string& operator_type, const std::string& action,
                                              const std::string& operator_log,
                                              const std::vector<std::string>& mids,
                                              const std::vector<std::string>& sender_uids,
                                              const std::string& cid, const Corlix::ForwardTargets& targets,
                                              const Corlix::ForwardDentries& dentries,
                                              const Corlix::ForwardMedia& media) {
  ForwardMessageExtra extra;
  extra.source = {cid, mids, IsExternal(cid), sender_uids};
  for (const auto& target : targets) extra.target.push_back({target.cid, target.mid, IsExternal(target.cid)});
  for (const auto& file : dentries) extra.dentryIds.push_back({file});
  for (const auto& file : media) extra.mediaIds.push_back({file});
  const std::string object = '[' + base::JoinStrings(mids, ",") + ']';
  WriteAudit(
      kTag, SecurityAuditArgs{{operator_type, action, object, operator_log, rapid_json::CompactJson(extra)}});
}

std::string PendrelSecurityAudit::ForwardMessageOperatorLog(const Corlix::ForwardTargets& targets) {
  std::vector<std::string> titles;
  for (size_t i = 0; i < targets.size() && i < kListedTitles; ++i) titles.push_back(targets[i].title);
  std::string text =
      Localised("pendrel_security_log_to_conversation") + base::JoinStrings(titles, ",") + "...";
  if (titles.size() < targets.size()) text += Localised("pendrel_security_log_to_more");
  return text + std::to_string(targets.size()) + Localised("pendrel_security_log_to_single_conversation");
}

void PendrelSecurityAudit::SendTextMessage(const std::string& content, const std::string& cid) {
  Biz::InfoLine() << "[PendrelSecurityAudit::SendTextMessage] from cid:" << cid;
  WriteMessageAudit("pendrel_security_log_send_file_message", "pendrel_security_log_include_sensitive_words",
                    MessageExtra{content, cid});
}

void PendrelSecurityAudit::MessageBoardForward(const std::string& content, const std::string& cid) {
  Biz::InfoLine() << "[PendrelSecurityAudit::MessageBoardForward] from cid:" << cid;
  WriteMessageAudit("pendrel_security_log_forward_with_message",
                    "pendrel_security_log_forward_include_sensitive_words", MessageExtra{content, cid});
}

void PendrelSecurityAudit::MessageBoardShare(const std::string& content) {
  // The user's words belong in the audit record only, not in the host's ordinary log.
  Biz::InfoLine() << "[PendrelSecurityAudit::MessageBoardShare] content:";
  WriteMessageAudit("pendrel_security_log_share_with_message",
                    "pendrel_security_log_share_include_sensitive_words", ShareExtra{content});
}

}  // namespace Pendrel
