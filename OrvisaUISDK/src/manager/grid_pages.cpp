#include "manager/grid_pages.h"

namespace client_mirel {
namespace {

constexpr std::size_t kTilesPerPage = 12;
constexpr std::size_t kTilesBesideSpeaker = 3;

std::size_t FirstPageCapacity(MeetingType type) {
  return type == kSpeakerMode ? kTilesBesideSpeaker : kTilesPerPage;
}

}  // namespace

int PageCount(MeetingType type, std::size_t tiles) {
  const std::size_t on_first_page = FirstPageCapacity(type);
  if (tiles <= on_first_page) return 1;
  return 1 + static_cast<int>((tiles - on_first_page + kTilesPerPage - 1) / kTilesPerPage);
}

PageWindow WindowOfPage(MeetingType type, int page) {
  const std::size_t on_first_page = FirstPageCapacity(type);
  if (page <= 1) return {0, on_first_page};
  return {on_first_page + static_cast<std::size_t>(page - 2) * kTilesPerPage, kTilesPerPage};
}

int GridType(MeetingType type, int page, std::size_t tiles) {
  if (type == kSpeakerMode) {
    if (page > 1) return kFullGridType;
    return tiles == 1 ? 1 : kSpeakerGridType;
  }
  if (tiles > 6) return kFullGridType;
  if (tiles > 3) return 6;
  return static_cast<int>(tiles);
}

}  // namespace client_mirel
