#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the dialog of a reserved meeting that is due. Its actions are those of `reserve_action`.
class VideoReserveStartViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
};

}  // namespace client_mirel
