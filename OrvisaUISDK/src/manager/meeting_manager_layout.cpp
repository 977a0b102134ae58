#include "Model/feed_client.h"
#include "manager/main_meeting_manager.h"

namespace client_mirel {

std::string MainMeetingManager::getMeetingLayoutInfo(bool wrap) {
  if (remote_share_active_) return getShareModeLayout(shareLayout(), wrap);
  const std::optional<GridPage> page = getCurrentClientsNoCalling();
  if (!page) return {};

  const auto describe = [this](OVFeedClient* client) {
    if (client->memberUserId.empty()) updateFeedClientInfo(client);
    return LayoutTile{client->memberUserId, client->isShareScreen()};
  };
  PageLayout layout;
  layout.meeting_type = meeting_type_;
  layout.grid_type = page->grid_type;
  layout.page = current_page_;
  if (page->main_client) layout.main_tile = describe(page->main_client);
  for (OVFeedClient* client : page->small_clients) layout.tiles.push_back(describe(client));
  if (share_client_) layout.share_user_id = describe(share_client_).user_id;
  return DescribePage(layout, wrap);
}

void MainMeetingManager::updateShareClient() {
  if (share_client_->memberUserId.empty()) updateFeedClientInfo(share_client_);
  for (const OVFeedClient* owner : roster_.online()) {
    if (owner->memberUserId != share_client_->memberUserId) continue;
    share_client_->audioMuted = owner->audioMuted.load();
    share_client_->videoMuted = owner->videoMuted.load();
  }
}

std::optional<ShareLayout> MainMeetingManager::shareLayout() {
  if (!share_client_) return std::nullopt;
  updateShareClient();
  return ShareLayout{share_client_->memberUserId,
                     !share_client_->videoMuted && share_client_->hasLocalVideoDevice()};
}

std::string MainMeetingManager::layoutForBroadcast() {
  // A page of nothing but members who are being called would make an empty picture.
  if (!getCurrentClientsNoCalling()) {
    current_page_ = 1;
    center_refresh_ = page_info_changed_ = true;
  }
  return getMeetingLayoutInfo(true);
}

void MainMeetingManager::uploadLayout(const std::string& tag, bool even_if_unchanged) {
  const bool broadcast = meeting_config_.meeting_to_live || meeting_config_.meeting_record;
  if (!broadcast || !isMaster()) return;
  const std::string layout = getMeetingLayoutInfo(false);
  if (layout.empty() || (layout == last_layout_info_ && !even_if_unchanged)) return;
  last_layout_info_ = layout;
  tellHost(&HostCallback::OnUploadLayoutInfo, layout, tag);
}

void MainMeetingManager::updateShareCameraStatus() {
  if (const std::optional<ShareLayout> share = shareLayout()) {
    tellHost(&HostCallback::OnUploadLayoutInfo, getPcShareCameraLayout(*share, meeting_config_.user_id),
             "pcShareCamera");
  }
}

}  // namespace client_mirel
