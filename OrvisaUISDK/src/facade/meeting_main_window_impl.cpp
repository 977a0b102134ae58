#include <glog/logging.h>

#include <memory>
#include <mutex>
#include <utility>

#include "OrvisaUISDK/meeting_main_window.h"
#include "facade/member_batches.h"
#include "facade/ui_runtime.h"
#include "manager/main_meeting_manager.h"
#include "manager/main_voip_manager.h"
#include "meeting_application/meeting_application.h"
#include "meeting_application/ui_session.h"

namespace OVUISDK {
namespace {

using client_mirel::MainMeetingManager;
using client_mirel::MeetingApplication;
using Meeting = MainMeetingManager;
using Call = client_mirel::MainVoipManager;
namespace ui_session = client_mirel::ui_session;

/// Copies the arguments and calls `operation` on the GUI thread.
template <class Manager, class... Params, class... Args>
void Forward(const char* name, void (Manager::*operation)(Params...), const Args&... args) {
  ui_session::Post(name, [operation, args...] {
    if (const auto manager = Manager::current()) ((*manager).*operation)(args...);
  });
}

/// A new dialog takes the place of the one that reports a failed call.
void DisposeFailedCallDialog(const char* name) {
  ui_session::Post(name, [] { MeetingApplication::Instance().disposeCallingFailedDiag(); });
}

void LogParam(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) {
  LOG(INFO) << "uiConfig::appWindowText:" << gui.app_window_text << ",meetingTopic:" << gui.meeting_topic
            << ",meetingTime:" << gui.meeting_time << ",meetingCode:" << gui.meeting_code
            << ",meetingUrl:" << gui.meeting_url << ",hasQApplication:" << gui.has_qapplication;
  LOG(INFO) << "meetingConfig::clientAppid:" << meeting.client_appid << ",rlxInfo:" << meeting.rlx_info
            << ",meetingUuid:" << meeting.meeting_uuid << ",memberUuid:" << meeting.member_uuid
            << ",meetingToken:***"
            << ",meetingDomain:" << meeting.meeting_domain << ",userId:" << meeting.user_id
            << ",audioOnly:" << meeting.audio_only << ",muteAudio:" << meeting.mute_audio
            << ",speakerEnabled:" << meeting.speaker_enabled << ",muteVideo:" << meeting.mute_video;
}

class OVUISDKMeetingMainWindowImpl final : public OVUISDKMeetingMainWindow {
 public:
  explicit OVUISDKMeetingMainWindowImpl(OVUISDKMeetingCallBack* callback) : callback_(callback) {}

  void InitMeeting(const std::string& stringTablePath, const std::string& logPath) override {
    RunUi(callback_, stringTablePath, logPath);
    const std::lock_guard lock(batches_mutex_);
    batches_ = {};
  }

  void ShowVideoReserveStartDialog(const OVUISDKReserveStartDlgParam& param) override {
    Forward(__func__, &Meeting::ShowVideoReserveStartDialog, param);
  }
  void CloseVideoReserveStartDialog(bool flag) override {
    Forward(__func__, &Meeting::CloseVideoReserveStartDialog, flag);
  }
  void ShowPrepareDialog(const OVUISDKPrepareDlgParam& param) override {
    Forward(__func__, &Meeting::showPrepareDialog, param);
    DisposeFailedCallDialog(__func__);
  }
  void PrepareCreateMeeting(const OVUISDKPrepareDlgParam& param) override {
    Forward(__func__, &Meeting::PreCreateMeeting, param);
  }
  void ClosePrepareDialog(bool isNotify) override {
    LOG(INFO) << "ClosePrepareDialog ,isNotify" << isNotify;
    Forward(__func__, &Meeting::closePrepareDialog, isNotify);
  }

