// Implements the meeting SDK's callback interface and the bus's request context from their documented
// declarations, overriding only what must be overridden: the library supplies the rest.

#include <cstdint>
#include <iostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "quiet_callback.h"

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

class Host final : public QuietCallback {
 public:
  void OnAppliedMemberList(Text) override { ++heard; }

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
