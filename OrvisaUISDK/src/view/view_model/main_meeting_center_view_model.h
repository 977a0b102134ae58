#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the video grid. Its actions are those of `center_action`.
class MainMeetingCenterViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
  void registerMeetingManager(MainMeetingManager& manager);
};

}  // namespace client_mirel
