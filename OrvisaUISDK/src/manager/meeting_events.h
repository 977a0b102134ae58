#pragma once

#include "manager/meeting_rules/meeting_phase.h"
#include "manager/subscriber_lists.h"

namespace client_mirel {

/// What the meeting manager tells the view models. Subscribers run inside the raising call, on the
/// GUI thread; view/view_model/property_keys.h lists the payloads.
class MeetingEvents {
 public:
  // Subscribers of these are forgotten when the meeting ends.
  ORVISA_EVENT(regEnterRoomSuccessCallBack, notifyEnterRoomSuccessCallBack, meeting_lists_, true)
  ORVISA_EVENT(regNetWeakCallBack, notifyNetWeakCallBack, meeting_lists_, true)
  ORVISA_EVENT(regNetStatusCallBack, notifyNetStatusCallBack, meeting_lists_, true)
  ORVISA_EVENT(regLeaveRoomWithReasonCallBack, notifyLeaveRoomWithReasonCallBack, meeting_lists_, true)
  ORVISA_EVENT(regReceiveChatMsgCallBack, notifyReceiveChatMsgCallBack, meeting_lists_, true)
  ORVISA_EVENT(regSpeakerMuteCallBack, notifySpeakerMuteCallBack, meeting_lists_, true)
  ORVISA_EVENT(regAppStopShareCallBack, notifyAppStopShareCallBack, meeting_lists_, true)
  ORVISA_EVENT(regShowPromptBoxCallback, notifyShowPromptBoxCallback, meeting_lists_, true)
  ORVISA_EVENT(regRenderViewOnMainScreen, notifyRenderViewOnMainScreen, meeting_lists_, true)
  ORVISA_EVENT(regUpdateRenderView, notifyUpdateRenderView, meeting_lists_, true)
  ORVISA_EVENT(regDeviceChange, notifyDeviceChange, meeting_lists_, true)
  ORVISA_EVENT(regUpdateCurrentClients, notifyUpdateCurrentClients, meeting_lists_, true)
  ORVISA_EVENT(regUpdateTotalPage, notifyUpdateTotalPage, meeting_lists_, true)
  ORVISA_EVENT(regAddOnlineMeetingMemberCallBack, notifyAddOnlineMeetingMemberCallBack, meeting_lists_, true)
  ORVISA_EVENT(regRemoveOnlineMeetingMemberCallBack, notifyRemoveOnlineMeetingMemberCallBack, meeting_lists_,
               true)
  ORVISA_EVENT(regUpdateOnlineMeetingMemberInfoCallBack, notifyUpdateOnlineMeetingMemberInfoCallBack,
               meeting_lists_, true)
  ORVISA_EVENT(regShareClient, notifyShareClient, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regGetMaster, notifyGetMaster, meeting_lists_, true)
  ORVISA_EVENT(regUserTalkingState, notifyUserTalkingState, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUserMediaState, notifyUserMediaState, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUserInviteOther, notifyUserInviteOther, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUserCallOther, notifyUserCalleOther, meeting_lists_, true)
  ORVISA_EVENT(regUserNoTalk, notifyUserNoTalk, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regMeetingFinished, notifyMeetingFinished, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUserRemoved, notifyUserRemoved, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUserLocked, notifyUserLocked, meeting_lists_, true)
  ORVISA_EVENT(regMeetingType, notifyMeetingType, meeting_lists_, true)
  ORVISA_EVENT(regMeetingToast, notifyMeetingToast, meeting_lists_, inRoom())
  ORVISA_EVENT(regOpenCameraByHost, notifyOpenCameraByHost, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regUpdateMeetingLiveNum, notifyUpdateMeetingLiveNum, meeting_lists_, !phase().finished())
  ORVISA_EVENT(regOpenLiveShareSuccessCallBack, notifyOpenLiveShareSuccess, meeting_lists_,
               !phase().finished())
  ORVISA_EVENT(regLiveOpenStatus, notifyLiveOpenStatus, meeting_lists_, true)
  ORVISA_EVENT(regRemoveMeetingClientBind, notifyRemoveMeetingClientBind, meeting_lists_, true)
  ORVISA_EVENT(regCheckShareOpenStatus, notifyCheckShareOpenStatus, meeting_lists_, true)
  ORVISA_EVENT(regMeetingRecordStatus, notifyMeetingRecordStatus, meeting_lists_, true)
  ORVISA_EVENT(regMeetingOperateFail, notifyMeetingOperateFail, meeting_lists_, true)
  ORVISA_EVENT(regUpdateThirdAppImageCallBack, notifyUpdateThirdAppImageCallBack, meeting_lists_, true)
  ORVISA_EVENT(regNewMemberMute, notifyNewMemberMute, meeting_lists_, true)

  // Subscribers of these are forgotten when the user leaves the live broadcast.
  ORVISA_EVENT(regUpdateLiveNum, notifyUpdateLiveNum, live_lists_, true)
  ORVISA_EVENT(regLiveEnd, notifyLiveEnd, live_lists_, true)
  ORVISA_EVENT(regLivehangUp, notifyLivehangUp, live_lists_, true)

  // Subscribers of these stay as long as the manager.
  ORVISA_EVENT(regUserNeedApplyTalk, notifyUserNeedApplyTalk, lasting_lists_, true)
  ORVISA_EVENT(regMasterOpenMicro, notifyMasterOpenMicro, lasting_lists_, true)
  ORVISA_EVENT(regApplyTalkResultCallBack, notifyApplyTalkResultCallBack, lasting_lists_, true)
  ORVISA_EVENT(regTalkAppliedMemberList, notifyTalkAppliedMemberList, lasting_lists_, true)

 protected:
  ~MeetingEvents() = default;

  /// The current meeting's phase, which gates some of the events above.
  virtual const MeetingPhase& phase() const = 0;
  void clearAllRegisterCallBack() { meeting_lists_.Clear(); }
  void clearLiveRegisterCallBack() { live_lists_.Clear(); }
  bool inRoom() const { return phase().inRoom(); }

 private:
  SubscriberLists meeting_lists_;
  SubscriberLists live_lists_;
  SubscriberLists lasting_lists_;
};

}  // namespace client_mirel
