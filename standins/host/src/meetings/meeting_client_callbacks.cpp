/*
 * Gives the SDK's callbacks their reactions. The calling thread only copies the arguments and
 * queues a task; the worker then announces the callback and runs the reaction, which calls a flow,
 * answers the SDK or sends a message to the relay. Only the start and the end of a session also
 * touch ui_ directly on the calling thread.
 */
#include "base/file_util.h"
#include "base/strings.h"
#include "meetings/meeting_client.h"

namespace host {

// The callback name is kept as a bare pointer, so it must outlive the queued task. __func__ does,
// being a static array.
void MeetingClient::Handle(const char* callback, Json arguments, std::function<void()> reaction) {
  // Capturing by value is essential: the callback has usually returned by the time the task runs,
  // and references to its arguments may then be dead.
  worker_.Post([=] {
    // Empty braces make a null Json, so a callback without arguments is turned into [] here to
    // keep the announced arguments an array.
    console_.Announce(callback, arguments.is_null() ? Json::array() : arguments);
    // Comes after the announcement, so the console reads of the callback before it sees any of its
    // effects.
    if (reaction) reaction();
  });
}

void MeetingClient::PassOn(const char* callback, Json arguments, const char* type, Json fields) {
  // The inner lambda copies type as a pointer, which is fine for the string literals passed below;
  // a temporary string's text would be gone when the worker sends it.
  Handle(callback, std::move(arguments), [=] { relay_.Send(type, fields); });
}

void MeetingClient::OnInitMeetingSuccess() {
  Handle(__func__, {});
  // Called at once, after the announcement is queued: the application pointer is set before the
  // callback returns, and the waiting tasks are posted behind the announcement.
  ui_.SessionBegan();
}

void MeetingClient::OnUIQuit() {
  Handle(__func__, {});
  // Must not be deferred to the worker: the application pointer has to be cleared before this
  // callback returns, so that nobody posts to an application that is going away.
  ui_.SessionQuits();
}

// A dialog that is closed unanswered may say nothing else.
void MeetingClient::OnUIClosed() {
  // Both flows are told, since the callback does not say which one had the window.
  // MeetingFlow::OnLeft does nothing if the meeting has already been left.
  Handle(__func__, {}, [this] {
    meeting_.OnLeft(false);
    call_.OnEnded();
  });
}

void MeetingClient::OnTestCreateConference(int32_t allowed) {
  // Answers the question that MeetingFlow::WhenFree asked and runs the step that it kept.
  Handle(__func__, {allowed}, [this] { meeting_.OnMayStart(); });
}

void MeetingClient::OnPrepareCreateRequest() {
  Handle(__func__, {}, [this] { meeting_.OnCreateRequest(); });
}

void MeetingClient::OnPrepareDialogResult(int32_t dialog_type, int32_t join, int32_t microphone_muted,
                                          int32_t camera_muted, Text title, Text meeting_code) {
  // The comparisons with 0 are needed because braces do not allow narrowing from int to bool. With
  // microphone_muted 1 and camera_muted 0 the flow gets {true, false}.
  Handle(__func__, {dialog_type, join, microphone_muted, camera_muted, title, meeting_code}, [=] {
    meeting_.OnPrepared(join, {microphone_muted != 0, camera_muted != 0}, title);
  });
}

void MeetingClient::OnNotifyPrepareDialogResult(int32_t join, int32_t microphone_muted, int32_t camera_muted,
                                                Text title) {
  Handle(__func__, {join, microphone_muted, camera_muted, title}, [=] {
    meeting_.OnPrepared(join, {microphone_muted != 0, camera_muted != 0}, title);
  });
}

// The SDK drops settings until it is in the room, so the relay holds them back until now.
void MeetingClient::OnEnterRoomSuccess(int32_t is_meeting, Text uuid) {
  // A call is announced but sends nothing; only a meeting tells the relay "entered".
  Handle(__func__, {is_meeting, uuid}, [=] {
    if (is_meeting) relay_.Send("entered");
  });
}

void MeetingClient::OnLeaveMeeting(Text uuid, OVUISDK::OVUISDKFinishCode code, Text reason) {
  // One callback serves both kinds: kFinishCallEnded goes to the call flow and any other code to
  // the meeting flow, where only kFinishEndedForAll is passed on as an end for everybody.
  Handle(__func__, {uuid, code, reason}, [=] {
    if (code == OVUISDK::kFinishCallEnded) return call_.OnEnded();
    meeting_.OnLeft(code == OVUISDK::kFinishEndedForAll);
  });
}

// Every request needs its answer: the list is what gives the participants their user ids.
void MeetingClient::OnRequestMemberList() { PassOn(__func__, {}, "list_members"); }

void MeetingClient::OnUpdateMeetingConfig(Text uuid, Text user_id, Text key, Text value, Text extra) {
  PassOn(__func__, {uuid, user_id, key, value, extra}, "setting",
         {{"user", user_id}, {"key", key}, {"value", value}});
}

void MeetingClient::OnHangupMember(Text uuid, Text user_id) {
  PassOn(__func__, {uuid, user_id}, "remove", {{"user", user_id}});
}

void MeetingClient::OnCallMembers(Text uuid, const std::vector<std::string>& user_ids) {
  // The console gets the ids as a nested array, such as ["abc", ["u1", "u2"]], while the relay
  // gets them as "users".
  PassOn(__func__, {uuid, user_ids}, "invite", {{"users", user_ids}});
}

void MeetingClient::OnCallingAll(Text uuid, Text meeting_id) {
  // Sends the same type as OnCallMembers but without "users", which is how the two requests
  // differ.
  PassOn(__func__, {uuid, meeting_id}, "invite");
}

void MeetingClient::OnApplyForTalk(Text uuid, Text meeting_id) {
  PassOn(__func__, {uuid, meeting_id}, "apply");
}

void MeetingClient::OnAppliedMemberList(Text meeting_id) {
  PassOn(__func__, {meeting_id}, "list_applicants");
}

void MeetingClient::OnDealApplyTalk(Text uuid, Text meeting_id, Text json, int64_t decision, Text user_ids) {
  // The ids arrive as one text separated by commas, so "u1,u2" is split into two entries for the
  // relay. The decision is passed on unchanged.
  PassOn(__func__, {uuid, meeting_id, json, decision, user_ids}, "decide",
         {{"users", base::SplitString(user_ids, ",")}, {"decision", decision}});
}

void MeetingClient::OnGetThirdAppsImage(const OVUISDK::ThirdAppInfo& app) {
  // Copies the whole record, since app is only a reference to the SDK's data. Just the last part
  // of the icon's path is used: "a/b/logo.png" leads to images/logo.png beside the executable.
  Handle(__func__, {app.icon}, [=] {
    const base::FilePath name = base::FilePath(app.icon).BaseName();
    ui_->UpdateThirdAppImage(app.icon, base::GetExecutableDirectory().Append("images").Append(name).value());
  });
}

void MeetingClient::OnTestCreateVoip(int32_t allowed) {
  Handle(__func__, {allowed}, [this] { call_.OnMayPlace(); });
}

void MeetingClient::OnVoipCallAnswered(int32_t accepted, int32_t microphone_muted, int32_t camera_muted) {
  Handle(__func__, {accepted, microphone_muted, camera_muted}, [=] {
    // A declined call ends here, and its mute choices are only announced.
    if (!accepted) return call_.OnEnded();
    call_.OnAccepted({microphone_muted != 0, camera_muted != 0});
  });
}

void MeetingClient::OnVoipCallTimeout(int32_t is_caller) {
  Handle(__func__, {is_caller}, [=] { call_.OnRangOut(is_caller); });
}

void MeetingClient::OnVoipCallCancelled(int32_t is_caller) {
  Handle(__func__, {is_caller}, [this] { call_.OnEnded(); });
}

void MeetingClient::OnVoipRecall(const OVUISDK::OVUISDKVoipRecallInfo& info) {
  Handle(__func__, {info.self_id, info.peer_id, info.isVideo},
         [=] { call_.Place(info.peer_id, info.isVideo); });
}

}  // namespace host
