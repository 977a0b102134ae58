/*
 * Passes the joining screen's exit request to the meeting manager, and publishes the manager's
 * success event for entering the room.
 */
#include "view/view_model/main_meeting_loading_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MainMeetingLoadingViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace loading_action;
  switch (id) {
    case kMeetingExit:
      manager.exitMeeting(payload);
      return true;
    default:
      return false;
  }
}

void MainMeetingLoadingViewModel::registerMeetingManager(MainMeetingManager& manager) {
  // The only event wired up here, registered directly on the manager.
  manager.regEnterRoomSuccessCallBack(publisher(property::kEnterRoomSuccess));
}

}  // namespace client_mirel
