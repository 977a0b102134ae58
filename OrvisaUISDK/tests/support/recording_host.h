/*
 * Turns each SDK callback into a text line and keeps the lines in order under one mutex. The
 * overrides all pass their name and arguments to `Record`, which stores the line and then runs
 * `on_call`. Tests read the lines back by prefix, as copies, so they can look while other threads
 * are still calling. Names and argument order are thus part of what tests compare.
 */
#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "OrvisaUISDK/meeting_callback.h"

namespace test_support {

/// A host that writes down each call as one line: "OnLeaveMeeting|room|0|leave by user click".
/// Any thread may use it.
class RecordingHost : public OVUISDK::OVUISDKMeetingCallBack {
 public:
  using Text = const std::string&;

  /// The lines that start with `prefix`, oldest first.
  std::vector<std::string> Calls(Text prefix = "") const {
    // An empty prefix matches every line, and "OnUI" finds both OnUIQuit and OnUIClosed. End the
    // prefix with '|' to pin the name of a call with arguments.
    const std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (Text call : calls_) {
      // `rfind` from position 0 can match only at the start, so a name inside an argument doesn't
      // count.
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
  }
  bool Heard(Text prefix) const { return !Calls(prefix).empty(); }
  // Lets a later `Heard` answer for new calls only.
  void Forget() {
    const std::lock_guard lock(mutex_);
    calls_.clear();
  }

  /// Runs inside each callback, with its line. Set it before the SDK can call.
  std::function<void(Text)> on_call;

  // `__func__` has to be written in each override: inside `Record` it would name `Record`.
  // Arguments go in the order of the signature, and a new override should keep to that.
  void OnPrepareDialogResult(int32_t a, int32_t b, int32_t c, int32_t d, Text e, Text f) override {
    Record(__func__, a, b, c, d, e, f);
  }
  void OnNotifyPrepareDialogResult(int32_t a, int32_t b, int32_t c, Text d) override {
    Record(__func__, a, b, c, d);
  }
  void OnPrepareCreateRequest() override { Record(__func__); }
  void OnInitMeetingSuccess() override { Record(__func__); }
  void OnMeetingWindowShown() override { Record(__func__); }
  // Every argument must be streamable, the finish code included.
  void OnLeaveMeeting(Text a, OVUISDK::OVUISDKFinishCode b, Text c) override { Record(__func__, a, b, c); }
  void OnLeaveRoomWithReason(int32_t a, Text b, int32_t c, Text d) override { Record(__func__, a, b, c, d); }
  void OnSessionConflict(Text a, int32_t b) override { Record(__func__, a, b); }
  void OnUIQuit() override { Record(__func__); }
  void OnInviteMember() override { Record(__func__); }
  // The list becomes one field: "room" with {"a", "b"} gives "OnCallMembers|room|a,b", and an
  // empty list leaves nothing after the last '|'.
  void OnCallMembers(Text a, const std::vector<std::string>& b) override { Record(__func__, a, Joined(b)); }
  // `MeetingWindowFixture` compares this line as a whole to answer the request, so it must stay
  // the bare name.
  void OnRequestMemberList() override { Record(__func__); }
  void OnHangupMember(Text a, Text b) override { Record(__func__, a, b); }
  void OnUpdateMeetingConfig(Text a, Text b, Text c, Text d, Text e) override {
    Record(__func__, a, b, c, d, e);
  }
  void OnUploadLayoutInfo(Text a, Text b) override { Record(__func__, a, b); }
  void OnJoinLive(Text a, Text b, Text c) override { Record(__func__, a, b, c); }
  void OnLeaveLive(Text a, Text b, Text c) override { Record(__func__, a, b, c); }
  void OnShareLiveUrl(Text a) override { Record(__func__, a); }
  void OnEnterRoomSuccess(int32_t a, Text b) override { Record(__func__, a, b); }
  void OnVoipCallAnswered(int32_t a, int32_t b, int32_t c) override { Record(__func__, a, b, c); }
  void OnTestCreateVoip(int32_t a) override { Record(__func__, a); }
  // A struct can't be streamed as it is, so chosen fields stand for it; the others are not
  // recorded.
  void OnVoipRecall(const OVUISDK::OVUISDKVoipRecallInfo& a) override {
    Record(__func__, a.self_id, a.peer_id, a.isVideo);
  }
  void OnSoundChecked(int32_t a) override { Record(__func__, a); }
  void OnLiveNavigateUrl(Text a) override { Record(__func__, a); }
  void OnCallingAll(Text a, Text b) override { Record(__func__, a, b); }
  void OnStartVideoReserve(Text a, Text b, int64_t c) override { Record(__func__, a, b, c); }
  void OnTestCreateConference(int32_t a) override { Record(__func__, a); }
  void OnSortAll(Text a, Text b) override { Record(__func__, a, b); }
  void OnOpenThirdApp(Text a) override { Record(__func__, a); }
  void OnSetLiveLimits(Text a, Text b) override { Record(__func__, a, b); }
  // Only the icon is written down.
  void OnGetThirdAppsImage(const OVUISDK::ThirdAppInfo& a) override { Record(__func__, a.icon); }
  void OnUIClosed() override { Record(__func__); }
  void OnVoipCallTimeout(int32_t a) override { Record(__func__, a); }
  void OnVoipCallCancelled(int32_t a) override { Record(__func__, a); }
  void OnVoipPeerStateChanged(Text a, Text b) override { Record(__func__, a, b); }
  void OnVoipPeerStreamReady(Text a, Text b, Text c, Text d) override { Record(__func__, a, b, c, d); }
  void OnShowVoipDialog(int32_t a, Text b) override { Record(__func__, a, b); }
  void OnVoipConnectDuration(Text a, Text b) override { Record(__func__, a, b); }
  void OnDeviceInitSuccess(int32_t a, Text b, int32_t c, int32_t d, int32_t e) override {
    Record(__func__, a, b, c, d, e);
  }
  void OnSelfMediaStatusChanged(int32_t a, Text b, int32_t c, int32_t d) override {
    Record(__func__, a, b, c, d);
  }
  void OnMediaStateChanged(int32_t a, Text b, int32_t c, int32_t d) override { Record(__func__, a, b, c, d); }
  void OnApplyForTalk(Text a, Text b) override { Record(__func__, a, b); }
  void OnAppliedMemberList(Text a) override { Record(__func__, a); }
  void OnDealApplyTalk(Text a, Text b, Text c, int64_t d, Text e) override {
    Record(__func__, a, b, c, d, e);
  }

 private:
  static std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (Text text : texts) joined += (joined.empty() ? "" : ",") + text;
    return joined;
  }

  // Writes '|' before each argument, so a call without any is just its name. The texts go in
  // unescaped: compare whole lines or prefixes instead of splitting them.
  template <class... Args>
  void Record(const char* name, const Args&... args) {
    std::ostringstream line;
    line << name;
    ((line << '|' << args), ...);
    {
      // The lock covers only the append; the line is built before it, in a stream of this call's
      // own.
      const std::lock_guard lock(mutex_);
      calls_.push_back(line.str());
    }
    // Runs after the lock is released, since `on_call` may read `Calls` or make the SDK call back
    // on this same thread, and the mutex isn't recursive. The line is already stored, so another
    // thread may see it before `on_call` has finished.
    if (on_call) on_call(line.str());
  }

  // Mutable, so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace test_support
