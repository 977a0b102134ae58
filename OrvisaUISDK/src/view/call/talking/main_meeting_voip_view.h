#pragma once

#include <QTimer>

#include "view/call/talking/main_voip_center_view.h"

namespace client_mirel {

class MainMeetingVoipViewUI : public CallWindowUI {
 public:
  MainMeetingVoipViewUI();

  /// Takes "i_viewsize"; anything but mini and full screen is the normal size.
  void changeWinSize(const VariantPtr& request);

 protected:
  void hoverMove(QHoverEvent* event) override;

 private:
  void showControlBar(bool shown);

  const QMargins normal_margins_;
  QPoint normal_position_;
  QTimer hover_timer_;
};

/// The window of a connected call.
class MainMeetingVoipView : public CallWindowView<MainMeetingVoipViewUI, MainVoipCenterView> {
 public:
  /// Ignores everything after a hang-up.
  void notify(ViewEventCode code, VariantPtr value) override;

 private:
  bool closing_ = false;
};

}  // namespace client_mirel
