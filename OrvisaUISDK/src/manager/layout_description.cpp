#include "manager/layout_description.h"

#include "Utils/json_values.h"

namespace client_mirel {
namespace {

using nlohmann::json;

constexpr int kFullColumns = 4;
constexpr int kFullRows = 3;
constexpr int kSpeakerSpan = 3;

json Frame(const char* mode, int columns, int rows, int page) {
  // Readers expect null, not an empty array, when there is no cell.
  return {{"mode", mode}, {"w", columns}, {"h", rows}, {"page", page}, {"cells", nullptr}};
}

json Cell(const LayoutTile& tile, int position, int span = 1) {
  return {{"userId", tile.user_id},
          {"position", position},
          {"w", span},
          {"h", span},
          {"sharingWindow", tile.sharing_window}};
}

json getSpeakerModeLayout(const MeetingLayoutInfo& page) {
  json layout = Frame("speech", kFullColumns, kFullRows, 1);
  if (page.main_tile) layout["cells"].push_back(Cell(*page.main_tile, 0, kSpeakerSpan));
  int position = kSpeakerSpan;
  for (const LayoutTile& tile : page.tiles) {
    layout["cells"].push_back(Cell(tile, position));
    position += kFullColumns;
  }
  return layout;
}

json getGridLayout(const MeetingLayoutInfo& page, json layout) {
  int position = 0;
  for (const LayoutTile& tile : page.tiles) layout["cells"].push_back(Cell(tile, position++));
  return layout;
}

json getOneModeLayout(const MeetingLayoutInfo& page) { return getGridLayout(page, Frame("grid", 1, 1, 1)); }

json getTwoModeLayout(const MeetingLayoutInfo& page) { return getGridLayout(page, Frame("grid", 2, 1, 1)); }

json getThreeModeLayout(const MeetingLayoutInfo& page) { return getGridLayout(page, Frame("grid", 3, 1, 1)); }

json getFourSixModeLayout(const MeetingLayoutInfo& page) {
  return getGridLayout(page, Frame("grid", 3, 2, 1));
}

json getTwelveModeLayout(const MeetingLayoutInfo& page) {
  const char* mode = page.meeting_type == kSpeakerMode ? "speech" : "grid";
  return getGridLayout(page, Frame(mode, kFullColumns, kFullRows, page.page));
}

struct LayoutBuilder {
  int grid_type;
  json (*build)(const MeetingLayoutInfo& page);
};

constexpr LayoutBuilder kLayoutBuilders[] = {
    {kSpeakerGridType, getSpeakerModeLayout},
    {1, getOneModeLayout},
    {2, getTwoModeLayout},
    {3, getThreeModeLayout},
    {6, getFourSixModeLayout},
    {kFullGridType, getTwelveModeLayout},
};

json BuildLayout(const MeetingLayoutInfo& page) {
  for (const LayoutBuilder& builder : kLayoutBuilders) {
    if (builder.grid_type == page.grid_type) return builder.build(page);
  }
  // No page has another arrangement.
  return getTwelveModeLayout(page);
}

std::string Serialize(const json& layout, bool wrap) {
  return json_values::Dump(wrap ? json{{"layout", layout}, {"type", "pc"}} : layout);
}

}  // namespace

std::string DescribePage(const MeetingLayoutInfo& page, bool wrap) {
  json layout = BuildLayout(page);
  if (page.share_user_id) layout["shareUserId"] = *page.share_user_id;
  return Serialize(layout, wrap);
}

std::string getShareModeLayout(const std::optional<ShareLayout>& share, bool wrap) {
  json layout = Frame("share", 1, 1, 1);
  if (share) {
    json cell = Cell({share->user_id, true}, 0);
    cell["shareWindowCamera"] = share->camera_on;
    layout["shareUserId"] = share->user_id;
    layout["cells"].push_back(std::move(cell));
  }
  return Serialize(layout, wrap);
}

std::string getPcShareCameraLayout(const ShareLayout& share, const std::string& own_user_id) {
  json layout = {{"shareWindowCamera", share.camera_on},
                 {"shareUserId", share.user_id},
                 {"page", 1},
                 {"w", 1},
                 {"h", 1}};
  if (share.user_id != own_user_id) layout["isSelf"] = false;
  return json_values::Dump(layout);
}

}  // namespace client_mirel
