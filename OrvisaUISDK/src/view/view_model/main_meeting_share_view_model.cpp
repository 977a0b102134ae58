/*
 * Turns share view actions into calls on the meeting manager and relays two manager events as
 * properties. The events reach the screen only once kInit has subscribed to them, while the other
 * actions work without it.
 */
#include "view/view_model/main_meeting_share_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MainMeetingShareViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace share_action;
  switch (id) {
    case kInit:
      registerMeetingManager(manager);
      return true;
    case kReturnMeeting:
      manager.shareReturnMeeting();
      return true;
    case kUpdateMeetingShare:
      // A null answer means that nothing changed; publishChange then sets no property.
      publishChange(property::kUpdateMeetingShareInfo, manager.meetingUpdateInShare(payload));
      return true;
    default:
      return false;
  }
}

void MainMeetingShareViewModel::registerMeetingManager(MainMeetingManager& manager) {
  subscribe(manager, {
                         {&MeetingEvents::regShareClient, property::kShareClient},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
}

}  // namespace client_mirel
