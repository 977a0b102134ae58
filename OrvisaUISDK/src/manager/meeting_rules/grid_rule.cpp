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
  type_ = speaker_mode ? kSpeakerMode : kGridMode;
  pinned_ = pinned_user_id;
  UpdatePages();
}

void GridRule::StartOver() {
  current_page_ = 1;
  updates_.page_info_changed_ = true;
}

void GridRule::UpdatePages() {
  const int count = PageCount(type_, roster_.online().size() + roster_.calling().size());
  const int page = std::min(current_page_, count);
  if (count != page_count_ || page != current_page_) updates_.page_info_changed_ = true;
  page_count_ = count;
  current_page_ = page;
}

void GridRule::ChangePage(int page) {
  if (page < 1 || page > page_count_) return;
  current_page_ = page;
  updates_.center_refresh_ = true;
}

void GridRule::BackToFirstPage() {
  current_page_ = 1;
  updates_.center_refresh_ = updates_.page_info_changed_ = true;
}

void GridRule::Resize() {
  if (speakerMode()) updates_.center_refresh_ = true;
}

void GridRule::SwitchSpeakerMode(bool on) {
  type_ = on ? kSpeakerMode : kGridMode;
  if (on) {
    const OVFeedClient* first = FirstOnline();
    first_speaker_ = first ? first->key : "";
  } else {
    first_speaker_.clear();
    pinned_.clear();
    watched_.clear();
  }
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
  UpdatePages();
}

void GridRule::Pin(const OVFeedClient* client) {
  if (!client || !speakerMode()) return;
  pinned_ = client->participantUUID();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::Unpin(const OVFeedClient* client) {
  if (!client || !speakerMode()) return;
  pinned_.clear();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::Watch(const OVFeedClient* client, bool watch) {
  if (client) watched_ = watch ? client->participantUUID() : "";
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::StopWatching() {
  watched_.clear();
  updates_.right_bar_update_ = updates_.center_refresh_ = true;
}

void GridRule::StartedTalking(const OVFeedClient* client) {
  talking_ = client->participantUUID();
  (speakerMode() ? updates_.center_refresh_ : updates_.center_update_) = true;
}

void GridRule::Forget(const OVFeedClient* client) {
  const std::string key = client->participantUUID();
  if (pinned_ == client->memberUserId) pinned_.clear();
  for (std::string* candidate : {&pinned_, &watched_, &talking_}) {
    if (*candidate == key) candidate->clear();
  }
}

void GridRule::MarkPins() {
  for (OVFeedClient* client : roster_.online()) client->pinState = OVFeedClient::kPinNone;
  if (!speakerMode()) return;
  if (OVFeedClient* pinned = PinnedClient()) {
    pinned->pinState = OVFeedClient::kPinForEveryone;
  } else if (OVFeedClient* watched = roster_.getClientWithUUID(watched_)) {
    watched->pinState = OVFeedClient::kPinWatchedLocally;
  }
}

std::string GridRule::UserIdOf(const std::string& key) const {
  const OVFeedClient* client = roster_.getClientWithUUID(key);
  return client ? client->memberUserId : "";
}

std::string GridRule::pinnedUserId() const { return UserIdOf(pinned_); }

std::string GridRule::watchedUserId() const { return UserIdOf(watched_); }

GridRule::Page GridRule::Current(const MemberRoster::Clients& calling) {
  const MemberRoster::Clients& online = roster_.online();
  const std::size_t tiles = online.size() + calling.size();
  const PageWindow window = WindowOfPage(type_, current_page_);

  Page page;
  page.grid_type = GridType(type_, current_page_, tiles);
  if (speakerMode() && tiles > 1) page.main_client = sharing_.TileOf(ChooseMain());
  for (std::size_t i = window.first; i < std::min(tiles, window.first + window.capacity); ++i) {
    page.small_clients.push_back(i < online.size() ? sharing_.TileOf(online[i]) : calling[i - online.size()]);
  }
  return page;
}

void GridRule::ClearMeeting() {
  watched_.clear();
  talking_.clear();
  first_speaker_.clear();
}

OVFeedClient* GridRule::FirstOnline() const {
  return roster_.online().empty() ? own_() : roster_.online().front();
}

OVFeedClient* GridRule::PinnedClient() {
  if (pinned_.empty()) return nullptr;
  OVFeedClient* client = roster_.getClientWithUUID(pinned_);
  if (!client) client = roster_.getClientWithUserId(pinned_);
  if (client) pinned_ = client->participantUUID();
  return client;
}

OVFeedClient* GridRule::ChooseMain() {
  if (OVFeedClient* pinned = PinnedClient()) return pinned;
  for (const std::string* key : {&watched_, &talking_, &first_speaker_}) {
    if (OVFeedClient* client = roster_.getClientWithUUID(*key)) return client;
  }
  return own_();
}

}  // namespace client_mirel
