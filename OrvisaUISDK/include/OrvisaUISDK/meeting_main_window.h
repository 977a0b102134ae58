#pragma once

#include <string>
#include <vector>

#include "OrvisaUISDK/export.h"
#include "OrvisaUISDK/global_data.h"
#include "OrvisaUISDK/meeting_callback.h"
#include "OrvisaUISDK/meeting_records.h"

class QApplication;

namespace OVUISDK {

/// The application object, which exists only while `InitMeeting` runs. Other threads may use it from
/// `OnInitMeetingSuccess` until `OnUIClosed` returns.
extern OVUISDK_API QApplication* pApp;

/// The host's one door into the SDK.
///
/// Call `MeetingInstance`, then `InitMeeting` on a thread that can be spared. From
/// `OnInitMeetingSuccess` until `OnUIQuit` the other operations may be called from other threads:
/// they copy their arguments and return at once. At any other time they are ignored. When
/// `InitMeeting` has returned, call `Destroy`.
///
/// `TestCreateConference`, `TestCreateVoip` and `JoinLive` answer on the calling thread before they
/// return, and `UpdateVideoDefinition`, `ShowPrepareDialog` and `ShowVoipCallingDialog` have done
/// their work by then. Each of them waits for the GUI thread, so call them from no thread that a
/// callback of yours waits for.
///
/// Nothing reports an error; outcomes arrive through the callback. The order of the functions is
/// binary interface.
class OVUISDK_API OVUISDKMeetingMainWindow {
 public:
  /// The one facade. `callback` may be null, and counts only on the call that creates the facade.
  static OVUISDKMeetingMainWindow* MeetingInstance(OVUISDKMeetingCallBack* callback);
  /// Deletes the facade; any thread, also inside a callback. A UI that still runs quits once the
  /// callback has returned, and `InitMeeting` keeps its facade until it returns.
  static void Destroy();

  virtual void ShowVideoReserveStartDialog(const OVUISDKReserveStartDlgParam& param) = 0;
  virtual void CloseVideoReserveStartDialog(bool flag) = 0;
  virtual void ShowPrepareDialog(const OVUISDKPrepareDlgParam& param) = 0;
  /// Joins behind an open prepare dialog, so that the meeting is ready when the user is.
  virtual void PrepareCreateMeeting(const OVUISDKPrepareDlgParam& param) = 0;
  /// `isNotify` chooses the invitation dialog instead of the ordinary one.
  virtual void ClosePrepareDialog(bool isNotify) = 0;
  virtual void JoinMeeting(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) = 0;
  /// A list may come in batches, from one thread, each naming the size of the whole list. Another
  /// `total` starts a new list.
  virtual void UpdateMembers(int total, const std::vector<OVUISDKMeetingMember>& members) = 0;
  /// Has no effect.
  virtual void BringToTop() = 0;
  virtual void UpdateAvatarImage(const std::string& userId, const std::string& imagePath) = 0;
  /// Applies a setting to the meeting, call or broadcast that has this code.
  virtual void UpdateMeetingConfig(const std::string& userId, const std::string& key,
                                   const std::string& value, const std::string& meetingCode) = 0;
  /// An open live window is reported by `OnSessionConflict` with kind 3.
  virtual void JoinLive(const OVUISDKLiveDetail& live) = 0;
  /// Has no effect; the setting "liveUserNum" changes the number shown.
  virtual void UpdateLiveUserNum(long count) = 0;
  /// Makes the calling thread the GUI thread and blocks until the UI quits. Changes the working
  /// directory to the executable's folder. The string table is a JSON object from key to text.
  virtual void InitMeeting(const std::string& stringTablePath, const std::string& logPath) = 0;
  virtual void HangupLive(const std::string& liveUrl) = 0;
  virtual void ShowVoipCallingDialog(const OVUISDKVoipDlgParam& param) = 0;
  virtual void JoinVoip(const OVUISDKGuiConfig& gui, const OVUISDKMeetingConfig& meeting) = 0;
  virtual void UpdateVoipAvatarImage(const std::string& userId, const std::string& imagePath) = 0;
  virtual void CloseCalleeDialog() = 0;
  /// The peer declined the outgoing call.
  virtual void RefuseVoip() = 0;
  /// Any status but "system_call_waiting" and "system_call_hangup" fails the outgoing call.
  virtual void UpdateVoipCallerStatus(const std::string& id, const std::string& status) = 0;
  /// Asks whether a call may start; the answer is `OnTestCreateVoip` or `OnSessionConflict`. Without
  /// a UI nothing stands in the way.
  virtual void TestCreateVoip() = 0;
  /// The same for a meeting, with `OnTestCreateConference`.
  virtual void TestCreateConference() = 0;
  virtual void OpenAppList(const OVUISDKLiveDetail& detail) = 0;
  virtual void ShowLiveVisiableRange(const OVUISDKLiveVisiableRange& range) = 0;
  virtual void UpdateThirdAppImage(const std::string& icon, const std::string& imagePath) = 0;
  virtual void UpdateVideoDefinition(int definition) = 0;
  /// Has no effect.
  virtual void UpdateCanApplyTalk(bool allowed) = 0;
  /// The decision on the local user's application to speak.
  virtual void UpdateApplyTalkResult(bool accepted) = 0;
  /// The whole list of members applying to speak; `total` is not read.
  virtual void UpdateAppiedMembers(int total, const std::vector<OVUISDKMeetingMember>& members) = 0;
  virtual void UpdateHostConfig(const OVUISDKMeetingConfig& meeting) = 0;

  virtual ~OVUISDKMeetingMainWindow() = default;
};

}  // namespace OVUISDK
