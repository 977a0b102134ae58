/*
 * Passes the host's switches to the meeting manager and keeps the panel informed through
 * properties. kInit publishes the starting button states and then subscribes to the events that
 * change them later. The switch actions publish nothing themselves.
 */
#include "view/view_model/meeting_tool_panel_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

// True says only that the id was known and its payload could be read. A refused operation is
// reported separately, through the operate_fail_bind property.
bool MeetingToolPanelViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace tool_panel_action;
  switch (id) {
    case kMeetingToolSpeaker:
      // The payload holds the wanted state, not a toggle: open_speaker true asks for on, whatever
      // the state is now. The other Bool switches below work the same way.
      manager.setSpeakerOpen(Entry(payload, "open_speaker").asBool());
      return true;
    case kMeetingToolMute:
      manager.setNoTalkOpen(Entry(payload, "member_mute").asBool());
      return true;
    case kMeetingToolAutoMute:
      manager.setAutoMuteOpen(Entry(payload, "member_automute").asBool());
      return true;
    case kMeetingToolAllowInvite:
      manager.setAllowInvite(Entry(payload, "allow_invite").asBool());
      return true;
    case kMeetingToolAllowCall:
      manager.setAllowCall(Entry(payload, "allow_call").asBool());
      return true;
    case kMeetingToolLive:
      manager.setLiveOpen(Entry(payload, "open_live").asBool());
      return true;
    case kMeetingToolShareLiveUrl:
      manager.shareLiveUrl();
      return true;
    case kInit:
      // Goes out before the subscriptions, so on the first kInit the panel has its buttons before
      // an event updates them.
      publish(property::kPanelButtonsInit, manager.getMeetingToolPanelInit());
      registerMeetingManager(manager);
      return true;
    case kMeetingToolRecord:
      // The whole payload is handed over, so the manager reads record_open itself;
      // kMeetingToolSetLiveLimits does the same with its action key.
      manager.setMeeingRecord(payload);
      return true;
    case kMeetingToolSetLiveLimits:
      manager.setLiveLimits(payload);
      return true;
    default:
      return false;
  }
}

void MeetingToolPanelViewModel::registerMeetingManager(MainMeetingManager& manager) {
  // Live and record status use the same property keys as the meeting window, but each view model
  // needs its own subscription to publish them on itself.
  subscribe(manager, {
                         {&MeetingEvents::regOpenLiveShareSuccessCallBack, property::kUpdateLiveShare},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                         {&MeetingEvents::regMeetingOperateFail, property::kOperateFailBind},
                         {&MeetingEvents::regUserInviteOther, property::kUpdateInviteOther},
                         {&MeetingEvents::regUserCallOther, property::kUpdateCallOther},
                         {&MeetingEvents::regLiveOpenStatus, property::kLiveOpenStatus},
                         {&MeetingEvents::regMeetingRecordStatus, property::kMeetingRecordStatus},
                         {&MeetingEvents::regMeetingType, property::kMeetingTypeSpeaker},
                         {&MeetingEvents::regNewMemberMute, property::kMeetingNewmemberMute},
                     });
}

}  // namespace client_mirel
