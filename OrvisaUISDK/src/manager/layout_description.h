#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/grid_pages.h"

/// The JSON texts from which the host application composes the picture of a live broadcast or a
/// recording.
namespace client_mirel {

struct LayoutTile {
  std::string user_id;
  bool sharing_window = false;
};

struct MeetingLayoutInfo {
  MeetingType meeting_type = kGridMode;
  int grid_type = 1;
  int page = 1;
  std::optional<LayoutTile> main_tile;
  std::vector<LayoutTile> tiles;
  std::optional<std::string> share_user_id;
};

struct ShareLayout {
  std::string user_id;
  bool camera_on = false;
};

/// `wrap` asks for the form that travels inside a configuration message.
std::string DescribePage(const MeetingLayoutInfo& page, bool wrap);
std::string getShareModeLayout(const std::optional<ShareLayout>& share, bool wrap);
std::string getPcShareCameraLayout(const ShareLayout& share, const std::string& own_user_id);

}  // namespace client_mirel
