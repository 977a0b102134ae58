/*
 * Declares the video grid as a widget that owns tiles and timer, and a view that links it to the
 * model. The widget knows nothing of the model: it reports through the events below, and the view
 * calls its public methods in return.
 */
#pragma once

#include <vector>

#include "view/common/widget_view.h"
#include "view/video_area/center_form.h"

class OVFeedClient;

namespace client_mirel {

class VideoTile;

class MainMeetingCenterViewUI : public BaseQtUI<QWidget> {
 public:
  enum Event : ViewEventCode {
    kUnlock = 1009,  // client, locked_status
    kPoll = 1010,
    kShareTileClicked = 1011,  // client
  };

  using BaseQtUI::BaseQtUI;

  void setupUi(VariantPtr value) override;
  void setUserIsHost(bool host);
  void startPolling();
  void updateMeetingInfo(const VariantPtr& change);
  void refreshTiles();
  void removeClientBind();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPage(int grid_type, OVFeedClient* main_client, const std::vector<OVFeedClient*>& small_clients);
  VideoTile* newTile(OVFeedClient* client);
  void placeTiles();
  void centreGrid();

  Ui_MainMettingCenterFormUI form_;
  QTimer poll_timer_;
  QSize cells_{1, 1};  ///< Columns and rows.
  bool speaker_layout_ = false;
  bool user_is_host_ = false;
  // Null outside the speaker layout.
  VideoTile* main_tile_ = nullptr;
  // In page order, which decides their cells. The tiles are children of the form's frame.
  std::vector<VideoTile*> tiles_;
};

/// The video grid.
class MainMeetingCenterView : public WidgetView<MainMeetingCenterViewUI> {
 public:
  using View::create;
  void create(VariantPtr value) override;
  void dispose() override;
  void notify(ViewEventCode code, VariantPtr value) override;
};

}  // namespace client_mirel
