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
  const HostRole::Handover handover = host_role_.HandTo(new_host, ownUserId(), *own);
  conference_service_->SetMasterUserId(new_host);
  conference_service_->NotifyGetMaster(isMaster());

  if (isMaster()) {
    rights_.TakeHostRole();
  } else {
    rights_.TellInviteRight();
    rights_.TellCallRight();
    if (handover.was_host) rights_.GiveUpHostRole();
  }
  for (const std::string& name : handover.host_names) showMemberToast("meeting_toast_set_as_host", name);
  if (!isMaster()) return;
  notifyMeetingRecordStatus(MakeVariantMap({{"record_open", false}, {"changeHost", true}}));
  notifyLiveOpenStatus(MakeVariantMap({{"live_open", false}, {"changeHost", true}}));
  notifyMeetingType(MakeVariantMap({{"meeting_type", grid_.speakerMode()}}));
  notifyNewMemberMute(MakeVariantMap({{"new_member_mute", rights_.newMembersMuted()}}));
}

void MainMeetingManager::getMaster(bool /*is_master*/) {
  notifyGetMaster(MakeVariantMap({{"b_master", isMaster()}, {"master_name", host_role_.masterName()}}));
}

}  // namespace client_mirel
