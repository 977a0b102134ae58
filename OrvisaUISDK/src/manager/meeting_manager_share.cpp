#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {

void MainMeetingManager::addShareClient(OVFeedClient* share) {
  const bool takes_over = share->local && share_client_ && !share_client_->local;
  share_client_ = share;
  local_share_active_ = share->local;
  if (takes_over) {
    // The other share's end will go unnoticed now, and its last picture would cover the grid for good.
    remote_share_active_ = isMaster();
    center_refresh_ = true;
    showShare(nullptr, nullptr);
  }
  if (share->local) return;
  OVFeedClient* owner = roster_.getClientWithUUID(share->participantUUID());
  updateFeedClientInfo(owner);
  remote_share_active_ = true;
  showShare(share, owner);
}

void MainMeetingManager::removeShareClient(OVFeedClient* share) {
  conference_service_->StreamVideo(share, false);
  if (!share_client_ || share_client_->participantUUID() != share->participantUUID()) return;
  share_client_ = nullptr;
  remote_share_active_ = false;
  if (share->local) notifyAppStopShare();
  showShare(nullptr, nullptr);
}

void MainMeetingManager::notifyAppStopShare() {
  if (!b_meeting_finish_) notifyAppStopShareCallBack(MakeVariantMap());
}

void MainMeetingManager::showShare(OVFeedClient* share, OVFeedClient* owner) {
  for (OVFeedClient* client : {share, owner}) {
    if (client) video_reception_.Receive(*conference_service_, client, true);
  }
  notifyShareClient(MakeVariantMap({{"share_client", share}, {"online_client", owner}}));
}

void MainMeetingManager::checkShareOpenStatus() {
  const bool another_shares = share_client_ && !share_client_->local;
  notifyCheckShareOpenStatus(MakeVariantMap({{"need_check", another_shares}}));
}

void MainMeetingManager::setShareOpenStatus(bool open) {
  if (conference_service_) open ? conference_service_->DesktopShare() : conference_service_->StopShare();
  reportButton("hub-share-button");
  // Nothing can be shared while the media connection is being rebuilt.
  if (open && !(conference_service_ && conference_service_->ShareScreenLocalClient())) {
    return notifyAppStopShare();
  }
  if (isMaster()) {
    remote_share_active_ = open;
    center_refresh_ = true;
  }
  notifyAllMemberMeetingConfig("", MeetingConfigKeys::kOpenShare, MeetingConfigKeys::OnOff(open));
}

void MainMeetingManager::smallItemClickShowBigScreen(const VariantPtr& tile) {
  const auto* client = static_cast<const OVFeedClient*>(Entry(tile, "client").asVoidPt());
  if (client && share_client_ && client->isShareScreen()) openShareScreen();
}

void MainMeetingManager::openShareScreen() {
  OVFeedClient* owner = roster_.getClientWithUUID(share_client_->participantUUID());
  if (!owner || owner->local) return;
  if (isMaster()) remote_share_active_ = center_refresh_ = true;
  const std::string name = owner->ClientDispaly();
  showShare(share_client_, owner);
  showMemberToast("meeting_toast_member_begin_share_desktop", name);
}

void MainMeetingManager::shareReturnMeeting() {
  remote_share_active_ = false;
  center_refresh_ = true;
}

}  // namespace client_mirel
