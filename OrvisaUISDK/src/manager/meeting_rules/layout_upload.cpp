#include "manager/meeting_rules/layout_upload.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/layout_description.h"
#include "manager/meeting_rules/sharing_rule.h"

namespace client_mirel {

LayoutUpload::LayoutUpload(GridRule& grid, SharingRule& sharing, HostLink host,
                           std::function<void(OVFeedClient*)> fill)
    : grid_(grid), sharing_(sharing), host_(host), fill_(std::move(fill)) {}

std::optional<GridRule::Page> LayoutUpload::getCurrentClientsNoCalling() {
  GridRule::Page page = grid_.Current({});
  if (page.small_clients.empty()) return std::nullopt;
  return page;
}

std::string LayoutUpload::getMeetingLayoutInfo(bool wrap) {
  if (sharing_.remoteShareActive()) return getShareModeLayout(sharing_.Layout(), wrap);
  const std::optional<GridRule::Page> page = getCurrentClientsNoCalling();
  if (!page) return {};

  const auto describe = [this](OVFeedClient* client) {
    if (client->memberUserId.empty()) fill_(client);
    return LayoutTile{client->memberUserId, client->isShareScreen()};
  };
  MeetingLayoutInfo layout;
  layout.meeting_type = grid_.type();
  layout.grid_type = page->grid_type;
  layout.page = grid_.currentPage();
  if (page->main_client) layout.main_tile = describe(page->main_client);
  for (OVFeedClient* client : page->small_clients) layout.tiles.push_back(describe(client));
  if (OVFeedClient* share = sharing_.shareClient()) layout.share_user_id = describe(share).user_id;
  return DescribePage(layout, wrap);
}

std::string LayoutUpload::ForBroadcast() {
  if (!getCurrentClientsNoCalling()) grid_.BackToFirstPage();
  return getMeetingLayoutInfo(true);
}

void LayoutUpload::Upload(const std::string& tag, bool even_if_unchanged, bool broadcast, bool is_host) {
  if (!broadcast || !is_host) return;
  const std::string layout = getMeetingLayoutInfo(false);
  if (layout.empty() || (layout == last_layout_info_ && !even_if_unchanged)) return;
  last_layout_info_ = layout;
  host_.Tell(&OVUISDK::OVUISDKMeetingCallBack::OnUploadLayoutInfo, layout, tag);
}

void LayoutUpload::updateShareCameraStatus(const std::string& own_user_id) {
  if (const std::optional<ShareLayout> share = sharing_.Layout()) {
    host_.Tell(&OVUISDK::OVUISDKMeetingCallBack::OnUploadLayoutInfo,
               getPcShareCameraLayout(*share, own_user_id), "pcShareCamera");
  }
}

}  // namespace client_mirel
