#include "manager/meeting_rules/grid_rule.h"

#include <algorithm>
#include <utility>

#include "Model/feed_client.h"
#include "manager/meeting_rules/sharing_rule.h"

namespace client_mirel {

GridRule::GridRule(const MemberRoster& roster, const SharingRule& sharing, PendingUpdates& updates,
                   std::function<OVFeedClient*()> own)
    : roster_(roster), sharing_(sharing), updates_(updates), own_(std::move(own)) {}

void GridRule::TakeFromConfig(bool speaker_mode, const std::string& pinned_user_id) {
  meeting_type_ = speaker_mode ? kSpeakerMode : kGridMode;
  lock_uuid_ = pinned_user_id;
  updatePageInfo();
}

void GridRule::StartOver() {
  current_page_ = 1;
  updates_.page_info_changed_ = true;
}

void GridRule::updatePageInfo() {
  const int count = PageCount(meeting_type_, roster_.getOnlineCount() + roster_.getCallingCount());
  const int page = std::min(current_page_, count);
  if (count != page_count_ || page != current_page_) updates_.page_info_changed_ = true;
  page_count_ = count;
  current_page_ = page;
}

void GridRule::pageChanged(int page) {
  if (page < 1 || page > page_count_) return;
  current_page_ = page;
  updates_.center_refresh_ = true;
}

void GridRule::BackToFirstPage() {
  current_page_ = 1;
  updates_.center_refresh_ = updates_.page_info_changed_ = true;
}

void GridRule::updateResizeGrid() {
  if (speakerMode()) updates_.center_refresh_ = true;
}

void GridRule::speakerOpen(bool on) {
  meeting_type_ = on ? kSpeakerMode : kGridMode;
  if (on) {
    const OVFeedClient* first = getOnlineFirstClient();
    speaker_uuid_ = first ? first->key : "";
  } else {
    speaker_uuid_.clear();
    lock_uuid_.clear();
    watch_uuid_.clear();
  }
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
  updatePageInfo();
}

void GridRule::lockClient(const OVFeedClient* client) {
  if (!client || !speakerMode()) return;
  lock_uuid_ = client->participantUUID();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::unlockClient(const OVFeedClient* client) {
  if (!client || !speakerMode()) return;
  lock_uuid_.clear();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::Watch(const OVFeedClient* client, bool watch) {
  if (client) watch_uuid_ = watch ? client->participantUUID() : "";
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::StopWatching() {
  watch_uuid_.clear();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::StartedTalking(const OVFeedClient* client) {
  talking_uuid_ = client->participantUUID();
  (speakerMode() ? updates_.center_refresh_ : updates_.center_update_) = true;
}

void GridRule::Forget(const OVFeedClient* client) {
  const std::string key = client->participantUUID();
  if (lock_uuid_ == client->memberUserId) lock_uuid_.clear();
  for (std::string* candidate : {&lock_uuid_, &watch_uuid_, &talking_uuid_}) {
    if (*candidate == key) candidate->clear();
  }
}

void GridRule::updateClientsLockedStatus() {
  for (OVFeedClient* client : roster_.online()) client->pinState = OVFeedClient::kPinNone;
  if (!speakerMode()) return;
  if (OVFeedClient* pinned = PinnedClient()) {
    pinned->pinState = OVFeedClient::kPinForEveryone;
  } else if (OVFeedClient* watched = roster_.getClientWithUUID(watch_uuid_)) {
    watched->pinState = OVFeedClient::kPinWatchedLocally;
  }
}

std::string GridRule::UserIdOf(const std::string& key) const {
  const OVFeedClient* client = roster_.getClientWithUUID(key);
  return client ? client->memberUserId : "";
}

std::string GridRule::pinnedUserId() const { return UserIdOf(lock_uuid_); }

std::string GridRule::watchedUserId() const { return UserIdOf(watch_uuid_); }

GridRule::Page GridRule::Current(const MemberRoster::Clients& calling) {
  const MemberRoster::Clients& online = roster_.online();
  const std::size_t tiles = online.size() + calling.size();
  const PageWindow window = WindowOfPage(meeting_type_, current_page_);

  Page page;
  page.grid_type = GridType(meeting_type_, current_page_, tiles);
  if (speakerMode() && tiles > 1) page.main_client = sharing_.TileOf(ChooseMain());
  for (std::size_t i = window.first; i < std::min(tiles, window.first + window.capacity); ++i) {
    page.small_clients.push_back(i < online.size() ? sharing_.TileOf(online[i]) : calling[i - online.size()]);
  }
  return page;
}

void GridRule::ClearMeeting() {
  watch_uuid_.clear();
  talking_uuid_.clear();
  speaker_uuid_.clear();
}

OVFeedClient* GridRule::getOnlineFirstClient() const {
  return roster_.online().empty() ? own_() : roster_.online().front();
}

OVFeedClient* GridRule::PinnedClient() {
  if (lock_uuid_.empty()) return nullptr;
  OVFeedClient* client = roster_.getClientWithUUID(lock_uuid_);
  if (!client) client = roster_.getClientWithUserId(lock_uuid_);
  if (client) lock_uuid_ = client->participantUUID();
  return client;
}

OVFeedClient* GridRule::ChooseMain() {
  if (OVFeedClient* pinned = PinnedClient()) return pinned;
  for (const std::string* key : {&watch_uuid_, &talking_uuid_, &speaker_uuid_}) {
    if (OVFeedClient* client = roster_.getClientWithUUID(*key)) return client;
  }
  return own_();
}

}  // namespace client_mirel
