#include "manager/main_meeting_manager.h"

#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "MeetingHttp/meeting_http.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {

MainMeetingManager::MainMeetingManager() = default;

void MainMeetingManager::setOrvisaCallBack(OVUISDK::OVUISDKMeetingCallBack* callback) {
  meeting_callback_ = callback;
  // Made here, since only the GUI thread can, and used by the conference service's threads.
  MeetingHttp::GetInstance();
}

void MainMeetingManager::SetMeetingLanguage(const std::string& string_table_path) {
  const std::string name = string_table_path.substr(string_table_path.find_last_of("/\\") + 1);
  language_ = name.substr(0, name.rfind('.'));
}

void MainMeetingManager::initOrvisa(const OVUISDK::OVUISDKGuiConfig& gui_config,
                                    const OVUISDK::OVUISDKMeetingConfig& meeting_config) {
  LOG(INFO) << "MainMeetingManager::initOrvisa ";
  MeetingApplication& application = MeetingApplication::Instance();
  if (refusedBy(application.hasInMainView())) return;

  // Camera and microphone must not go to a room that was joined for another meeting.
  if (session_.JoinedOther(meeting_config.meeting_uuid)) leaveMeetingBySelf();
  gui_config_ = gui_config;
  meeting_config_ = meeting_config;
  session_.phase().Reset();
  session_.RequestJoin();

  host_role_.TakeFromConfig(meeting_config_);
  if (isMaster()) rights_.LiftForHost();
  own_media_.TakeStartChoice();
  takeRulesFromConfig();
  grid_.StartOver();

  application.showLoadingPage();
  application.createMainView();
  tellHost(&HostCallback::OnShowVoipDialog, kMeetingSession, meeting_config_.meeting_uuid);
}

void MainMeetingManager::takeRulesFromConfig() {
  grid_.TakeFromConfig(meeting_config_.all_member_speech, meeting_config_.lock_user_id);
  rights_.TakeFromConfig(meeting_config_, isMaster());
  own_media_.ApplyRules(isMaster());
}

void MainMeetingManager::joinMeeting() {
  LOG(INFO) << "MainMeetingManager::joinMeeting ";
  if (!conference_service_) createService();
  if (session_.BeginJoin(meeting_config_.meeting_uuid)) {
    configureService();
    registerServiceCallbacks();
    conference_service_->Join();
  }
  if (session_.joinRequested()) activateService();
  updateVideoDefinition(meeting_config_.video_definition_);
}

void MainMeetingManager::enterSuccess() { tellHost(&HostCallback::OnMeetingWindowShown); }

}  // namespace client_mirel
