// Implements the meeting SDK's callback interface and the bus's request context from their documented
// declarations, overriding only what must be overridden: the library supplies the rest.

#include <cstdint>
#include <iostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "meeting_sdk.h"

namespace wirehub {

class IRefCount {
 public:
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
  virtual ~IRefCount() = default;
};

class __attribute__((visibility("default"))) IRequestContext : public IRefCount {
 public:
  virtual void OnSuccess(const char* body);
  virtual void OnFailure(int code, const char* message);
  virtual void OnTimedout();

  int32_t timeout_ms = 15000;
};

}  // namespace wirehub

namespace {

using Text = const std::string&;

class Host final : public OVUISDK::OVUISDKMeetingCallBack {
 public:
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
  void OnAppliedMemberList(Text) override { ++heard; }
  void OnDealApplyTalk(Text, Text, Text, int64_t, Text) override {}

  int heard = 0;
};

class Context final : public wirehub::IRequestContext {
 public:
  void AddRef() const override {}
  void Release() const override {}
};

}  // namespace

int main() {
  Host host;
  OVUISDK::OVUISDKMeetingCallBack& callbacks = host;
  callbacks.OnInviteMember();
  callbacks.OnCallMembers("meeting", {"1001"});
  callbacks.OnRequestMemberList();
  callbacks.OnHangupMember("meeting", "1001");
  callbacks.OnUpdateMeetingConfig("meeting", "1001", "key", "value", "");
  callbacks.OnUploadLayoutInfo("{}", "pc");
  callbacks.OnJoinLive("url", "two", "one");
  callbacks.OnLeaveLive("url", "two", "one");
  callbacks.OnShareLiveUrl("link");
  callbacks.OnAppliedMemberList("17");

  Context context;
  wirehub::IRequestContext& outcome = context;
  outcome.OnSuccess("{}");
  outcome.OnFailure(1001, "no connection");
  outcome.OnTimedout();

  const bool typed = dynamic_cast<Host*>(&callbacks) == &host && typeid(outcome) == typeid(Context);
  std::cout << "heard " << host.heard << (typed ? " typed" : " untyped") << '\n';
  return typed ? 0 : 1;
}
