#include "manager/meeting_rules/sharing_rule.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {

SharingRule::SharingRule(const MemberRoster& roster, PendingUpdates& updates, Effects effects)
    : roster_(roster), updates_(updates), effects_(std::move(effects)) {}

void SharingRule::Add(OVFeedClient* share, bool is_host) {
  const bool takes_over = share->local && share_client_ && !share_client_->local;
  share_client_ = share;
  local_share_active_ = share->local;
  if (takes_over) {
    // The other share's end will go unnoticed now, and its last picture would cover the grid for good.
    remote_share_active_ = is_host;
    updates_.center_refresh_ = true;
    effects_.show(nullptr, nullptr);
  }
  if (share->local) return;
  OVFeedClient* owner = roster_.getClientWithUUID(share->participantUUID());
  effects_.fill(owner);
  remote_share_active_ = true;
  effects_.show(share, owner);
}

void SharingRule::Remove(const OVFeedClient* share) {
  if (!share_client_ || share_client_->participantUUID() != share->participantUUID()) return;
  share_client_ = nullptr;
  remote_share_active_ = false;
  if (share->local) effects_.own_share_stopped();
  effects_.show(nullptr, nullptr);
}

bool SharingRule::anotherShares() const { return share_client_ && !share_client_->local; }

void SharingRule::OwnShareSwitched(bool open, bool is_host) {
  if (!is_host) return;
  remote_share_active_ = open;
  updates_.center_refresh_ = true;
}

void SharingRule::OpenFromTile(const OVFeedClient* tile, bool is_host) {
  if (tile && tile->isShareScreen()) openShareScreen(is_host);
}

void SharingRule::openShareScreen(bool is_host) {
  if (!share_client_) return;
  OVFeedClient* owner = roster_.getClientWithUUID(share_client_->participantUUID());
  if (!owner || owner->local) return;
  if (is_host) remote_share_active_ = updates_.center_refresh_ = true;
  const std::string name = owner->ClientDispaly();
  effects_.show(share_client_, owner);
  effects_.remote_share_opened(name);
}

void SharingRule::ReturnToMeeting() {
  remote_share_active_ = false;
  updates_.center_refresh_ = true;
}

void SharingRule::Clear() {
  share_client_ = nullptr;
  local_share_active_ = remote_share_active_ = false;
}

OVFeedClient* SharingRule::TileOf(OVFeedClient* client) const {
  const bool shares = client && share_client_ && !share_client_->local &&
                      share_client_->participantUUID() == client->participantUUID();
  return shares ? share_client_ : client;
}

OVFeedClient* SharingRule::sharer() const {
  return share_client_ ? roster_.getClientWithUUID(share_client_->participantUUID()) : nullptr;
}

std::optional<ShareLayout> SharingRule::Layout() {
  if (!share_client_) return std::nullopt;
  updateShareClient();
  return ShareLayout{share_client_->memberUserId,
                     !share_client_->videoMuted && share_client_->hasLocalVideoDevice()};
}

void SharingRule::updateShareClient() {
  if (share_client_->memberUserId.empty()) effects_.fill(share_client_);
  for (const OVFeedClient* owner : roster_.online()) {
    if (owner->memberUserId != share_client_->memberUserId) continue;
    share_client_->audioMuted = owner->audioMuted.load();
    share_client_->videoMuted = owner->videoMuted.load();
  }
}

}  // namespace client_mirel
