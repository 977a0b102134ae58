#include <glog/logging.h>

#include "manager/main_voip_manager.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {
namespace {

constexpr int kIncomingCall = 1;
constexpr int kLeaveCallFailed = 18;
constexpr int kFailedCallDelayMs = 50;

VariantPtr HeaderData(const VoipUserInfo& peer) {
  return MakeVariantMap({{"peer_name", peer.user_name},
                         {"avatar_image_path", peer.avatar_image_path},
                         {"peer_info", peer.user_info},
                         {"peer_id", peer.user_id}});
}

bool IsCaller(const VariantPtr& side) { return Entry(side, "b_caller").asBool(); }

}  // namespace

void MainVoipManager::showVoipCallingDialog(const OVUISDK::OVUISDKVoipDlgParam& param) {
  LOG(INFO) << "MainVoipManager::showVoipCallingDialog ";
  MeetingApplication& application = MeetingApplication::Instance();
  if (refusedBy(application.hasInCallingView(), param.voip_text_2)) return;
  chooseRenderMode();
  b_voip_finish_ = false;
  ringing_code_ = param.meeting_code;

  const bool incoming = param.type == kIncomingCall;
  self_info_ = {param.self_id, param.self_avatar, param.self_name, param.self_info};
  peer_info_ = {param.peer_id, param.avatar_image_path, param.peer_name, param.peer_info};
  self_info_.camera_open = peer_info_.camera_open = param.isVideo;
  (incoming ? peer_info_ : self_info_).is_caller = true;
  meeting_config_ = {};
  meeting_config_.mute_video = !param.isVideo;

  const VariantPtr data = HeaderData(peer_info_);
  (*data)["meeting_code"] = param.meeting_code;
  (*data)["isVideo"] = param.isVideo;
  if (incoming) {
    application.showVoipCalleeDialog(data, nullptr);
    joinWhileRinging(param);
  } else {
    application.showVoipCallerDialog(data);
  }
}

void MainVoipManager::joinWhileRinging(const OVUISDK::OVUISDKVoipDlgParam& param) {
  if (!param.join_directly || !takeRoomIdentity(param)) return;
  meeting_config_.user_id = param.self_id;
  meeting_config_.socks5_info = param.voip_text_21;
  joinVoip();
}

void MainVoipManager::updateAvatarImage(const std::string& user_id, const std::string& image_path) {
  if (b_voip_finish_) return;
  LOG(INFO) << "MainVoipManager::updateAvatarImage userid=" << user_id << " avatarImagePath=" << image_path;
  if (user_id == peer_info_.user_id) {
    peer_info_.avatar_image_path = image_path;
  } else if (user_id == self_info_.user_id) {
    self_info_.avatar_image_path = image_path;
  }
  MeetingApplication::Instance().updateVoipDialogHeadImage(
      MakeVariantMap({{"user_id", user_id}, {"head_image", image_path}}));
}

void MainVoipManager::acceptVoipCalling(const VariantPtr& answer) {
  LOG(INFO) << "MainVoipManager::acceptVoipCalling";
  if (!Entry(answer, "ret").asBool() || b_voip_finish_) return;
  const bool mic_mute = Entry(answer, "isMicMute").asBool();
  const bool camera_mute = Entry(answer, "isCameraMute").asBool();
  // Set first, so that a host which joins from inside its callback enters the room.
  const bool was_connected = std::exchange(b_voip_connected_, true);
  tellHost(&HostCallback::OnVoipCallAnswered, 1, mic_mute, camera_mute);
  if (!was_connected && b_voip_connected_) showVoipDialog();
}

void MainVoipManager::showVoipDialog() {
  LOG(INFO) << "MainVoipManager::showVoipDialog ";
  MeetingApplication& application = MeetingApplication::Instance();
  // Shown first, so that the windows it replaces stay on the screen until it is there.
  application.showVoipMainDialog();
  application.disposeVoipCallerDialog();
  application.disposeVoipCalleeDialog();
  application.disposeCallingFailedDiag();
  tellHost(&HostCallback::OnShowVoipDialog, kCallSession, callId());
}

void MainVoipManager::cancelVoipCalling(const VariantPtr& side) {
  if (IsCaller(side)) return exitVoip();
  LOG(INFO) << "MainVoipManager::cancelVoipCalling";
  if (Entry(side, "ret").asBool()) return;
  tellHost(&HostCallback::OnVoipCallAnswered, 0, false, false);
  leaveMeetingWithCode(kLeaveByUserClick);
}

void MainVoipManager::clickCancel(const VariantPtr& side) {
  tellHost(&HostCallback::OnVoipCallCancelled, IsCaller(side));
}

void MainVoipManager::timeOut(const VariantPtr& side) {
  const bool caller = IsCaller(side);
  rememberForRecall();
  tellHost(&HostCallback::OnVoipCallTimeout, caller);
}

void MainVoipManager::closeCalleeDialog() {
  if (!b_voip_connected_) MeetingApplication::Instance().exitVoipCalleeDialog();
}

void MainVoipManager::updateVoipCallerStatus(const std::string& /*detail*/, const std::string& status) {
  MeetingApplication& application = MeetingApplication::Instance();
  // The screen of a finished call lingers for a moment, but has no peer to report on any more.
  const OpenScreenKind screen = application.hasInCallingView();
  if (b_voip_finish_ || (screen != kOpenRingingCall && screen != kOpenCallWindow)) return;

  if (b_voip_connected_ &&
      (status == call_status::kSystemCallWaiting || status == call_status::kSystemCallHangup)) {
    application.updateCallerStatus(MakeVariantMap({{"status", status}}));
    return;
  }
  showVoipCallingFailedDialog(status);
  exitVoip();
}

void MainVoipManager::showVoipCallingFailedDialog(const std::string& status) {
  LOG(INFO) << "MainVoipManager::showVoipCallingFailedDialog status " << status;
  rememberForRecall();
  const VariantPtr data = HeaderData(peer_info_);
  (*data)["status"] = status;
  MeetingApplication& application = MeetingApplication::Instance();
  // Shown first, so that the windows it replaces stay on the screen until it is there.
  application.showVoipCallerFailedDiag(data, nullptr);
  application.disposeVoipCallerDialog();
  application.disposeVoipCalleeDialog();
  notifyLeaveRoomWithReasonCallBack(
      MakeVariantMap({{"leave_code", kLeaveCallFailed}, {"delay_ms", kFailedCallDelayMs}}));
}

void MainVoipManager::rememberForRecall() {
  recall_info_ = {self_info_.user_id, peer_info_.user_id, self_info_.camera_open, ""};
}

void MainVoipManager::voipRecall() { tellHost(&HostCallback::OnVoipRecall, recall_info_); }

}  // namespace client_mirel
