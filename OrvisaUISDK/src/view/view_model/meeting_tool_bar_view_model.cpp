/*
 * Connects the toolbar to the meeting manager: button actions become manager calls, and meeting
 * events become properties. kInit publishes the initial state and then subscribes. Most events
 * pass through unchanged, but media state is filtered so that only the local client's changes
 * reach the toolbar.
 */
#include "view/view_model/meeting_tool_bar_view_model.h"

#include "Model/feed_client.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool MeetingToolBarViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace toolbar_action;
  switch (id) {
    case kMeetingToolMicro:
      manager.setMicroOpenStatusSelf(Entry(payload, "open_micro").asBool());
      return true;
    case kMeetingToolVideo:
      manager.setVideoOpenStatusSelf(Entry(payload, "open_video").asBool());
      return true;
    // Both ids count as handled although they need nothing from the manager.
    case kMeetingToolPanel:
    case kMeetingToolApply:
      return true;
    case kInit:
      publish(property::kInitMeetingInfo, manager.getMeetingInitInfo());
      registerMeetingManager(manager);
      return true;
    case kInitMeetingMicroVideoState:
      publish(property::kMicroVidoInit, manager.getMeetingInitMicroVideoState());
      return true;
    case kMeetingUpdate:
      // The query takes the toolbar's current state from the payload and answers null when nothing
      // changed, in which case nothing is published.
      publishChange(property::kUpdateMeetingInfo, manager.meetingUpdateToolBar(payload));
      return true;
    case kMeetingApplyTalk:
      manager.applyForTalk();
      return true;
    default:
      return false;
  }
}

void MeetingToolBarViewModel::registerMeetingManager(MainMeetingManager& manager) {
  subscribe(manager, {
                         {&MeetingEvents::regEnterRoomSuccessCallBack, property::kEnterRoomSuccess},
                         {&MeetingEvents::regAppStopShareCallBack, property::kAppStopShare},
                         {&MeetingEvents::regUserNoTalk, property::kNoTalk},
                         {&MeetingEvents::regUserNeedApplyTalk, property::kNeedApplyTalk},
                         {&MeetingEvents::regApplyTalkResultCallBack, property::kApplyTalkResult},
                         {&MeetingEvents::regMasterOpenMicro, property::kMasterOpenMicro},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
  // Outlives this method, so it owns its copy of the publisher, which refers to the view model
  // only weakly.
  manager.regUserMediaState([forward = publisher(property::kMediaState)](const VariantPtr& state) {
    // asVoidPt drops the type, so whoever raises this event must store an OVFeedClient pointer
    // under "client".
    const auto* client = static_cast<const OVFeedClient*>(Entry(state, "client").asVoidPt());
    // A null client or one with local false is ignored: a remote member's camera change stops
    // here, while the user's own becomes media_state.
    if (client && client->local) forward(state);
  });
}

}  // namespace client_mirel
