#pragma once

#include <cstddef>

/// How the tiles of a meeting are cut into pages. Pages count from 1.
namespace client_mirel {

/// The values travel as "meeting_type".
enum MeetingType : int { kGridMode = 0, kSpeakerMode = 1 };

/// The tiles that a page has room for, as positions in the order of all tiles.
struct PageWindow {
  std::size_t first;
  std::size_t capacity;
};

/// "grid_type" of the first page in speaker mode: one large tile and a column of three.
inline constexpr int kSpeakerGridType = 0;
/// "grid_type" of four columns by three rows, the only arrangement with further pages.
inline constexpr int kFullGridType = 12;

int PageCount(MeetingType type, std::size_t tiles);
PageWindow WindowOfPage(MeetingType type, int page);

/// The arrangement of a page: 0, 1, 2, 3, 6 or 12. `tiles` counts all pages, so that tiles keep
/// their size on a last page that is not full.
int GridType(MeetingType type, int page, std::size_t tiles);

}  // namespace client_mirel
