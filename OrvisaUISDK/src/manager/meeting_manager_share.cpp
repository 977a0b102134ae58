#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {

SharingRule::Effects MainMeetingManager::sharingEffects() {
  return {
      [this](OVFeedClient* client) { updateFeedClientInfo(client); },
      [this](OVFeedClient* share, OVFeedClient* owner) {
        for (OVFeedClient* client : {share, owner}) {
          if (client) video_reception_.Receive(client, true);
        }
        notifyShareClient(MakeVariantMap({{"share_client", share}, {"online_client", owner}}));
      },
      [this] { notifyAppStopShare(); },
      [this](const std::string& owner_name) {
        showMemberToast("meeting_toast_member_begin_share_desktop", owner_name);
      },
  };
}

void MainMeetingManager::removeShareClient(OVFeedClient* share) {
  conference_service_->StreamVideo(share, false);
  sharing_.Remove(share);
}

void MainMeetingManager::notifyAppStopShare() {
  if (!phase().finished()) notifyAppStopShareCallBack(MakeVariantMap());
}

void MainMeetingManager::checkShareOpenStatus() {
  notifyCheckShareOpenStatus(MakeVariantMap({{"need_check", sharing_.anotherShares()}}));
}

void MainMeetingManager::setShareOpenStatus(bool open) {
  if (conference_service_) open ? conference_service_->DesktopShare() : conference_service_->StopShare();
  reportButton("hub-share-button");
  // Nothing can be shared while the media connection is being rebuilt.
  if (open && !(conference_service_ && conference_service_->ShareScreenLocalClient())) {
    return notifyAppStopShare();
  }
  sharing_.OwnShareSwitched(open, isMaster());
  notifyAllMemberMeetingConfig("", MeetingConfigKeys::kOpenShare, MeetingConfigKeys::OnOff(open));
}

void MainMeetingManager::smallItemClickShowBigScreen(const VariantPtr& tile) {
  const auto* client = static_cast<const OVFeedClient*>(Entry(tile, "client").asVoidPt());
  sharing_.OpenFromTile(client, isMaster());
}

void MainMeetingManager::shareReturnMeeting() { sharing_.ReturnToMeeting(); }

}  // namespace client_mirel
