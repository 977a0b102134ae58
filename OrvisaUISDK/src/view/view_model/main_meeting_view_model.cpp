/*
 * Drives the meeting window: actions become manager calls, and answers return as properties,
 * either published at once or raised later by manager events. Setup takes two actions, since
 * kInitMeetingInfo delivers the initial state but subscribes to nothing, and kJoinMeeting makes
 * the subscriptions. Until then, actions answered through an event have no route back to this view
 * model.
 */
#include "view/view_model/main_meeting_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

// True means that the id was recognised, not that the manager's operation succeeded. A
// std::logic_error thrown while a payload is read ends the case early, and actionImpl turns it
// into false.
bool MainMeetingViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace main_action;
  switch (id) {
    case kInitMeetingInfo:
      initMeetingInfo(manager);
      return true;
    case kJoinMeeting:
      // Must come before joinMeeting, or events raised during the join would find no subscriber
      // here.
      registerMeetingManager(manager);
      manager.joinMeeting();
      return true;
    case kGetMeetingPublisher:
      publish(property::kDeviceMeetingPublisher, manager.getMeetingPublisher());
      return true;
    case kPageChangeMeetingClients:
      // The payload carries an Int64 while pageChanged gets an int, so the page number has to fit
      // an int; the cast does not check it.
      manager.pageChanged(static_cast<int>(Entry(payload, "current_page").asInt64()));
      return true;
    case kMeetingToolShare:
      // Opening only starts a check, answered through check_share_opened; kMeetingToolShareConfirm
      // is the action that sets the status to open. Closing needs no check and takes effect here.
      if (Entry(payload, "open_share").asBool()) {
        manager.checkShareOpenStatus();
      } else {
        manager.setShareOpenStatus(false);
      }
      return true;
    case kSmallItemClickShowBigScreen:
      manager.smallItemClickShowBigScreen(payload);
      return true;
    case kMeetingUpdate:
      // Runs on every update, even when the query below answers null and update_meeting_info is
      // not published.
      manager.meetingUpdateTalkingName();
      publishChange(property::kUpdateMeetingInfo, manager.meetingUpdateInMain());
      return true;
    case kMeetingExit:
      manager.exitMeeting(payload);
      return true;
    case kOpenCamera:
      manager.setVideoOpen();
      return true;
    case kUpdateResizeGrid:
      manager.updateResizeGrid();
      return true;
    case kDoSoundChecked:
      manager.doSoundChecked(payload);
      return true;
    case kMeetingHangup:
      manager.hangupMeeting(payload);
      return true;
    case kMeetingToolShareConfirm:
      manager.setShareOpenStatus(Entry(payload, "open_share").asBool());
      return true;
    case kMeetingInitToast:
      manager.meetingInitToast();
      return true;
    case kEnterSuccess:
      manager.enterSuccess();
      return true;
    case kAllMembersMicroMute:
      // Both values are read before the call is made, so a payload that fails on either one
      // changes nothing.
      manager.setEveryoneMute(Entry(payload, "micro_mute").asBool(),
                              Entry(payload, "cancel_mute").asConstString());
      return true;
    case kGetMeetingPublisherName:
      // The answer travels back inside the caller's own payload, so no property is published.
      manager.getMeetingUserName(payload);
      return true;
    case kReportDAU:
      manager.ReportDAUEvent(payload);
      return true;
    case kGetLiveInfo:
      // Accepted without any work; returning true keeps it apart from an unknown id.
      return true;
    default:
      return false;
  }
}

void MainMeetingViewModel::registerMeetingManager(MainMeetingManager& manager) {
  // Each row ties one event to the property that carries its payload. The callbacks hold this
  // object weakly, so events raised after its destruction are dropped.
  subscribe(manager, {
                         {&MeetingEvents::regEnterRoomSuccessCallBack, property::kEnterRoomSuccess},
                         {&MeetingEvents::regNetWeakCallBack, property::kMeetingNetWeak},
                         {&MeetingEvents::regNetStatusCallBack, property::kMeetingNetStatus},
                         {&MeetingEvents::regLeaveRoomWithReasonCallBack, property::kLeaveRoomReason},
                         {&MeetingEvents::regReceiveChatMsgCallBack, property::kReceiveChatMsg},
                         {&MeetingEvents::regSpeakerMuteCallBack, property::kSpeakerMute},
                         {&MeetingEvents::regAppStopShareCallBack, property::kAppStopShare},
                         {&MeetingEvents::regShowPromptBoxCallback, property::kShowPromptBox},
                         {&MeetingEvents::regDeviceChange, property::kDeviceChange},
                         {&MeetingEvents::regUpdateTotalPage, property::kTotalPage},
                         {&MeetingEvents::regGetMaster, property::kGetMaster},
                         {&MeetingEvents::regUserTalkingState, property::kTalkingState},
                         {&MeetingEvents::regUserRemoved, property::kUserRemoved},
                         {&MeetingEvents::regMeetingFinished, property::kMeetingFinished},
                         {&MeetingEvents::regMeetingToast, property::kMeetingToast},
                         {&MeetingEvents::regOpenCameraByHost, property::kOpenCamera},
                         {&MeetingEvents::regUpdateMeetingLiveNum, property::kLiveNum},
                         {&MeetingEvents::regLiveOpenStatus, property::kLiveOpenStatus},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                         {&MeetingEvents::regCheckShareOpenStatus, property::kCheckShareOpened},
                         {&MeetingEvents::regMeetingRecordStatus, property::kMeetingRecordStatus},
                     });
}

void MainMeetingViewModel::initMeetingInfo(MainMeetingManager& manager) {
  const VariantPtr info = manager.getMeetingInitInfo();
  manager.getThirdPartyAppsImage();
  // Published last, so the image request has already been made when the screen reacts to this
  // property.
  publish(property::kInitMeetingInfo, info);
}

}  // namespace client_mirel
