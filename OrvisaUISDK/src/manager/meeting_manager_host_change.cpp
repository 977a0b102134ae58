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
    takeHostRole();
  } else {
    notifyInviteRight();
    notifyCallRight();
    if (was_host) giveUpHostRole();
  }
  for (const std::string& name : host_names) showMemberToast("meeting_toast_set_as_host", name);
  if (!b_master_) return;
  notifyMeetingRecordStatus(MakeVariantMap({{"record_open", false}, {"changeHost", true}}));
  notifyLiveOpenStatus(MakeVariantMap({{"live_open", false}, {"changeHost", true}}));
  notifyMeetingType(MakeVariantMap({{"meeting_type", meeting_type_ == kSpeakerMode}}));
  notifyNewMemberMute(MakeVariantMap({{"new_member_mute", b_new_member_mute_}}));
}

void MainMeetingManager::takeHostRole() {
  if (b_need_apply_talk_) {
    b_need_apply_talk_ = false;
    b_apply_talk_granted_ = true;
    notifyUserNeedApplyTalk(
        MakeVariantMap({{"need_apply_talk", false}, {"show_apply_talk_list", true}, {"is_master", true}}));
  }
  setNoTalk(false);
  setMicroOpenStatusSelf(true);
  updatePublisherAudioMutedStatus(false);
}

void MainMeetingManager::giveUpHostRole() {
  b_no_talk_ = b_host_all_no_talk_;
  VariantMap no_talk = {{"no_talk", b_no_talk_}};
  if (b_no_talk_) {
    no_talk["open_micro"] = false;
    setMicroOpenStatusSelf(false);
    updatePublisherAudioMutedStatus(true);
  }
  notifyUserNoTalk(MakeVariantMap(std::move(no_talk)));
  b_need_apply_talk_ = b_host_need_apply_talk_;
  updateOwnMarks();
  notifyNeedApplyTalk();
}

void MainMeetingManager::getMaster(bool /*is_master*/) {
  notifyGetMaster(MakeVariantMap({{"b_master", b_master_}, {"master_name", master_name_}}));
}

}  // namespace client_mirel
