#pragma once

#include "manager/main_meeting_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the window that is shown while joining. Its actions are those of `loading_action`.
class MainMeetingLoadingViewModel : public ManagerViewModel<MainMeetingManager, MeetingEvents> {
 public:
  /// The screen sends no start-up action, so the factory calls this as soon as it owns the object.
  void registerMeetingManager(MainMeetingManager& manager);

 private:
  bool dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) override;
};

}  // namespace client_mirel
