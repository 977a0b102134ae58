#pragma once
// A meeting callback that does nothing at each operation the SDK leaves to its host, so that an example host
// overrides only what it listens to. Built with OWN_DECLARATIONS, it takes the SDK's interface from the
// host's own declarations, as the documentation gives them, instead of from the SDK's headers.

#include <cstdint>
#include <string>

#ifdef OWN_DECLARATIONS
#include "meeting_sdk.h"
#else
#include "OrvisaUISDK/meeting_main_window.h"
#endif

class QuietCallback : public OVUISDK::OVUISDKMeetingCallBack {
 public:
  using Text = const std::string&;

  void OnPrepareDialogResult(int32_t, int32_t, int32_t, int32_t, Text, Text) override {}
  void OnNotifyPrepareDialogResult(int32_t, int32_t, int32_t, Text) override {}
  void OnPrepareCreateRequest() override {}
  void OnInitMeetingSuccess() override {}
  void OnMeetingWindowShown() override {}
  void OnLeaveMeeting(Text, OVUISDK::OVUISDKFinishCode, Text) override {}
  void OnLeaveRoomWithReason(int32_t, Text, int32_t, Text) override {}
  void OnSessionConflict(Text, int32_t) override {}
  void OnUIQuit() override {}
  void OnEnterRoomSuccess(int32_t, Text) override {}
  void OnVoipCallAnswered(int32_t, int32_t, int32_t) override {}
  void OnTestCreateVoip(int32_t) override {}
  void OnVoipRecall(const OVUISDK::OVUISDKVoipRecallInfo&) override {}
  void OnSoundChecked(int32_t) override {}
  void OnLiveNavigateUrl(Text) override {}
  void OnCallingAll(Text, Text) override {}
  void OnStartVideoReserve(Text, Text, int64_t) override {}
  void OnTestCreateConference(int32_t) override {}
  void OnSortAll(Text, Text) override {}
  void OnOpenThirdApp(Text) override {}
  void OnSetLiveLimits(Text, Text) override {}
  void OnGetThirdAppsImage(const OVUISDK::ThirdAppInfo&) override {}
  void OnUIClosed() override {}
  void OnVoipCallTimeout(int32_t) override {}
  void OnVoipCallCancelled(int32_t) override {}
  void OnVoipPeerStateChanged(Text, Text) override {}
  void OnVoipPeerStreamReady(Text, Text, Text, Text) override {}
  void OnShowVoipDialog(int32_t, Text) override {}
  void OnVoipConnectDuration(Text, Text) override {}
  void OnDeviceInitSuccess(int32_t, Text, int32_t, int32_t, int32_t) override {}
  void OnSelfMediaStatusChanged(int32_t, Text, int32_t, int32_t) override {}
  void OnMediaStateChanged(int32_t, Text, int32_t, int32_t) override {}
  void OnApplyForTalk(Text, Text) override {}
  void OnAppliedMemberList(Text) override {}
  void OnDealApplyTalk(Text, Text, Text, int64_t, Text) override {}
};
