#pragma once

#include "view/common/child_view.h"
#include "view/controls/meeting_tool_panel_ui.h"

namespace client_mirel {

/// The host's switches, in a window of their own. Accepts the codes of `tool_panel_event`.
class MainMeetingToolPanelView : public ChildView<MeetingToolPanelUI> {
 public:
  using ChildView::create;
  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
