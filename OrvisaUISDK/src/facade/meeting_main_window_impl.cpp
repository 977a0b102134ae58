/*
 * Carries a host's calls over to the GUI thread. Plain updates are posted and reach the meeting or
 * call manager that is current when the posted closure runs. Questions go through
 * `ui_session::Run`, and the host callback gets the answer on the calling thread. `InitMeeting`
 * runs the UI and clears the collected member batches afterwards. `MeetingInstance` creates the
 * one facade on demand, and `Destroy` gives it up and ends the UI.
 */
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
  // The manager is looked up inside the closure, so it is the one current at that moment; with
  // none, the call is dropped. `Params` and `Args` are deduced apart because a method may take
  // `const std::string&` where the argument type is plain `std::string`.
  ui_session::Post(name, [operation, args...] {
    if (const auto manager = Manager::current()) ((*manager).*operation)(args...);
  });
}

/// A new dialog takes the place of the one that reports a failed call, before the host's call returns.
void DisposeFailedCallDialog() {
  ui_session::Run([] { MeetingApplication::Instance().disposeCallingFailedDiag(); });
}

/// Answers on the calling thread whether a meeting or call may start. Without a UI nothing is open.
void AnswerWhetherToStart(OVUISDKMeetingCallBack* host, void (OVUISDKMeetingCallBack::*may_start)(int32_t)) {
  client_mirel::OpenScreenKind open = client_mirel::kNoOpenScreen;
  // The closure writes to a local variable that is read right afterwards, so this must be `Run`,
  // which finishes first, and not `Post`.
  ui_session::Run([&open] { open = MeetingApplication::Instance().hasInCallingView(); });
  // A null host gets no answer.
  if (!host) return;
  if (open == client_mirel::kNoOpenScreen) {
    (host->*may_start)(1);
  } else {
    // The host hears exactly one of the two callbacks: the go-ahead with 1, or this conflict with
    // the kind of screen that is open.
    host->OnSessionConflict("", open);
  }
}

void LogParam(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) {
  LOG(INFO) << "uiConfig::appWindowText:" << gui.app_window_text << ",meetingTopic:" << gui.meeting_topic
            << ",meetingTime:" << gui.meeting_time << ",meetingCode:" << gui.meeting_code
            << ",meetingUrl:" << gui.meeting_url << ",hasQApplication:" << gui.has_qapplication;
  // The token appears as "***" and its value is not written; keep it so when adding fields.
  LOG(INFO) << "meetingConfig::clientAppid:" << meeting.client_appid << ",rlxInfo:" << meeting.rlx_info
            << ",meetingUuid:" << meeting.meeting_uuid << ",memberUuid:" << meeting.member_uuid
            << ",meetingToken:***"
            << ",meetingDomain:" << meeting.meeting_domain << ",userId:" << meeting.user_id
            << ",audioOnly:" << meeting.audio_only << ",muteAudio:" << meeting.mute_audio
            << ",speakerEnabled:" << meeting.speaker_enabled << ",muteVideo:" << meeting.mute_video;
}

