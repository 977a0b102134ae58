#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/main_voip_manager.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {

void MainVoipManager::exitVoip() {
  LOG(INFO) << "MainVoipManager::exitVoip ,finish flag: " << b_voip_finish_;
  if (std::exchange(b_voip_finish_, true)) return;
  if (conference_service_) {
    conference_service_->SetLeaving(true);
    requestHangUpAll();
    conference_service_->Leave();
    recordAction("hangUpAllOnlineRoom");
  }
  reportButton("hub-leave-button");
  clearAndReportEnd(kLeaveByUserClick);
}

void MainVoipManager::leaveRoomWithReason(int code, const std::string& text) {
  if (b_voip_finish_) return;
  LOG(INFO) << "MainVoipManager::leaveRoomWithReason leave code " << code;
  const LeaveReason reason = CallLeaveReason(code, conference_service_->IsLeaving());
  recordLeaveReason(reason);
  if (reason.effect == LeaveReason::Effect::kRefresh) conference_service_->Refresh();
  if (reason.effect != LeaveReason::Effect::kLeave) return;

  if (reason.host_code) {
    tellHost(&HostCallback::OnLeaveRoomWithReason, kCallSession, callId(), *reason.host_code,
             reason.host_text ? reason.host_text : text);
  }
  notifyLeaveRoomWithReasonCallBack(MakeVariantMap({{"leave_code", reason.code}}));
  // The incoming-call dialog follows no events, and would ring on for a call that is over.
  MeetingApplication::Instance().exitVoipCalleeDialog();
  leaveMeetingWithCode(reason.leave_text);
}

void MainVoipManager::leaveMeetingWithCode(const std::string& text) {
  if (!conference_service_ || std::exchange(b_voip_finish_, true)) return;
  conference_service_->Leave();
  clearAndReportEnd(text);
}

// In this order, since the host may place the next call from inside its callback.
void MainVoipManager::clearAndReportEnd(const std::string& text) {
  const std::string call_id = callId();
  leaveVoipClear();
  tellHost(&HostCallback::OnLeaveMeeting, call_id, OVUISDK::kFinishCallEnded, text);
}

void MainVoipManager::leaveVoipClear() {
  dropRoom();
  lists_.Clear();
  b_voip_connected_ = false;
  self_info_ = peer_info_ = {};
  ringing_code_.reset();
  meeting_config_ = {};
  gui_config_ = {};
}

void MainVoipManager::dropRoom() {
  // The screens let go of both participants before they are freed.
  notifyRemoveMeetingClientBind(nullptr);
  b_self_reconnecting_ = b_peer_reconnecting_ = b_self_media_switched_ = false;
  self_client_ = peer_client_ = nullptr;
  deleteService();
}

void MainVoipManager::shutDown() {
  b_voip_finish_ = true;
  leaveVoipClear();
}

}  // namespace client_mirel
