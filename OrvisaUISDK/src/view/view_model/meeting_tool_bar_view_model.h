#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the toolbar. Its actions are those of `toolbar_action`.
class MeetingToolBarViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
  void registerMeetingManager(MainMeetingManager& manager);
};

}  // namespace client_mirel
