#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"

namespace client_mirel {
namespace {

bool EndsForEveryone(const VariantPtr& choice) { return Entry(choice, "ret").asInt64() == kEndForEveryone; }

}  // namespace

void MainMeetingManager::exitMeeting(const VariantPtr& choice) {
  const bool ended = EndsForEveryone(choice) && isMaster();
  if (!canLeave()) return;
  reportButton("hub-leave-button");
  leaveMeetingWithCode(ended ? OVUISDK::kFinishEndedForAll : OVUISDK::kFinishNormal, kLeaveByUserClick);
}

void MainMeetingManager::hangupMeeting(const VariantPtr& choice) {
  const bool ended = EndsForEveryone(choice) && isMaster();
  if (!canLeave()) return;
  conference_service_->SetLeaving(true);
  if (!ended) return;
  requestHangUpAll();
  stopOwnMedia();
  recordAction("hangUpAllOnlineRoom");
}

void MainMeetingManager::leaveMeetingWithCode(OVUISDK::OVUISDKFinishCode finish_code,
                                              const std::string& text) {
  if (!canLeave()) return;
  conference_service_->SetLeaving(true);
  session_.phase().Finish();
  conference_service_->Leave();
  // Cleared first, since the host may join again from inside its callback.
  leaveMeetingClear();
  if (finish_code != OVUISDK::kFinishJoinedElsewhere) {
    tellHost(&HostCallback::OnLeaveMeeting, std::string(meeting_config_.meeting_uuid), finish_code, text);
  }
}

void MainMeetingManager::leaveRoomWithReason(int code, const std::string& text) {
  if (!canLeave() || conference_service_->IsLeaving()) return;
  LOG(INFO) << "MainMeetingManager::leaveRoomWithReason leave code " << code;
  const LeaveReason reason = MeetingLeaveReason(code);
  recordLeaveReason(reason);
  if (reason.effect == LeaveReason::Effect::kRefresh) conference_service_->Refresh();
  if (reason.effect != LeaveReason::Effect::kLeave) return;

  if (reason.host_code) {
    tellHost(&HostCallback::OnLeaveRoomWithReason, kMeetingSession, meeting_config_.meeting_uuid,
             *reason.host_code, reason.host_text ? reason.host_text : text);
  }
  notifyLeaveRoomWithReasonCallBack(MakeVariantMap({{"leave_code", code}}));
  leaveMeetingWithCode(reason.finish_code, reason.leave_text);
}

void MainMeetingManager::leaveMeetingBySelf() {
  LOG(INFO) << "exit meeting, because by user self.";
  leaveMeetingClear();
}

void MainMeetingManager::leaveMeetingClear() {
  // The screens let go of every participant before any is freed.
  notifyRemoveMeetingClientBind(nullptr);
  clearAllRegisterCallBack();
  member_order_.stopNotifySortTimer();

  roster_.deleteOfflineMemberList();
  video_reception_.Clear();
  sharing_.Clear();
  layout_upload_.Forget();
  grid_.ClearMeeting();
  rights_.ClearMeeting();

  session_.Clear();
  deleteService();
}

void MainMeetingManager::shutDown() {
  session_.phase().Finish();
  leaveMeetingClear();
  clearLiveRegisterCallBack();
}

}  // namespace client_mirel