// Has to be owned by a `std::shared_ptr`, as `MeetingInstance` arranges, because
// `shared_from_this` throws without one.
class OVUISDKMeetingMainWindowImpl final : public OVUISDKMeetingMainWindow,
                                           public std::enable_shared_from_this<OVUISDKMeetingMainWindowImpl> {
 public:
  explicit OVUISDKMeetingMainWindowImpl(OVUISDKMeetingCallBack* callback) : callback_(callback) {}

  void InitMeeting(const std::string& stringTablePath, const std::string& logPath) override {
    // A host may call `Destroy` from a callback, while this call is still on the stack.
    const std::shared_ptr<OVUISDKMeetingMainWindowImpl> keep_alive = shared_from_this();
    RunUi(callback_, stringTablePath, logPath);
    // Batches collected up to now belong to the session that `RunUi` has just left. Clearing them
    // keeps a partly delivered member list from being joined to one of the next session. This
    // touches members after `RunUi`, so it relies on `keep_alive`.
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
    DisposeFailedCallDialog();
  }
  void PrepareCreateMeeting(const OVUISDKPrepareDlgParam& param) override {
    Forward(__func__, &Meeting::PreCreateMeeting, param);
  }
  void ClosePrepareDialog(bool isNotify) override {
    LOG(INFO) << "ClosePrepareDialog ,isNotify" << isNotify;
    Forward(__func__, &Meeting::closePrepareDialog, isNotify);
  }

  void TestCreateConference() override {
    AnswerWhetherToStart(callback_, &OVUISDKMeetingCallBack::OnTestCreateConference);
  }
  void JoinMeeting(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) override {
    LogParam(gui, meeting);
    Forward(__func__, &Meeting::initOrvisa, gui, meeting);
  }
  void UpdateMembers(int total, const std::vector<OVUISDKMeetingMember>& members) override {
    // Tested before the batch is stored, since a batch taken in without a running UI would still
    // be there when the next session collects its own.
    if (!ui_session::IsOpen()) {
      LOG(WARNING) << "UpdateMembers ignored: the UI is not running";
      return;
    }
    // A `unique_lock`, because it is released before the list is forwarded: the mutex covers the
    // batches and is not held while posting.
    std::unique_lock lock(batches_mutex_);
    const auto list = batches_.Add(total, members);
    lock.unlock();
    // Nothing is forwarded for a batch after which `Add` yields no list.
    if (list) Forward(__func__, &Meeting::updateMeetingMemberList, *list);
  }
  void UpdateAvatarImage(const std::string& userId, const std::string& imagePath) override {
    Forward(__func__, &Meeting::updateAvatarImage, userId, imagePath);
  }
  void UpdateMeetingConfig(const std::string& userId, const std::string& key, const std::string& value,
                           const std::string& meetingCode) override {
    LOG(INFO) << "UpdateMeetingConfig userid:" << userId << " key:" << key << " value:" << value;
    // Posted once for each manager type. Each closure finds its own manager, so the setting
    // reaches whichever of the two exists and the other post has no effect.
    Forward(__func__, &Meeting::actionMeetingConfig, userId, key, value, meetingCode);
    Forward(__func__, &Call::actionMeetingConfig, userId, key, value, meetingCode);
  }
  void UpdateHostConfig(const OVUISDKMeetingConfig& meeting) override {
    Forward(__func__, &Meeting::updateHostConfig, meeting);
  }
  void UpdateVideoDefinition(int definition) override {
    // `Run` instead of `Forward`, so the definition has been handed to the manager by the time the
    // host's call returns.
    ui_session::Run([definition] {
      if (const auto manager = Meeting::current()) manager->updateVideoDefinition(definition);
    });
  }
  void UpdateThirdAppImage(const std::string& icon, const std::string& imagePath) override {
    Forward(__func__, &Meeting::updateThirdAppImage, icon, imagePath);
  }
  void UpdateApplyTalkResult(bool accepted) override {
    Forward(__func__, &Meeting::updateApplyTalkResult, accepted);
  }
  void UpdateAppiedMembers(int /*total*/, const std::vector<OVUISDKMeetingMember>& members) override {
    // Each list is forwarded at once, without the collecting that `UpdateMembers` does.
    Forward(__func__, &Meeting::updateAppliedMemberList, members);
  }

  void JoinLive(const OVUISDKLiveDetail& live) override {
    client_mirel::OpenScreenKind open = client_mirel::kNoOpenScreen;
    // Capturing `live` by reference is valid only because `Run` finishes before this method
    // returns; a posted closure would need a copy.
    ui_session::Run([&open, &live] {
      if (const auto manager = Meeting::current()) open = manager->showMeetingLive(live);
    });
    // Without a UI or a manager `open` keeps its initial value, and the host hears nothing. The
    // callback is made after `Run`, so it happens on the calling thread and not inside the
    // closure.
    if (open != client_mirel::kNoOpenScreen && callback_) callback_->OnSessionConflict("", open);
  }
  void OpenAppList(const OVUISDKLiveDetail& detail) override {
    Forward(__func__, &Meeting::cefOpenAppList, detail);
  }
  void HangupLive(const std::string& liveUrl) override { Forward(__func__, &Meeting::hangupLive, liveUrl); }
  void ShowLiveVisiableRange(const OVUISDKLiveVisiableRange& range) override {
    Forward(__func__, &Meeting::ShowLiveVisiableRange, range);
  }

  void TestCreateVoip() override {
    AnswerWhetherToStart(callback_, &OVUISDKMeetingCallBack::OnTestCreateVoip);
  }
  void ShowVoipCallingDialog(const OVUISDKVoipDlgParam& param) override {
    Forward(__func__, &Call::showVoipCallingDialog, param);
    DisposeFailedCallDialog();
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
  // Not owned: the facade does not delete it, so the host keeps it alive for as long as the facade
  // may use it. It may be null, hence the tests before each direct call.
  OVUISDKMeetingCallBack* const callback_;
  // Guards `batches_`, which `UpdateMembers` and the end of `InitMeeting` may reach from different
  // threads.
  std::mutex batches_mutex_;
  MemberBatches batches_;
};

/// The one facade, which hosts create and destroy from any thread.
struct Instance {
  std::mutex mutex;  // Guards facade.
  // Shared, so that a running `InitMeeting` can hold a second reference after `Destroy` has taken
  // this one.
  std::shared_ptr<OVUISDKMeetingMainWindowImpl> facade;

  static Instance& Get() {
    // Never destroyed: a process may exit while its GUI thread is still inside the facade.
    static auto* const instance = new Instance;
    return *instance;
  }
};

}  // namespace

OVUISDKMeetingMainWindow* OVUISDKMeetingMainWindow::MeetingInstance(OVUISDKMeetingCallBack* callback) {
  Instance& instance = Instance::Get();
  const std::lock_guard lock(instance.mutex);
  // The callback counts only when the facade is created. Later calls return the existing facade
  // and ignore theirs until `Destroy` has run.
  if (!instance.facade) instance.facade = std::make_shared<OVUISDKMeetingMainWindowImpl>(callback);
  // The caller gets a plain pointer and no ownership; it must not be used after `Destroy`.
  return instance.facade.get();
}

void OVUISDKMeetingMainWindow::Destroy() {
  // Declared outside the locked block, so that the last reference, if this is it, goes after the
  // mutex is released and `EndUi` has returned.
  std::shared_ptr<OVUISDKMeetingMainWindowImpl> facade;
  {
    Instance& instance = Instance::Get();
    const std::lock_guard lock(instance.mutex);
    // Moving leaves the shared pointer null, so the next `MeetingInstance` builds a new facade. A
    // second `Destroy` finds null here and still calls `EndUi`.
    facade = std::move(instance.facade);
  }
  // A running `InitMeeting` keeps its facade until it returns.
  EndUi();
}

}  // namespace OVUISDK
