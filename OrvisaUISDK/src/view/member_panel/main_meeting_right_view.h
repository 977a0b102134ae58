#pragma once

#include "view/common/child_view.h"
#include "view/member_panel/main_meeting_right_view_ui.h"

namespace client_mirel {

/// The member panel, in its parent's "FrameRight". Accepts the codes of `member_panel_event`.
class MainMeetingRightView : public ChildView<MainMeetingRightViewUI> {
 public:
  using ChildView::create;
  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;
  void dispose() override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
