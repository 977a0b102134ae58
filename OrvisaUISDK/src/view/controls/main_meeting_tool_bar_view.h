#pragma once

#include "view/common/child_view.h"
#include "view/controls/meeting_tool_bar_ui.h"

namespace client_mirel {

/// The toolbar, which floats in its parent's "FrameCenter". Accepts the codes of `toolbar_event`.
class MainMeetingToolBarView : public ChildView<MeetingToolBarUI> {
 public:
  using ChildView::create;
  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
