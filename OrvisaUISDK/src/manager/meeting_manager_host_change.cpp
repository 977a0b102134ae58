#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"

namespace client_mirel {

std::string MainMeetingManager::ownUserId() const {
  // The own participant has no user id until the host's member list has named it.
  const OVFeedClient* own = getPublisher();
  return own && !own->memberUserId.empty() ? own->memberUserId : meeting_config_.user_id;
}

void MainMeetingManager::changeHost(const std::string& new_host) {
  OVFeedClient* own = getPublisher();
  if (!own) return;
  const bool was_host = master_user_id_ == ownUserId();
  master_user_id_ = new_host;
  b_master_ = new_host == ownUserId();
  if (std::string name = roster_.getUserNameById(new_host); !name.empty()) {
    master_name_ = std::move(name);
  }
  conference_service_->SetMasterUserId(new_host);

  std::vector<std::string> host_names;
  for (OVFeedClient* client : roster_.online()) {
    client->isHost = client->memberUserId == new_host;
    if (client->isHost) host_names.push_back(client->ClientDispaly());
  }
  own->isHost = b_master_;
  updates_.right_bar_update = updates_.center_update = true;
  conference_service_->NotifyGetMaster(b_master_);

  if (b_master_) {
    rights_.TakeHostRole();
  } else {
    rights_.TellInviteRight();
    rights_.TellCallRight();
    if (was_host) rights_.GiveUpHostRole();
  }
  for (const std::string& name : host_names) showMemberToast("meeting_toast_set_as_host", name);
  if (!b_master_) return;
  notifyMeetingRecordStatus(MakeVariantMap({{"record_open", false}, {"changeHost", true}}));
  notifyLiveOpenStatus(MakeVariantMap({{"live_open", false}, {"changeHost", true}}));
  notifyMeetingType(MakeVariantMap({{"meeting_type", grid_.speakerMode()}}));
  notifyNewMemberMute(MakeVariantMap({{"new_member_mute", rights_.newMembersMuted()}}));
}

void MainMeetingManager::getMaster(bool /*is_master*/) {
  notifyGetMaster(MakeVariantMap({{"b_master", b_master_}, {"master_name", master_name_}}));
}

}  // namespace client_mirel
