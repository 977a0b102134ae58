#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the member panel. Its actions are those of `right_action`.
class MainMeetingRightViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
  void registerMeetingManager(MainMeetingManager& manager);
};

}  // namespace client_mirel
