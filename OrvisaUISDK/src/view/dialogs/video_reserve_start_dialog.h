#pragma once

#include "view/common/framed_window.h"
#include "view/common/widget_view.h"

namespace client_mirel {

class VideoReserveStartDialogUI : public FramedWindow {
 public:
  enum Event : ViewEventCode {
    kStart = 1010,  // meeting_id, meeting_code, meeting_host
    kDismissed = 1011,
  };

  VideoReserveStartDialogUI() : FramedWindow("VideoReserveStartDialogUI", Kind::kDialog) {}

  void setupUi(VariantPtr value) override;

 protected:
  void closeWindow() override { notifyView(kDismissed); }
};

/// Offers to start a reserved meeting. It stays open until the host or the user closes it.
class VideoReserveStartDialog : public WidgetDialog<VideoReserveStartDialogUI> {
 public:
  using View::create;
  void create(VariantPtr value) override;
  void notify(ViewEventCode code, VariantPtr value) override;
};

}  // namespace client_mirel
