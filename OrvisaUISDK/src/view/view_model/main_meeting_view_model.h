#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the meeting window. Its actions are those of `main_action`.
class MainMeetingViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
  void registerMeetingManager(MainMeetingManager& manager);
  void initMeetingInfo(MainMeetingManager& manager);
};

}  // namespace client_mirel
