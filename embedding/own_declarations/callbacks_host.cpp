// Implements the meeting SDK's callback interface and the bus's request context from their documented
// declarations, overriding only what must be overridden: the library supplies the rest.

#include <cstdint>
#include <iostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace OVUISDK {

enum OVUISDKFinishCode : int32_t {};
struct OVUISDKVoipRecallInfo;
struct ThirdAppInfo;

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

}  // namespace OVUISDK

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
