/*
 * Serves the live window by passing its actions to the meeting manager and relaying live events
 * back as properties. The opening action both subscribes and delivers the initial state. The
 * payload parameter is unnamed because no action here reads it.
 */
#include "view/view_model/main_meeting_view_live_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MainMeetingViewLiveModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr&) {
  using namespace live_action;
  switch (id) {
    case kInitMeetingInfo:
      registerMeetingManager(manager);
      // Published after subscribing, so an event raised while this state is being gathered is
      // already relayed.
      publish(property::kInitMeetingInfo, manager.getMeetingLiveInitInfo());
      return true;
    case kLiveExit:
      manager.exitLive();
      return true;
    case kLiveNavigatUrl:
      manager.liveNavigatUrl();
      return true;
    default:
      return false;
  }
}

void MainMeetingViewLiveModel::registerMeetingManager(MainMeetingManager& manager) {
  subscribe(manager, {
                         {&MeetingEvents::regUpdateLiveNum, property::kLiveNum},
                         {&MeetingEvents::regLiveEnd, property::kLiveEnd},
                         {&MeetingEvents::regLivehangUp, property::kLiveHangup},
                     });
}

}  // namespace client_mirel
