#pragma once

#include <functional>
#include <string>

#include "manager/grid_pages.h"
#include "manager/meeting_rules/pending_updates.h"
#include "manager/member_roster.h"

class OVFeedClient;

namespace client_mirel {

class SharingRule;

/// Which participants the meeting window shows: pages of tiles and, in speaker mode, one large tile.
/// The large tile goes to the member pinned for everyone, else to the one the user watches, the one
/// talking, the first speaker, and at last to the user. GUI thread only.
class GridRule {
 public:
  /// The participants of the current page; a screen share stands in for its owner.
  struct Page {
    int grid_type = 0;
    OVFeedClient* main_client = nullptr;
    MemberRoster::Clients small_clients;
  };

  /// `own` gives the user's participant, null until the meeting information has arrived.
  GridRule(const MemberRoster& roster, const SharingRule& sharing, PendingUpdates& updates,
           std::function<OVFeedClient*()> own);

  MeetingType type() const { return meeting_type_; }
  bool speakerMode() const { return meeting_type_ == kSpeakerMode; }
  int pageCount() const { return page_count_; }
  int currentPage() const { return current_page_; }

  /// `pinned_user_id` names the member whom the host has pinned, if any.
  void TakeFromConfig(bool speaker_mode, const std::string& pinned_user_id);
  void StartOver();
  /// The number of tiles may have changed.
  void updatePageInfo();
  /// Pages out of range are ignored.
  void pageChanged(int page);
  void BackToFirstPage();
  void updateResizeGrid();
  void speakerOpen(bool on);

  // Outside speaker mode nobody is pinned.
  void lockClient(const OVFeedClient* client);
  void unlockClient(const OVFeedClient* client);
  /// Null leaves the watched member as it is.
  void Watch(const OVFeedClient* client, bool watch);
  void StopWatching();
  void StartedTalking(const OVFeedClient* client);
  /// Whether the participant with this key is pinned for everyone.
  bool isPinned(const std::string& key) const { return key == lock_uuid_; }
  /// The participant has left: it is candidate for the large tile no more.
  void Forget(const OVFeedClient* client);
  /// Marks each online participant with its pin state, for the member list.
  void updateClientsLockedStatus();
  /// The user ids of the pinned and the watched member; empty for none.
  std::string pinnedUserId() const;
  std::string watchedUserId() const;

  /// `calling` are the absent members whose tiles follow the online participants'.
  Page Current(const MemberRoster::Clients& calling);
  /// Keeps the pin, which the meeting's configuration brings again.
  void ClearMeeting();

 private:
  OVFeedClient* getOnlineFirstClient() const;
  OVFeedClient* PinnedClient();
  OVFeedClient* ChooseMain();
  std::string UserIdOf(const std::string& key) const;

  const MemberRoster& roster_;
  const SharingRule& sharing_;
  PendingUpdates& updates_;
  std::function<OVFeedClient*()> own_;

  MeetingType meeting_type_ = kGridMode;
  int page_count_ = 1;
  int current_page_ = 1;
  // The candidates for the large tile, strongest first. All are participant keys, except that
  // `lock_uuid_` holds a user id until that member has been found.
  std::string lock_uuid_;
  std::string watch_uuid_;
  std::string talking_uuid_;
  std::string speaker_uuid_;
};

}  // namespace client_mirel
