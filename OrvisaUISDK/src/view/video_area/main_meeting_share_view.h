/*
 * Declares the widget for a shared screen and the view that feeds it. The widget holds the tiles
 * and the poll timer; the view's own showShare wraps the widget's and also informs the parent
 * window.
 */
#pragma once

#include "view/common/widget_view.h"

class OVFeedClient;
class QLabel;

namespace client_mirel {

class VideoTile;

class MainMeetingShareViewUI : public BaseQtUI<QWidget> {
 public:
  enum Event : ViewEventCode { kReturn = 1009, kPoll = 1010 };

  using BaseQtUI::BaseQtUI;

  void setupUi(VariantPtr value) override;
  /// Either may be null.
  void showShare(OVFeedClient* share, OVFeedClient* owner);
  void refresh();
  void removeClientBind();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void poll();
  void arrange();

  QTimer poll_timer_;
  // True from showShare until the next poll reads and clears it.
  bool first_poll_of_share_ = false;
  QWidget* heading_ = nullptr;
  QLabel* owner_label_ = nullptr;
  // Null while no share is on display; then camera_ is null too.
  VideoTile* screen_ = nullptr;
  VideoTile* camera_ = nullptr;
};

/// Another member's shared screen, in place of the grid.
class MainMeetingShareView : public WidgetView<MainMeetingShareViewUI> {
 public:
  using View::create;
  void create(VariantPtr value) override;
  void dispose() override;
  void notify(ViewEventCode code, VariantPtr value) override;

 private:
  void showShare(OVFeedClient* share, OVFeedClient* owner);
};

}  // namespace client_mirel
