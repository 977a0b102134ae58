#pragma once

#include <functional>
#include <optional>
#include <string>

#include "manager/layout_description.h"
#include "manager/meeting_rules/pending_updates.h"

class OVFeedClient;

namespace client_mirel {

class MemberRoster;

/// Which screen share the meeting shows, and whether it fills the window. One share at a time: the
/// user's own takes over from another's. GUI thread only.
class SharingRule {
 public:
  struct Effects {
    /// Copies the host's record of a participant into it.
    std::function<void(OVFeedClient* client)> fill;
    /// Receives the video of both that are not null, and tells the share view; two nulls close it.
    std::function<void(OVFeedClient* share, OVFeedClient* owner)> show;
    std::function<void()> own_share_stopped;
    std::function<void(const std::string& owner_name)> remote_share_opened;
  };

  SharingRule(const MemberRoster& roster, PendingUpdates& updates, Effects effects);

  /// Null while nobody shares.
  OVFeedClient* shareClient() const { return share_client_; }
  bool localShareActive() const { return local_share_active_; }
  /// A share fills the window. The meeting host's own share counts too, for the layout upload.
  bool remoteShareActive() const { return remote_share_active_; }

  void Add(OVFeedClient* share, bool is_host);
  void Remove(const OVFeedClient* share);
  /// Whether another participant's share would have to give way to the user's.
  bool anotherShares() const;
  /// The user has started or stopped sharing. The meeting host's own share fills the window.
  void OwnShareSwitched(bool open, bool is_host);
  /// The user chose a tile; the share's brings the share back into the window.
  void OpenFromTile(const OVFeedClient* tile, bool is_host);
  /// Another participant's share fills the window again.
  void openShareScreen(bool is_host);
  void ReturnToMeeting();
  void Clear();

  /// The share in place of its owner's tile.
  OVFeedClient* TileOf(OVFeedClient* client) const;
  /// The online participant who shares.
  OVFeedClient* sharer() const;
  /// Null while nobody shares. Takes the owner's microphone and camera state into the share.
  std::optional<ShareLayout> Layout();

 private:
  void updateShareClient();

  const MemberRoster& roster_;
  PendingUpdates& updates_;
  Effects effects_;
  OVFeedClient* share_client_ = nullptr;
  bool local_share_active_ = false;
  bool remote_share_active_ = false;
};

}  // namespace client_mirel
