/*
 * Declares the joining dialog and the view that drives it. Closing the dialog only reports kGiveUp
 * to the view, which then closes the screen and sends the exit.
 */
#pragma once

#include "view/common/framed_window.h"
#include "view/common/widget_view.h"

namespace client_mirel {

class MainMeetingLoadingViewUI : public FramedWindow {
 public:
  static constexpr ViewEventCode kGiveUp = 1009;

  MainMeetingLoadingViewUI() : FramedWindow("MainMeetingLoadingViewUI", Kind::kDialog) {}

  void setupUi(VariantPtr value) override;

 protected:
  void closeWindow() override { notifyView(kGiveUp); }
};

/// Stands in for the meeting window until the room is entered.
class MainMeetingLoadingView : public WidgetView<MainMeetingLoadingViewUI> {
 public:
  using View::create;
  using View::show;
  void create(VariantPtr value) override;
  void show() override;
  void notify(ViewEventCode code, VariantPtr value) override;

 private:
  // Set by the first kGiveUp and not reset, so this view cannot be reused for another join.
  bool given_up_ = false;
};

}  // namespace client_mirel
