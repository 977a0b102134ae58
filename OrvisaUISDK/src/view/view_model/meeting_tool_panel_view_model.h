#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the panel of the host's switches. Its actions are those of `tool_panel_action`.
class MeetingToolPanelViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
  void registerMeetingManager(MainMeetingManager& manager);
};

}  // namespace client_mirel
