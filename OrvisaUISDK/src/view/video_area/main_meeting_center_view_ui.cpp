/*
 * Lays out the meeting's tiles in a grid and keeps them in step with the model. A timer asks the
 * view for an update, and the answer comes back through updateMeetingInfo, which rebuilds the page
 * if it carries small_clients and then refreshes the tiles. showPage decides which tiles stay,
 * placeTiles gives them cells, and centreGrid sets margins that hold the tiles' shape. A resize
 * runs only the last step.
 */
#include <QGridLayout>
#include <algorithm>

#include "manager/grid_pages.h"
#include "view/common/payload_reader.h"
#include "view/video_area/area_metrics.h"
#include "view/video_area/main_meeting_center_view.h"
#include "view/video_area/video_tile.h"

namespace client_mirel {
namespace {

constexpr QSize kMostCells(4, 3);
/// The main picture covers this many columns and rows.
constexpr int kMainSpan = 3;

// Type 2 gives 2x1 and type 6 gives 3x2; a type not listed falls back to 4x3.
QSize CellsOf(int grid_type) {
  if (grid_type >= 1 && grid_type <= 3) return {grid_type, 1};
  return grid_type == 6 ? QSize(3, 2) : kMostCells;
}

/// The largest size within `room` between 4:3, which crops a camera little, and 16:9.
QSize TileSize(QSize room) {
  // A room of 1600x600 gives 1066x600, held by 16:9; a room of 400x600 gives 400x300, held by 4:3.
  return {std::min(room.width(), room.height() * 16 / 9), std::min(room.height(), room.width() * 3 / 4)};
}

std::vector<OVFeedClient*> ClientsOf(const Variant& array) {
  std::vector<OVFeedClient*> clients;
  for (const Variant& entry : array.asConstArray()) {
    // Nulls are dropped because the tile's constructor reads from its client.
    if (entry.asVoidPt()) clients.push_back(static_cast<OVFeedClient*>(entry.asVoidPt()));
  }
  return clients;
}

}  // namespace

void MainMeetingCenterViewUI::setupUi(VariantPtr /*value*/) {
  form_.setupUi(this);
  form_.frame_top->hide();
  poll_timer_.setInterval(kPollPeriod);
  poll_timer_.callOnTimeout([this] { notifyView(kPoll); });
}

void MainMeetingCenterViewUI::setUserIsHost(bool host) {
  user_is_host_ = host;
  refreshTiles();
}

void MainMeetingCenterViewUI::startPolling() {
  poll_timer_.start();
  // The first poll goes out now, so that the grid does not wait a whole period for its members.
  notifyView(kPoll);
}

void MainMeetingCenterViewUI::updateMeetingInfo(const VariantPtr& change) {
  if (const Variant* small_clients = FindEntry(change, "small_clients")) {
    showPage(static_cast<int>(NumberOf(change, "grid_type")), PointerOf<OVFeedClient>(change, "main_client"),
             ClientsOf(*small_clients));
  }
  refreshTiles();
}

void MainMeetingCenterViewUI::refreshTiles() {
  for (VideoTile* tile : tiles_) tile->refresh();
  if (!main_tile_) return;
  main_tile_->refresh();
  // As this also runs after showPage, a new main tile gets its unlock button here.
  main_tile_->offerUnlock(user_is_host_);
}

void MainMeetingCenterViewUI::removeClientBind() {
  poll_timer_.stop();
  showPage(1, nullptr, {});
}

// A member who stays on the page keeps their tile, so that their video does not flicker.
void MainMeetingCenterViewUI::showPage(int grid_type, OVFeedClient* main_client,
                                       const std::vector<OVFeedClient*>& small_clients) {
  speaker_layout_ = grid_type == kSpeakerGridType;
  cells_ = CellsOf(grid_type);
  // Clearing the client makes the next check release a main tile left over from the speaker
  // layout.
  if (!speaker_layout_) main_client = nullptr;
  // A tile whose client is gone answers null, so it matches no live client and is replaced.
  if (main_tile_ && (!main_client || main_tile_->client() != main_client)) {
    std::exchange(main_tile_, nullptr)->release();
  }
  if (main_client && !main_tile_) main_tile_ = newTile(main_client);

  std::vector<VideoTile*> spare = std::exchange(tiles_, {});
  for (OVFeedClient* client : small_clients) {
    const auto kept = std::find_if(spare.begin(), spare.end(),
                                   [client](const VideoTile* tile) { return tile->client() == client; });
    tiles_.push_back(kept == spare.end() ? newTile(client) : *kept);
    // Taken out of the spares, a tile cannot serve a client listed twice, and those left at the
    // end have left the page.
    if (kept != spare.end()) spare.erase(kept);
  }
  for (VideoTile* tile : spare) tile->release();
  placeTiles();
}

VideoTile* MainMeetingCenterViewUI::newTile(OVFeedClient* client) {
  auto* tile = new VideoTile(client, form_.frame);
  connect(tile, &VideoTile::clicked, this, [this, tile] {
    notifyView(kShareTileClicked, MakeVariantMap({{"client", tile->client()}}));
  });
  connect(tile, &VideoTile::unlockClicked, this, [this, tile](int pin_state) {
    notifyView(kUnlock, MakeVariantMap({{"client", tile->client()}, {"locked_status", pin_state}}));
  });
  tile->show();
  return tile;
}

void MainMeetingCenterViewUI::placeTiles() {
  // Deleting a layout item leaves its widget alive, so the kept tiles can be added again below.
  QGridLayout* grid = form_.grid_layout;
  while (QLayoutItem* item = grid->takeAt(0)) delete item;
  // Unused columns and rows go back to 0, since a larger page may have left them stretched.
  for (int i = 0; i < kMostCells.width(); ++i) grid->setColumnStretch(i, i < cells_.width() ? 1 : 0);
  for (int i = 0; i < kMostCells.height(); ++i) grid->setRowStretch(i, i < cells_.height() ? 1 : 0);

  if (main_tile_) grid->addWidget(main_tile_, 0, 0, kMainSpan, kMainSpan);
  const int first_column = speaker_layout_ ? kMainSpan : 0;
  // In the speaker layout, four columns leave one beside the main picture, so the third small tile
  // lands in row 2, column 3. This count is a divisor below and must not be 0.
  const int columns = cells_.width() - first_column;
  for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
    grid->addWidget(tiles_[i], i / columns, first_column + i % columns);
  }
  centreGrid();
}

void MainMeetingCenterViewUI::centreGrid() {
  const int spacing = form_.grid_layout->spacing();
  const QSize gaps = (cells_ - QSize(1, 1)) * spacing;
  // At 912x678 with 2x1 cells, the room is 892x578 and a tile 446x334, so the 244 spare pixels of
  // height become 122 above and 122 below.
  const QSize room = (size().shrunkBy(kPictureMargins) - gaps).expandedTo({0, 0});
  const QSize tile = TileSize({room.width() / cells_.width(), room.height() / cells_.height()});
  const int spare_x = room.width() - tile.width() * cells_.width();
  const int spare_y = room.height() - tile.height() * cells_.height();
  form_.verticalLayout->setContentsMargins(
      kPictureMargins + QMargins(spare_x / 2, spare_y / 2, spare_x - spare_x / 2, spare_y - spare_y / 2));
  // Applies the new margins now rather than at a later layout event.
  form_.verticalLayout->activate();
  form_.verticalLayout_3->activate();
}

void MainMeetingCenterViewUI::resizeEvent(QResizeEvent* /*event*/) { centreGrid(); }

}  // namespace client_mirel
