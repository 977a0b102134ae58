// The meeting SDK's host interface as its documentation declares it, written without the SDK's headers: the
// callback interface, the reserved-meeting record and the facade with its slots in their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QApplication;

namespace OVUISDK {

enum OVUISDKFinishCode : int32_t {};
struct OVUISDKVoipRecallInfo;
struct ThirdAppInfo;
struct OVUISDKPrepareDlgParam;
struct OVUISDKGuiConfig;
struct OVUISDKMeetingConfig;
struct OVUISDKMeetingMember;
struct OVUISDKLiveDetail;
struct OVUISDKVoipDlgParam;
struct OVUISDKLiveVisiableRange;

struct OVUISDKReserveStartDlgParam {
  std::string meeting_id;
  std::string meeting_code;
  std::string meeting_host;
};

class __attribute__((visibility("default"))) OVUISDKMeetingCallBack {
 public:
  virtual ~OVUISDKMeetingCallBack();
  virtual void OnPrepareDialogResult(int32_t, int32_t, int32_t, int32_t, const std::string&,
                                     const std::string&) = 0;
  virtual void OnNotifyPrepareDialogResult(int32_t, int32_t, int32_t, const std::string&) = 0;
  virtual void OnPrepareCreateRequest() = 0;
  virtual void OnInitMeetingSuccess() = 0;
  virtual void OnMeetingWindowShown() = 0;
  virtual void OnLeaveMeeting(const std::string&, OVUISDKFinishCode, const std::string&) = 0;
  virtual void OnLeaveRoomWithReason(int32_t, const std::string&, int32_t, const std::string&) = 0;
  virtual void OnSessionConflict(const std::string&, int32_t) = 0;
  virtual void OnUIQuit() = 0;
  virtual void OnInviteMember();
  virtual void OnCallMembers(const std::string&, const std::vector<std::string>&);
  virtual void Unused13() {}
  virtual void OnRequestMemberList();
  virtual void OnHangupMember(const std::string&, const std::string&);
  virtual void OnUpdateMeetingConfig(const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&);
  virtual void OnUploadLayoutInfo(const std::string&, const std::string&);
  virtual void Unused18() {}
  virtual void OnJoinLive(const std::string&, const std::string&, const std::string&);
  virtual void OnLeaveLive(const std::string&, const std::string&, const std::string&);
  virtual void OnShareLiveUrl(const std::string&);
  virtual void OnEnterRoomSuccess(int32_t, const std::string&) = 0;
  virtual void OnVoipCallAnswered(int32_t, int32_t, int32_t) = 0;
  virtual void OnTestCreateVoip(int32_t) = 0;
  virtual void OnVoipRecall(const OVUISDKVoipRecallInfo&) = 0;
  virtual void OnSoundChecked(int32_t) = 0;
  virtual void OnLiveNavigateUrl(const std::string&) = 0;
  virtual void OnCallingAll(const std::string&, const std::string&) = 0;
  virtual void OnStartVideoReserve(const std::string&, const std::string&, int64_t) = 0;
  virtual void OnTestCreateConference(int32_t) = 0;
  virtual void OnSortAll(const std::string&, const std::string&) = 0;
  virtual void OnOpenThirdApp(const std::string&) = 0;
  virtual void OnSetLiveLimits(const std::string&, const std::string&) = 0;
  virtual void OnGetThirdAppsImage(const ThirdAppInfo&) = 0;
  virtual void Unused35() {}
  virtual void OnUIClosed() = 0;
  virtual void OnVoipCallTimeout(int32_t) = 0;
  virtual void OnVoipCallCancelled(int32_t) = 0;
  virtual void OnVoipPeerStateChanged(const std::string&, const std::string&) = 0;
  virtual void OnVoipPeerStreamReady(const std::string&, const std::string&, const std::string&,
                                     const std::string&) = 0;
  virtual void OnShowVoipDialog(int32_t, const std::string&) = 0;
  virtual void OnVoipConnectDuration(const std::string&, const std::string&) = 0;
  virtual void OnDeviceInitSuccess(int32_t, const std::string&, int32_t, int32_t, int32_t) = 0;
  virtual void OnSelfMediaStatusChanged(int32_t, const std::string&, int32_t, int32_t) = 0;
  virtual void OnMediaStateChanged(int32_t, const std::string&, int32_t, int32_t) = 0;
  virtual void OnApplyForTalk(const std::string&, const std::string&) = 0;
  virtual void OnAppliedMemberList(const std::string&) = 0;
  virtual void OnDealApplyTalk(const std::string&, const std::string&, const std::string&, int64_t,
                               const std::string&) = 0;
};

extern __attribute__((visibility("default"))) QApplication* pApp;

class __attribute__((visibility("default"))) OVUISDKMeetingMainWindow {
 public:
  static OVUISDKMeetingMainWindow* MeetingInstance(OVUISDKMeetingCallBack* callback);
  static void Destroy();

  virtual void ShowVideoReserveStartDialog(const OVUISDKReserveStartDlgParam&) = 0;
  virtual void CloseVideoReserveStartDialog(bool) = 0;
  virtual void ShowPrepareDialog(const OVUISDKPrepareDlgParam&) = 0;
  virtual void PrepareCreateMeeting(const OVUISDKPrepareDlgParam&) = 0;
  virtual void ClosePrepareDialog(bool isNotify) = 0;
  virtual void JoinMeeting(const OVUISDKGuiConfig&, const OVUISDKMeetingConfig&) = 0;
  virtual void UpdateMembers(int total, const std::vector<OVUISDKMeetingMember>&) = 0;
  virtual void BringToTop() = 0;
  virtual void UpdateAvatarImage(const std::string& userId, const std::string& imagePath) = 0;
  virtual void UpdateMeetingConfig(const std::string& userId, const std::string& key,
                                   const std::string& value, const std::string& meetingCode) = 0;
  virtual void JoinLive(const OVUISDKLiveDetail&) = 0;
  virtual void UpdateLiveUserNum(long) = 0;
  virtual void InitMeeting(const std::string& stringTablePath, const std::string& logPath) = 0;
  virtual void HangupLive(const std::string&) = 0;
  virtual void ShowVoipCallingDialog(const OVUISDKVoipDlgParam&) = 0;
  virtual void JoinVoip(const OVUISDKGuiConfig&, const OVUISDKMeetingConfig&) = 0;
  virtual void UpdateVoipAvatarImage(const std::string& userId, const std::string& imagePath) = 0;
  virtual void CloseCalleeDialog() = 0;
  virtual void RefuseVoip() = 0;
  virtual void UpdateVoipCallerStatus(const std::string& id, const std::string& status) = 0;
  virtual void TestCreateVoip() = 0;
  virtual void TestCreateConference() = 0;
  virtual void OpenAppList(const OVUISDKLiveDetail&) = 0;
  virtual void ShowLiveVisiableRange(const OVUISDKLiveVisiableRange&) = 0;
  virtual void UpdateThirdAppImage(const std::string& icon, const std::string& imagePath) = 0;
  virtual void UpdateVideoDefinition(int) = 0;
  virtual void UpdateCanApplyTalk(bool) = 0;
  virtual void UpdateApplyTalkResult(bool) = 0;
  virtual void UpdateAppiedMembers(int total, const std::vector<OVUISDKMeetingMember>&) = 0;
  virtual void UpdateHostConfig(const OVUISDKMeetingConfig&) = 0;
  virtual ~OVUISDKMeetingMainWindow() = default;
};

}  // namespace OVUISDK
