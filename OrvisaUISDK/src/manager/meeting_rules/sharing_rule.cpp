#include "manager/meeting_rules/sharing_rule.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {

SharingRule::SharingRule(const MemberRoster& roster, PendingUpdates& updates, Effects effects)
    : roster_(roster), updates_(updates), effects_(std::move(effects)) {}

void SharingRule::Add(OVFeedClient* share, bool is_host) {
  const bool takes_over = share->local && share_ && !share_->local;
  share_ = share;
  own_share_active_ = share->local;
  if (takes_over) {
    // The other share's end will go unnoticed now, and its last picture would cover the grid for good.
    fills_window_ = is_host;
    updates_.center_refresh_ = true;
    effects_.show(nullptr, nullptr);
  }
  if (share->local) return;
  OVFeedClient* owner = roster_.getClientWithUUID(share->participantUUID());
  effects_.fill(owner);
  fills_window_ = true;
  effects_.show(share, owner);
}

void SharingRule::Remove(const OVFeedClient* share) {
  if (!share_ || share_->participantUUID() != share->participantUUID()) return;
  share_ = nullptr;
  fills_window_ = false;
  if (share->local) effects_.own_share_stopped();
  effects_.show(nullptr, nullptr);
}

bool SharingRule::anotherShares() const { return share_ && !share_->local; }

void SharingRule::OwnShareSwitched(bool open, bool is_host) {
  if (!is_host) return;
  fills_window_ = open;
  updates_.center_refresh_ = true;
}

void SharingRule::OpenFromTile(const OVFeedClient* tile, bool is_host) {
  if (!tile || !share_ || !tile->isShareScreen()) return;
  OVFeedClient* owner = roster_.getClientWithUUID(share_->participantUUID());
  if (!owner || owner->local) return;
  if (is_host) fills_window_ = updates_.center_refresh_ = true;
  const std::string name = owner->ClientDispaly();
  effects_.show(share_, owner);
  effects_.remote_share_opened(name);
}

void SharingRule::ReturnToMeeting() {
  fills_window_ = false;
  updates_.center_refresh_ = true;
}

void SharingRule::Clear() {
  share_ = nullptr;
  own_share_active_ = fills_window_ = false;
}

OVFeedClient* SharingRule::TileOf(OVFeedClient* client) const {
  const bool shares =
      client && share_ && !share_->local && share_->participantUUID() == client->participantUUID();
  return shares ? share_ : client;
}

OVFeedClient* SharingRule::sharer() const {
  return share_ ? roster_.getClientWithUUID(share_->participantUUID()) : nullptr;
}

std::optional<ShareLayout> SharingRule::Layout() {
  if (!share_) return std::nullopt;
  if (share_->memberUserId.empty()) effects_.fill(share_);
  for (const OVFeedClient* owner : roster_.online()) {
    if (owner->memberUserId != share_->memberUserId) continue;
    share_->audioMuted = owner->audioMuted.load();
    share_->videoMuted = owner->videoMuted.load();
  }
  return ShareLayout{share_->memberUserId, !share_->videoMuted && share_->hasLocalVideoDevice()};
}

}  // namespace client_mirel
