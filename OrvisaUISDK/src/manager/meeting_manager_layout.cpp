#include "Model/feed_client.h"
#include "manager/main_meeting_manager.h"

namespace client_mirel {

std::string MainMeetingManager::getMeetingLayoutInfo(bool wrap) {
  if (sharing_.fillsWindow()) return getShareModeLayout(sharing_.Layout(), wrap);
  const std::optional<GridRule::Page> page = getCurrentClientsNoCalling();
  if (!page) return {};

  const auto describe = [this](OVFeedClient* client) {
    if (client->memberUserId.empty()) updateFeedClientInfo(client);
    return LayoutTile{client->memberUserId, client->isShareScreen()};
  };
  PageLayout layout;
  layout.meeting_type = grid_.type();
  layout.grid_type = page->grid_type;
  layout.page = grid_.currentPage();
  if (page->main_client) layout.main_tile = describe(page->main_client);
  for (OVFeedClient* client : page->small_clients) layout.tiles.push_back(describe(client));
  if (OVFeedClient* share = sharing_.share()) layout.share_user_id = describe(share).user_id;
  return DescribePage(layout, wrap);
}

std::string MainMeetingManager::layoutForBroadcast() {
  // A page of nothing but members who are being called would make an empty picture.
  if (!getCurrentClientsNoCalling()) grid_.BackToFirstPage();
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
  if (const std::optional<ShareLayout> share = sharing_.Layout()) {
    tellHost(&HostCallback::OnUploadLayoutInfo, getPcShareCameraLayout(*share, meeting_config_.user_id),
             "pcShareCamera");
  }
}

}  // namespace client_mirel
