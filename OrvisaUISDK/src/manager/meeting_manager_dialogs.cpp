#include <glog/logging.h>

#include "base/strings.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {
namespace {

const char* PrepareRoute(bool invitation) {
  return invitation ? route::kInvitationDialog : route::kPrepareDialog;
}

VariantPtr DialogData(const OVUISDK::OVUISDKPrepareDlgParam& param) {
  const std::uint64_t type = static_cast<std::uint32_t>(param.prepare_dialog_type);
  return MakeVariantMap({
      {"prepare_dialog_type", type},
      {"inviter_name", param.inviter_name},
      {"meeting_code", param.meeting_code},
      {"avatar_image_path", param.avatar_image_path},
      {"cId", param.cId},
      {"isVideoConference", param.isVideoConference},
      {"start_title", param.start_title},
  });
}

// The dialog and the host's callback take the host as a number; a text that is none would otherwise hand
// back whatever a partial parse gave, so it hands back 0, as for a meeting without one.
int64_t HostNumber(const std::string& text) {
  int64_t number = 0;
  if (base::StringToInt64(text, &number)) return number;
  LOG(WARNING) << "MainMeetingManager::ShowVideoReserveStartDialog meeting_host is no whole number";
  return 0;
}

}  // namespace

void MainMeetingManager::showPrepareDialog(const OVUISDK::OVUISDKPrepareDlgParam& param) {
  MeetingApplication& application = MeetingApplication::Instance();
  if (refusedBy(application.hasInCallingView())) return;
  gui_config_ = {};
  meeting_config_ = {};
  session_.WithdrawJoin();
  session_.phase().Reset();
  chooseRenderMode();

  const int type = param.prepare_dialog_type;
  const auto on_answer = [type](const VariantPtr& answer) {
    if (const auto manager = current()) manager->answerPrepareDialog(type, answer);
  };
  if (type == kPrepareInvitation) {
    application.showNotifyVideoConfPrepareDialog(DialogData(param), on_answer);
  } else {
    application.showVideoConfPrepareDialog(DialogData(param), on_answer);
  }

  if (type == kPrepareJoin || type == kPrepareInvitation) {
    PreCreateMeeting(param);
  } else if (param.pre_create) {
    tellHost(&HostCallback::OnPrepareCreateRequest);
  }
}

void MainMeetingManager::PreCreateMeeting(const OVUISDK::OVUISDKPrepareDlgParam& param) {
  if (conference_service_ || !param.pre_create || !takeRoomIdentity(param)) return;
  session_.phase().Reset();
  gui_config_.meeting_code = param.meeting_code;
  meeting_config_.user_id = param.user_id;
  meeting_config_.socks5_info = param.prepare_text_18;
  joinMeeting();
}

void MainMeetingManager::answerPrepareDialog(int type, const VariantPtr& answer) {
  MeetingApplication& application = MeetingApplication::Instance();
  const bool invitation = type == kPrepareInvitation;
  if (!Entry(answer, "ret").asBool()) {
    if (conference_service_) leaveMeetingBySelf();
    reportPrepareAnswer(type, false, false, false, "");
    application.closeScreen(PrepareRoute(invitation));
    return;
  }

  const bool mic_mute = Entry(answer, "isMicMute").asBool();
  const bool camera_mute = Entry(answer, "isCameraMute").asBool();
  const std::string title = Entry(answer, "startTitle").asConstString();
  if (refusedBy(application.hasInMainView())) {
    application.closeScreen(PrepareRoute(invitation));
    return;
  }
  if ((type == kPrepareCreate || type == kPrepareCreateOther) && !conference_service_) {
    createService();
  }
  // The dialog stays open until the host closes it or the loading screen replaces it.
  reportPrepareAnswer(type, true, mic_mute, camera_mute, title);
}

void MainMeetingManager::reportPrepareAnswer(int type, bool join, bool mic_mute, bool camera_mute,
                                             const std::string& title) {
  if (type == kPrepareInvitation) {
    tellHost(&HostCallback::OnNotifyPrepareDialogResult, join, mic_mute, camera_mute, title);
  } else {
    tellHost(&HostCallback::OnPrepareDialogResult, type, join, mic_mute, camera_mute, title,
             std::string(gui_config_.meeting_code));
  }
}

void MainMeetingManager::closePrepareDialog(bool is_notify) {
  MeetingApplication& application = MeetingApplication::Instance();
  const bool open =
      is_notify ? application.hasNotifyVideoConfPrepareDialog() : application.hasVideoConfPrepareDialog();
  if (session_.joinRequested() || !open) return;
  leaveMeetingBySelf();
  application.closeScreen(PrepareRoute(is_notify));
}

void MainMeetingManager::selfClosePrepareDialog(const VariantPtr& dialog) {
  const bool invitation = Entry(dialog, "type").asUint64() == kPrepareInvitation;
  leaveMeetingBySelf();
  MeetingApplication::Instance().closeScreen(PrepareRoute(invitation));
}

void MainMeetingManager::ShowVideoReserveStartDialog(const OVUISDK::OVUISDKReserveStartDlgParam& param) {
  MeetingApplication::Instance().showVideoReserveStartDialog(
      MakeVariantMap({{"meeting_id", param.meeting_id},
                      {"meeting_code", param.meeting_code},
                      {"meeting_host", HostNumber(param.meeting_host)}}));
}

void MainMeetingManager::CloseVideoReserveStartDialog(bool keep_ui) {
  if (keep_ui) {
    MeetingApplication::Instance().disposeVideoReserveStartDialog();
  } else {
    MeetingApplication::Instance().closeScreen(route::kReserveDialog);
  }
}

void MainMeetingManager::StartVideoReserve(const VariantPtr& meeting) {
  tellHost(&HostCallback::OnStartVideoReserve, Entry(meeting, "meeting_id").asConstString(),
           Entry(meeting, "meeting_code").asConstString(), Entry(meeting, "meeting_host").asInt64());
}

}  // namespace client_mirel
