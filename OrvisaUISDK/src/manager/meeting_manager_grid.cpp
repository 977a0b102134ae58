#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {

void MainMeetingManager::pageChanged(int page) { grid_.pageChanged(page); }

void MainMeetingManager::updateResizeGrid() { grid_.updateResizeGrid(); }

void MainMeetingManager::meetingCallingOut() {
  grid_.updatePageInfo();
  updates_.center_refresh_ = true;
}

void MainMeetingManager::unlockClientAndNotify(OVFeedClient* client, int pin_state) {
  if (!client || !conference_service_ || !grid_.speakerMode()) return;
  if (pin_state == OVFeedClient::kPinForEveryone && isMaster()) {
    grid_.unlockClient(client);
    notifyAllMemberMeetingConfig(client->memberUserId, MeetingConfigKeys::kLockMember,
                                 MeetingConfigKeys::kOff);
  } else if (pin_state == OVFeedClient::kPinWatchedLocally) {
    grid_.StopWatching();
  }
}

void MainMeetingManager::watchHim(const VariantPtr& request) {
  const std::string& user_id = Entry(request, "user_id").asConstString();
  const bool watch = Entry(request, "watch_him").asBool();
  grid_.Watch(roster_.getClientWithUserId(user_id), watch);
}

void MainMeetingManager::allWatchHim(const VariantPtr& request) {
  const std::string& user_id = Entry(request, "user_id").asConstString();
  const bool watch = Entry(request, "all_watch").asBool();
  if (!isMaster()) return;
  const OVFeedClient* client = roster_.getClientWithUserId(user_id);
  watch ? grid_.lockClient(client) : grid_.unlockClient(client);
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
  notifyAllMemberMeetingConfig(user_id, MeetingConfigKeys::kLockMember, MeetingConfigKeys::OnOff(watch));
}

GridRule::Page MainMeetingManager::getCurrentClients() {
  const GridRule::Page page = grid_.Current(roster_.calling());
  const MemberMarks marks = memberMarks();
  roster_.updateFeedClientInfo(page.main_client, marks);
  for (OVFeedClient* tile : page.small_clients) roster_.updateFeedClientInfo(tile, marks);
  video_reception_.ReceivePage(page, sharing_.sharer(), sharing_.shareClient());
  return page;
}

GridRule::Page MainMeetingManager::updateCurrentClients() {
  grid_.updateClientsLockedStatus();
  return getCurrentClients();
}

VideoReception::Effects MainMeetingManager::videoEffects() {
  return {
      [](const OVFeedClient* client) -> std::shared_ptr<const void> { return client->GetMediaStream(); },
      [this](OVFeedClient* client, bool on) { conference_service_->StreamVideo(client, on); },
      [this](OVFeedClient* client) { conference_service_->EnableHDVideo(client); },
  };
}

void MainMeetingManager::uploadLayout(const std::string& tag, bool even_if_unchanged) {
  layout_upload_.Upload(tag, even_if_unchanged, settings_.broadcasting(), isMaster());
}

}  // namespace client_mirel
