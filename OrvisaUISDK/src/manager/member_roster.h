#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "OrvisaUISDK/meeting_records.h"

class OVFeedClient;

namespace client_mirel {

/// The state of the meeting that every participant object mirrors for the member views.
struct MemberMarks {
  bool may_call = true;
  bool no_talk = false;
  bool must_apply = false;
  /// Without one, host marks stay as they are.
  std::optional<std::string> host_user_id;
};

/// Reconciles the host's member list with the participants that the conference service reports.
///
/// Online participants belong to the service. The objects for absent members and for applicants
/// belong to the roster, one for each user id, and live as long as it does, because the rows of the
/// member panel point at them long after they have left a list. GUI thread only.
class MemberRoster {
 public:
  using Member = OVUISDK::OVUISDKMeetingMember;
  using Clients = std::vector<OVFeedClient*>;

  MemberRoster();
  ~MemberRoster();
  MemberRoster& operator=(MemberRoster&&) noexcept;

  /// In display order.
  const Clients& online() const { return online_clients_; }
  const Clients& offline() const { return offline_clients_; }
  const Clients& applicants() const { return applied_clients_; }
  /// The absent members who are being called.
  Clients calling() const;
  std::size_t getOnlineCount() const { return online_clients_.size(); }
  std::size_t getCallingCount() const;

  OVFeedClient* getClientWithUUID(const std::string& key) const;
  OVFeedClient* getClientWithUserId(const std::string& user_id) const;
  OVFeedClient* getOfflineClientWithUserId(const std::string& user_id) const;
  std::string getUserNameById(const std::string& user_id) const;

  bool checkMemberlistChange(const std::vector<Member>& members) const;
  /// Takes the host's list and its order. Returns the names of those who have just come online.
  std::vector<std::string> Merge(std::vector<Member> members, const MemberMarks& marks);
  /// Copies the host's record of a participant into it, all but the accept status.
  void updateFeedClientInfo(OVFeedClient* client, const MemberMarks& marks) const;
  /// Lasts until the host's next list. Returns whether the member is online.
  bool SetAvatar(const std::string& user_id, const std::string& image_path);

  /// Fills a participant or a screen share that has just entered the room.
  void Announce(OVFeedClient* client, const MemberMarks& marks);
  void AddOnline(OVFeedClient* client);
  void RemoveOnline(OVFeedClient* client, const MemberMarks& marks);

  /// Moves the online participants that `order` names to the front. Other entries are never
  /// dereferenced, so the order may be stale.
  void Reorder(const Clients& order);
  void ReorderByUserIds(const std::vector<std::string>& user_ids);

  void SetApplicants(const std::vector<Member>& members, const MemberMarks& marks);
  /// Ignores letter case.
  void RemoveApplicant(const std::string& user_id);

  /// Frees every object that the roster owns and forgets every list, the host's included.
  void deleteOfflineMemberList() { *this = MemberRoster(); }

 private:
  using ClientPool = std::unordered_map<std::string, std::unique_ptr<OVFeedClient>>;
  /// Its keys are views of the records in `member_list_`.
  using RecordIndex = std::unordered_map<std::string_view, std::size_t>;

  void IndexRecords();
  const Member* FindRecord(const OVFeedClient& client) const;
  /// The object of an absent member, made on first use.
  OVFeedClient* getInValidMemberByUserId(const std::string& user_id);
  /// The objects stay in the pool, to be reused by user id.
  void clearOfflineMemberList() { offline_clients_.clear(); }

  std::vector<Member> member_list_;
  RecordIndex record_by_user_id_;
  RecordIndex record_by_key_;
  /// Once participants come and go, an unchanged list can still match them differently.
  bool force_member_merge_ = false;

  Clients online_clients_;
  std::unordered_map<std::string, OVFeedClient*> online_by_key_;
  Clients offline_clients_;
  ClientPool offline_client_pool_;
  Clients applied_clients_;
  ClientPool applied_client_pool_;
};

}  // namespace client_mirel