  void TestCreateConference() override { Forward(__func__, &Meeting::TestCreateConference); }
  void JoinMeeting(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) override {
    LogParam(gui, meeting);
    Forward(__func__, &Meeting::initOrvisa, gui, meeting);
  }
  void UpdateMembers(int total, const std::vector<OVUISDKMeetingMember>& members) override {
    if (!ui_session::IsOpen()) {
      LOG(WARNING) << "UpdateMembers ignored: the UI is not running";
      return;
    }
    std::unique_lock lock(batches_mutex_);
    const auto list = batches_.Add(total, members);
    lock.unlock();
    if (list) Forward(__func__, &Meeting::updateMeetingMemberList, *list);
  }
  void UpdateAvatarImage(const std::string& userId, const std::string& imagePath) override {
    Forward(__func__, &Meeting::updateAvatarImage, userId, imagePath);
  }
  void UpdateMeetingConfig(const std::string& userId, const std::string& key, const std::string& value,
                           const std::string& meetingCode) override {
    LOG(INFO) << "UpdateMeetingConfig userid:" << userId << " key:" << key << " value:" << value;
    Forward(__func__, &Meeting::actionMeetingConfig, userId, key, value, meetingCode);
    Forward(__func__, &Call::actionMeetingConfig, userId, key, value, meetingCode);
  }
  void UpdateHostConfig(const OVUISDKMeetingConfig& meeting) override {
    Forward(__func__, &Meeting::updateHostConfig, meeting);
  }
  void UpdateVideoDefinition(int definition) override {
    Forward(__func__, &Meeting::updateVideoDefinition, definition);
  }
  void UpdateThirdAppImage(const std::string& icon, const std::string& imagePath) override {
    Forward(__func__, &Meeting::updateThirdAppImage, icon, imagePath);
  }
  void UpdateApplyTalkResult(bool accepted) override {
    Forward(__func__, &Meeting::updateApplyTalkResult, accepted);
  }
  void UpdateAppiedMembers(int /*total*/, const std::vector<OVUISDKMeetingMember>& members) override {
    Forward(__func__, &Meeting::updateAppliedMemberList, members);
  }

  void JoinLive(const OVUISDKLiveDetail& live) override {
    Forward(__func__, &Meeting::showMeetingLive, live);
  }
  void OpenAppList(const OVUISDKLiveDetail& detail) override {
    Forward(__func__, &Meeting::cefOpenAppList, detail);
  }
  void HangupLive(const std::string& liveUrl) override { Forward(__func__, &Meeting::hangupLive, liveUrl); }
  void ShowLiveVisiableRange(const OVUISDKLiveVisiableRange& range) override {
    Forward(__func__, &Meeting::ShowLiveVisiableRange, range);
  }

  void TestCreateVoip() override { Forward(__func__, &Call::TestCreateVoip); }
  void ShowVoipCallingDialog(const OVUISDKVoipDlgParam& param) override {
    Forward(__func__, &Call::showVoipCallingDialog, param);
    DisposeFailedCallDialog(__func__);
  }
  void JoinVoip(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) override {
    LogParam(gui, meeting);
    Forward(__func__, &Call::initZarvVoip, gui, meeting);
  }
  void UpdateVoipAvatarImage(const std::string& userId, const std::string& imagePath) override {
    Forward(__func__, &Call::updateAvatarImage, userId, imagePath);
  }
  void CloseCalleeDialog() override { Forward(__func__, &Call::closeCalleeDialog); }
  void RefuseVoip() override { Forward(__func__, &Call::refuseVoip); }
  void UpdateVoipCallerStatus(const std::string& id, const std::string& status) override {
    Forward(__func__, &Call::updateVoipCallerStatus, id, status);
  }

  void BringToTop() override {}
  void UpdateLiveUserNum(long /*count*/) override {}
  void UpdateCanApplyTalk(bool /*allowed*/) override {}

 private:
  OVUISDKMeetingCallBack* const callback_;
  std::mutex batches_mutex_;
  MemberBatches batches_;
};

// Not a smart pointer: a process may exit while its GUI thread is still inside the facade.
OVUISDKMeetingMainWindowImpl* ovuisdk_mainwindow_instance_ = nullptr;

}  // namespace

OVUISDKMeetingMainWindow* OVUISDKMeetingMainWindow::MeetingInstance(OVUISDKMeetingCallBack* callback) {
  if (!ovuisdk_mainwindow_instance_) {
    ovuisdk_mainwindow_instance_ = new OVUISDKMeetingMainWindowImpl(callback);
  }
  return ovuisdk_mainwindow_instance_;
}

void OVUISDKMeetingMainWindow::Destroy() { delete std::exchange(ovuisdk_mainwindow_instance_, nullptr); }

}  // namespace OVUISDK
