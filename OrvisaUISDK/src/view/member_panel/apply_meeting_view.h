#pragma once

#include "view/common/child_view.h"

namespace client_mirel {

/// A free-standing panel with a title, a close button and an empty list. Nothing fills it or answers
/// its button: applications to speak are decided in the member panel.
class ApplyMeetingViewUI : public BaseQtUI<QWidget> {
 public:
  using BaseQtUI::BaseQtUI;
  void setupUi(VariantPtr value) override;
};

/// The blank form of one row of that panel.
class ApplyMeetingItemFormUI : public BaseQtUI<QWidget> {
 public:
  explicit ApplyMeetingItemFormUI(QWidget* parent = nullptr);
  void setupUi(VariantPtr /*value*/) override {}
};

/// Puts that panel into its parent's "FrameCenter". It has no route and no view model.
class AppluMeetingView : public ChildView<ApplyMeetingViewUI> {
 public:
  using ChildView::create;
  void create(VariantPtr value) override { createWidget(parentContainer(kFrameCenter), value); }

 private:
  void handleEvent(ViewEventCode /*code*/, const VariantPtr& /*value*/) override {}
};

}  // namespace client_mirel
