/*
 * Matches the host's member list against the participants in the room and keeps the online,
 * offline and applicant lists. Participants enter through AddOnline and leave through
 * RemoveOnline; Merge takes the host's list, fills the participants it matches, lists the other
 * records as absent and puts the room into the host's order. The last list stays indexed, so that
 * later refreshes can copy a record without a new merge. Objects for absent members and applicants
 * come from pools keyed by user id and are reused, while the lists hold plain pointers.
 */
#include "manager/member_roster.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "Model/feed_client.h"
#include "Utils/sdk_constants.h"
#include "base/strings.h"

namespace client_mirel {
namespace {

using Member = MemberRoster::Member;
using Clients = MemberRoster::Clients;

void CopyMarks(OVFeedClient& client, const MemberMarks& marks) {
  client.allowCallOthers = marks.may_call;
  client.noTalk = marks.no_talk;
  client.needApplyTalk = marks.must_apply;
}

// Leaves acceptStatus alone: Merge, RemoveOnline and SetApplicants each set it by a rule of their
// own.
void updateFeedClient(OVFeedClient& client, const Member& member, const MemberMarks& marks) {
  client.memberUserId = member.user_id;
  client.SetHostNames({{&OVParticipantNames::displayName, member.display_name},
                       {&OVParticipantNames::memberInfo, member.info}});
  client.avatar = member.avatar;
  client.memberValues = {member.member_number_9, member.call_deadline, member.apply_time,
                         member.member_number_12, member.member_number_13};
  CopyMarks(client, marks);
  if (marks.host_user_id) client.isHost = member.user_id == *marks.host_user_id;
}

bool SaysPresent(const Member& member) {
  return member.accept_status == MeetingAcceptStatusOnline ||
         member.accept_status == MeetingAcceptStatusEnter;
}

void updateFeedOfflineClient(OVFeedClient& client, const Member& member, const MemberMarks& marks) {
  updateFeedClient(client, member, marks);
  // The host's list lags behind the room: it may still call someone present who has left.
  if (!SaysPresent(member)) client.acceptStatus = member.accept_status;
}

// The map holds pointers, so an object keeps its address when the pool grows. Records with the
// same user id, the empty one included, share one object.
template <class Pool>
OVFeedClient* Pooled(Pool& pool, const std::string& user_id) {
  auto& client = pool[user_id];
  if (!client) {
    client = std::make_unique<OVFeedClient>();
    client->memberUserId = user_id;
  }
  return client.get();
}

void Erase(Clients& clients, const OVFeedClient* client) {
  clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

/// Hands out each participant once, by its key in any letter case.
class UnmatchedClients {
 public:
  // Walks backwards so that each chain runs in display order. With the keys k, m, K the chain for
  // k starts at 0, next_[0] is 2 and next_[2] is kNone: Take("k") gives the client at 0, then the
  // one at 2, then null.
  explicit UnmatchedClients(const Clients& clients) : clients_(clients), next_(clients.size(), kNone) {
    first_.reserve(clients.size());
    for (std::size_t i = clients.size(); i-- > 0;) {
      std::size_t& first = first_.try_emplace(base::ToLowerASCII(clients[i]->key), kNone).first->second;
      next_[i] = std::exchange(first, i);
    }
  }

  OVFeedClient* Take(const std::string& key) {
    const auto found = first_.find(base::ToLowerASCII(key));
    if (found == first_.end() || found->second == kNone) return nullptr;
    return clients_[std::exchange(found->second, next_[found->second])];
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX;

  // A reference, so the list must stay unchanged until the last Take; Merge reorders it only after
  // its loop.
  const Clients& clients_;
  // For each key, a chain of the positions in `clients_` that have not been taken.
  std::unordered_map<std::string, std::size_t> first_;
  std::vector<std::size_t> next_;
};

}  // namespace

// Defined here, where OVFeedClient is complete, because the pools' unique_ptr members have to
// delete it.
MemberRoster::MemberRoster() = default;
MemberRoster::~MemberRoster() = default;
MemberRoster& MemberRoster::operator=(MemberRoster&&) noexcept = default;

Clients MemberRoster::calling() const {
  Clients calling;
  for (OVFeedClient* client : offline_clients_) {
    if (client->acceptStatus == MeetingAcceptStatusCalling) calling.push_back(client);
  }
  return calling;
}

std::size_t MemberRoster::getCallingCount() const {
  return std::count_if(offline_clients_.begin(), offline_clients_.end(), [](const OVFeedClient* client) {
    return client->acceptStatus == MeetingAcceptStatusCalling;
  });
}

OVFeedClient* MemberRoster::getClientWithUUID(const std::string& key) const {
  const auto found = online_by_key_.find(key);
  return found == online_by_key_.end() ? nullptr : found->second;
}

OVFeedClient* MemberRoster::getClientWithUserId(const std::string& user_id) const {
  for (OVFeedClient* client : online_clients_) {
    if (client->memberUserId == user_id) return client;
  }
  return nullptr;
}

OVFeedClient* MemberRoster::getOfflineClientWithUserId(const std::string& user_id) const {
  for (OVFeedClient* client : offline_clients_) {
    if (client->memberUserId == user_id) return client;
  }
  return nullptr;
}

std::string MemberRoster::getUserNameById(const std::string& user_id) const {
  const auto found = record_by_user_id_.find(user_id);
  return found == record_by_user_id_.end() ? "" : member_list_[found->second].display_name;
}

// Only user ids, accept statuses and their order count: a new display name alone is no change, two
// swapped members are. Once Announce has run, the answer is true until the roster is reset.
bool MemberRoster::checkMemberlistChange(const std::vector<Member>& members) const {
  const auto same = [](const Member& a, const Member& b) {
    return a.user_id == b.user_id && a.accept_status == b.accept_status;
  };
  return force_member_merge_ ||
         !std::equal(members.begin(), members.end(), member_list_.begin(), member_list_.end(), same);
}

std::vector<std::string> MemberRoster::Merge(std::vector<Member> members, const MemberMarks& marks) {
  member_list_ = std::move(members);
  // The old indexes view strings of the replaced list, so they are rebuilt before any lookup.
  IndexRecords();

  std::vector<std::string> joined;
  Clients listed;
  UnmatchedClients unmatched(online_clients_);
  std::unordered_set<const OVFeedClient*> absent;
  clearOfflineMemberList();
  for (const Member& member : member_list_) {
    if (OVFeedClient* client = unmatched.Take(member.member_uuid)) {
      // AddOnline sets the status to Enter, so the first merge that lists a newcomer reports the
      // name and later ones do not.
      if (client->acceptStatus != MeetingAcceptStatusOnline) joined.push_back(member.display_name);
      updateFeedClient(*client, member, marks);
      client->acceptStatus = MeetingAcceptStatusOnline;
      listed.push_back(client);
      continue;
    }
    OVFeedClient* client = getInValidMemberByUserId(member.user_id);
    updateFeedOfflineClient(*client, member, marks);
    // A user listed twice as absent gets one row, and the later record overwrites the earlier.
    if (absent.insert(client).second) offline_clients_.push_back(client);
  }
  // Participants whom the host's list does not name stay online, behind those it does.
  Reorder(listed);
  return joined;
}

void MemberRoster::IndexRecords() {
  record_by_user_id_.clear();
  record_by_key_.clear();
  for (std::size_t i = 0; i < member_list_.size(); ++i) {
    // Members who never joined have no key; that must not make them match one another.
    const Member& member = member_list_[i];
    if (!member.user_id.empty()) record_by_user_id_.emplace(member.user_id, i);
    if (!member.member_uuid.empty()) record_by_key_.emplace(member.member_uuid, i);
  }
}

const Member* MemberRoster::FindRecord(const OVFeedClient& client) const {
  const auto position = [this](const RecordIndex& index, const std::string& text) {
    const auto found = index.find(text);
    return found == index.end() ? member_list_.size() : found->second;
  };
  // The earlier record wins when user id and key match different ones. In a list of 5, positions 3
  // and 1 give record 1; a side without a match counts as 5, so two misses give null.
  const std::size_t first = std::min(position(record_by_user_id_, client.memberUserId),
                                     position(record_by_key_, client.participantUUID()));
  return first < member_list_.size() ? &member_list_[first] : nullptr;
}

OVFeedClient* MemberRoster::getInValidMemberByUserId(const std::string& user_id) {
  return Pooled(offline_client_pool_, user_id);
}

void MemberRoster::updateFeedClientInfo(OVFeedClient* client, const MemberMarks& marks) const {
  if (!client) return;
  if (const Member* member = FindRecord(*client)) updateFeedClient(*client, *member, marks);
}

bool MemberRoster::SetAvatar(const std::string& user_id, const std::string& image_path) {
  // In the record too, which is copied into the participant at every refresh of the grid.
  if (const auto found = record_by_user_id_.find(user_id); found != record_by_user_id_.end()) {
    member_list_[found->second].avatar = image_path;
  }
  OVFeedClient* client = getClientWithUserId(user_id);
  if (client) client->avatar = image_path;
  return client != nullptr;
}

void MemberRoster::Announce(OVFeedClient* client, const MemberMarks& marks) {
  force_member_merge_ = true;
  // Copied first because a newcomer may not be in the host's list yet, and without a record the
  // next call changes nothing.
  CopyMarks(*client, marks);
  updateFeedClientInfo(client, marks);
}

// Expects memberUserId and key to be filled in already: the one finds the absent row to drop, the
// other becomes the lookup key.
void MemberRoster::AddOnline(OVFeedClient* client) {
  client->acceptStatus = MeetingAcceptStatusEnter;
  online_clients_.push_back(client);
  online_by_key_[client->key] = client;
  if (const OVFeedClient* absent = getOfflineClientWithUserId(client->memberUserId)) {
    Erase(offline_clients_, absent);
  }
}

void MemberRoster::RemoveOnline(OVFeedClient* client, const MemberMarks& marks) {
  Erase(online_clients_, getClientWithUUID(client->key));
  online_by_key_.erase(client->key);
  client->acceptStatus = MeetingAcceptStatusLeave;

  // The leaving participant belongs to the service, so the offline list gets the roster's own
  // object for that user. The refresh does not touch its Leave status, which also outlasts a later
  // host list that still calls the member online.
  OVFeedClient* absent = getInValidMemberByUserId(client->memberUserId);
  absent->acceptStatus = MeetingAcceptStatusLeave;
  updateFeedClientInfo(absent, marks);
  Erase(offline_clients_, absent);
  offline_clients_.push_back(absent);
}

// The set of unplaced participants filters out strangers and duplicates alike: with A, B, C
// online, the order C, X, C gives C, A, B. X is only looked up by its address.
void MemberRoster::Reorder(const Clients& order) {
  std::unordered_set<OVFeedClient*> unplaced(online_clients_.begin(), online_clients_.end(),
                                             online_clients_.size());
  Clients reordered;
  reordered.reserve(online_clients_.size());
  const auto place = [&](const Clients& clients) {
    for (OVFeedClient* client : clients) {
      if (unplaced.erase(client) != 0) reordered.push_back(client);
    }
  };
  place(order);
  place(online_clients_);
  online_clients_ = std::move(reordered);
}

// The views point into the participants' own user ids, which do not change here. When two
// participants share an id, only the first moves to the front.
void MemberRoster::ReorderByUserIds(const std::vector<std::string>& user_ids) {
  std::unordered_map<std::string_view, OVFeedClient*> by_user_id(online_clients_.size());
  for (OVFeedClient* client : online_clients_) by_user_id.emplace(client->memberUserId, client);
  Clients order;
  for (const std::string& user_id : user_ids) {
    const auto found = by_user_id.find(user_id);
    if (found != by_user_id.end()) order.push_back(found->second);
  }
  Reorder(order);
}

void MemberRoster::SetApplicants(const std::vector<Member>& members, const MemberMarks& marks) {
  applied_clients_.clear();
  std::unordered_set<const OVFeedClient*> listed;
  for (const Member& member : members) {
    OVFeedClient* client = Pooled(applied_client_pool_, member.user_id);
    updateFeedClient(*client, member, marks);
    // Taken as it stands, unlike an absent member's status, which ignores a claim to be present.
    client->acceptStatus = member.accept_status;
    if (listed.insert(client).second) applied_clients_.push_back(client);
  }
}

// The object stays in its pool, so pointers to it remain valid; an empty id removes nothing.
void MemberRoster::RemoveApplicant(const std::string& user_id) {
  if (user_id.empty()) return;
  const auto found = std::find_if(applied_clients_.begin(), applied_clients_.end(),
                                  [wanted = base::ToLowerASCII(user_id)](const OVFeedClient* client) {
                                    return base::ToLowerASCII(client->memberUserId) == wanted;
                                  });
  if (found != applied_clients_.end()) applied_clients_.erase(found);
}

}  // namespace client_mirel
