#include <algorithm>

#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {

void MainMeetingManager::updatePageInfo() {
  const int count = PageCount(meeting_type_, roster_.online().size() + roster_.calling().size());
  const int page = std::min(current_page_, count);
  if (count != page_count_ || page != current_page_) updates_.page_info = true;
  page_count_ = count;
  current_page_ = page;
}

void MainMeetingManager::pageChanged(int page) {
  if (page < 1 || page > page_count_) return;
  current_page_ = page;
  updates_.center_refresh = true;
}

void MainMeetingManager::updateResizeGrid() {
  if (meeting_type_ == kSpeakerMode) updates_.center_refresh = true;
}

void MainMeetingManager::meetingCallingOut() {
  updatePageInfo();
  updates_.center_refresh = true;
}

void MainMeetingManager::speakerOpen(bool on) {
  meeting_type_ = on ? kSpeakerMode : kGridMode;
  if (on) {
    const OVFeedClient* first = getOnlineFirstClient();
    speaker_uuid_ = first ? first->key : "";
  } else {
    speaker_uuid_.clear();
    lock_uuid_.clear();
    watch_uuid_.clear();
  }
  updates_.right_bar_update = updates_.center_refresh = true;
  updatePageInfo();
}

OVFeedClient* MainMeetingManager::getOnlineFirstClient() const {
  return roster_.online().empty() ? getPublisher() : roster_.online().front();
}

void MainMeetingManager::lockClient(const OVFeedClient* client) {
  if (!client || meeting_type_ != kSpeakerMode) return;
  lock_uuid_ = client->participantUUID();
  updates_.right_bar_update = updates_.center_refresh = true;
}

void MainMeetingManager::unlockClient(const OVFeedClient* client) {
  if (!client || meeting_type_ != kSpeakerMode) return;
  lock_uuid_.clear();
  updates_.right_bar_update = updates_.center_refresh = true;
}

void MainMeetingManager::unlockClientAndNotify(OVFeedClient* client, int pin_state) {
  if (!client || !conference_service_ || meeting_type_ != kSpeakerMode) return;
  if (pin_state == OVFeedClient::kPinForEveryone && isMaster()) {
    unlockClient(client);
    notifyAllMemberMeetingConfig(client->memberUserId, MeetingConfigKeys::kLockMember,
                                 MeetingConfigKeys::kOff);
  } else if (pin_state == OVFeedClient::kPinWatchedLocally) {
    watch_uuid_.clear();
    updates_.right_bar_update = updates_.center_refresh = true;
  }
}

void MainMeetingManager::watchHim(const VariantPtr& request) {
  const std::string& user_id = Entry(request, "user_id").asConstString();
  const bool watch = Entry(request, "watch_him").asBool();
  if (const OVFeedClient* client = roster_.getClientWithUserId(user_id)) {
    watch_uuid_ = watch ? client->participantUUID() : "";
  }
  updates_.right_bar_update = updates_.center_refresh = true;
}

void MainMeetingManager::allWatchHim(const VariantPtr& request) {
  const std::string& user_id = Entry(request, "user_id").asConstString();
  const bool watch = Entry(request, "all_watch").asBool();
  if (!isMaster()) return;
  const OVFeedClient* client = roster_.getClientWithUserId(user_id);
  watch ? lockClient(client) : unlockClient(client);
  updates_.right_bar_update = updates_.center_refresh = true;
  notifyAllMemberMeetingConfig(user_id, MeetingConfigKeys::kLockMember, MeetingConfigKeys::OnOff(watch));
}

void MainMeetingManager::updateClientsLockedStatus() {
  for (OVFeedClient* client : roster_.online()) client->pinState = OVFeedClient::kPinNone;
  if (meeting_type_ != kSpeakerMode) return;
  if (OVFeedClient* pinned = pinnedClient()) {
    pinned->pinState = OVFeedClient::kPinForEveryone;
  } else if (OVFeedClient* watched = roster_.getClientWithUUID(watch_uuid_)) {
    watched->pinState = OVFeedClient::kPinWatchedLocally;
  }
}

OVFeedClient* MainMeetingManager::pinnedClient() {
  if (lock_uuid_.empty()) return nullptr;
  OVFeedClient* client = roster_.getClientWithUUID(lock_uuid_);
  if (!client) client = roster_.getClientWithUserId(lock_uuid_);
  if (client) lock_uuid_ = client->participantUUID();
  return client;
}

OVFeedClient* MainMeetingManager::chooseMainClient() {
  if (OVFeedClient* pinned = pinnedClient()) return pinned;
  for (const std::string* key : {&watch_uuid_, &talking_uuid_, &speaker_uuid_}) {
    if (OVFeedClient* client = roster_.getClientWithUUID(*key)) return client;
  }
  return getPublisher();
}

MainMeetingManager::GridPage MainMeetingManager::currentPage(const MemberRoster::Clients& calling) {
  const MemberRoster::Clients& online = roster_.online();
  const std::size_t tiles = online.size() + calling.size();
  const PageWindow window = WindowOfPage(meeting_type_, current_page_);

  GridPage page;
  page.grid_type = GridType(meeting_type_, current_page_, tiles);
  if (meeting_type_ == kSpeakerMode && tiles > 1) page.main_client = sharing_.TileOf(chooseMainClient());
  for (std::size_t i = window.first; i < std::min(tiles, window.first + window.capacity); ++i) {
    page.small_clients.push_back(i < online.size() ? sharing_.TileOf(online[i]) : calling[i - online.size()]);
  }
  return page;
}

MainMeetingManager::GridPage MainMeetingManager::getCurrentClients() {
  const GridPage page = currentPage(roster_.calling());
  const MemberMarks marks = memberMarks();
  roster_.updateFeedClientInfo(page.main_client, marks);
  for (OVFeedClient* tile : page.small_clients) roster_.updateFeedClientInfo(tile, marks);

  // Whoever shares a screen keeps the camera picture that is shown beside it.
  const OVFeedClient* sharer = sharing_.sharer();
  const MemberRoster::Clients& shown = page.small_clients;
  for (OVFeedClient* client : roster_.online()) {
    const bool on_page = client == sharer || std::count(shown.begin(), shown.end(), client) != 0;
    client->b_close_stream_ = !on_page;
    video_reception_.Receive(*conference_service_, client, on_page || client == page.main_client);
  }
  video_reception_.ShowLarge(*conference_service_,
                             page.main_client == sharing_.share() ? nullptr : page.main_client);
  return page;
}

MainMeetingManager::GridPage MainMeetingManager::updateCurrentClients() {
  updateClientsLockedStatus();
  return getCurrentClients();
}

std::optional<MainMeetingManager::GridPage> MainMeetingManager::getCurrentClientsNoCalling() {
  GridPage page = currentPage({});
  if (page.small_clients.empty()) return std::nullopt;
  return page;
}

}  // namespace client_mirel
