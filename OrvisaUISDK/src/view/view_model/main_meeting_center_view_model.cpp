/*
 * Serves the video grid's three actions by calling the meeting manager and publishing what it
 * returns. After kInit the manager's events reach the view as properties too, through the
 * subscriptions made in registerMeetingManager.
 */
#include "view/view_model/main_meeting_center_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MainMeetingCenterViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace center_action;
  switch (id) {
    case kInit:
      // Published before subscribing, so the view has the initial information ahead of any event
      // that the subscriptions bring.
      publish(property::kInitMeetingInfo, manager.getMeetingInitInfo());
      registerMeetingManager(manager);
      return true;
    case kUnlock:
      // The client travels as an untyped pointer, so the sender must have stored an OVFeedClient
      // under this key.
      manager.unlockClientAndNotify(static_cast<OVFeedClient*>(Entry(payload, "client").asVoidPt()),
                                    static_cast<int>(Entry(payload, "locked_status").asInt64()));
      return true;
    case kMeetingUpdate:
      publishChange(property::kUpdateMeetingInfo, manager.meetingUpdateInCenter());
      return true;
    default:
      // Tells the caller that the id is not one of this model's actions.
      return false;
  }
}

void MainMeetingCenterViewModel::registerMeetingManager(MainMeetingManager& manager) {
  // Each pair ties one of the manager's registration functions to the property under which its
  // event is published.
  subscribe(manager, {
                         {&MeetingEvents::regEnterRoomSuccessCallBack, property::kEnterRoomSuccess},
                         {&MeetingEvents::regNetWeakCallBack, property::kMeetingNetWeak},
                         {&MeetingEvents::regNetStatusCallBack, property::kMeetingNetStatus},
                         {&MeetingEvents::regLeaveRoomWithReasonCallBack, property::kLeaveRoomReason},
                         {&MeetingEvents::regReceiveChatMsgCallBack, property::kReceiveChatMsg},
                         {&MeetingEvents::regSpeakerMuteCallBack, property::kSpeakerMute},
                         {&MeetingEvents::regUpdateCurrentClients, property::kUpdateClients},
                         {&MeetingEvents::regUserTalkingState, property::kTalkingState},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
}

}  // namespace client_mirel
