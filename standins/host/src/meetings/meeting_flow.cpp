/*
 * Carries one meeting from a wish to its end. Start, Join and OnInvited keep a step until the SDK
 * says it is free; the step sets code_ and shows a dialog or joins directly. OnPrepared then sends
 * "join", and the relay's ticket leads through OnAdmitted into the room. code_ ties these steps
 * together, and OnLeft clears it.
 */
#include "meetings/meeting_flow.h"

#include <utility>

namespace host {
namespace {

constexpr int kCreationDialog = 0;
constexpr int kInvitationDialog = 2;

}  // namespace

// Holds a single step: a newer wish replaces one whose answer has not come yet. Open delays the
// question until a session can hear it.
void MeetingFlow::WhenFree(std::function<void()> step) {
  first_step_ = std::move(step);
  ui_.Open([this] { ui_->TestCreateConference(); });
}

void MeetingFlow::OnMayStart() {
  // Emptied before it runs, so a second answer from the SDK does not repeat the step.
  if (first_step_) std::exchange(first_step_, nullptr)();
}

void MeetingFlow::Start(const std::string& code, const std::string& topic) {
  WhenFree([=] {
    // Set inside the step, so a wish that is dropped leaves the code of the present meeting
    // untouched.
    code_ = code;
    OVUISDK::OVUISDKPrepareDlgParam dialog;
    dialog.prepare_dialog_type = kCreationDialog;
    dialog.pre_create = true;
    dialog.isVideoConference = true;
    dialog.meeting_code = code;
    dialog.start_title = topic;
    ui_->ShowPrepareDialog(dialog);
  });
}

void MeetingFlow::OnCreateRequest() { relay_.Send("create", {{"code", code_}}); }

void MeetingFlow::OnCreated(const Json& ticket) {
  const OVUISDK::OVUISDKPrepareDlgParam dialog = ToPrepareDialog(ticket);
  ui_->PrepareCreateMeeting(dialog);
  ui_->UpdateAvatarImage(dialog.user_id, dialog.avatar_image_path);
}

void MeetingFlow::OnInvited(const Json& ticket) {
  WhenFree([=] {
    code_ = ticket.at("code");
    OVUISDK::OVUISDKPrepareDlgParam dialog = ToPrepareDialog(ticket);
    dialog.prepare_dialog_type = kInvitationDialog;
    dialog.inviter_name = ticket.at("inviter").at("name");
    ui_->ShowPrepareDialog(dialog);
  });
}

void MeetingFlow::OnUninvited(const Json& message) {
  // Withdrawing an invitation to some other meeting must not end this one.
  if (message.at("code") == code_) OnLeft(false);
}

void MeetingFlow::Join(const std::string& code) {
  WhenFree([=] {
    code_ = code;
    // Acts as if a dialog had been accepted, with microphone and camera both unmuted.
    OnPrepared(true, {}, "");
  });
}

void MeetingFlow::OnPrepared(bool join, Mutes mutes, const std::string& topic) {
  if (!join) return OnLeft(false);
  // Kept because the ticket does not hold them: OnAdmitted and each later OnRules put them into
  // the configuration.
  mutes_ = mutes;
  relay_.Send("join", {{"code", code_}, {"topic", topic}});
}

void MeetingFlow::OnAdmitted(const Json& ticket) {
  // A ticket that comes after the user has left, or for another meeting, no longer matches code_
  // and is ignored.
  if (ticket.at("code") == code_) ui_->JoinMeeting(ToGuiConfig(ticket), ToMeetingConfig(ticket, mutes_));
}

void MeetingFlow::OnRules(const Json& ticket) { ui_->UpdateHostConfig(ToMeetingConfig(ticket, mutes_)); }

void MeetingFlow::OnMembers(const Json& message) {
  const auto members = ToMembers(message.at("members"));
  ui_->UpdateMembers(static_cast<int>(members.size()), members);
}

void MeetingFlow::OnApplicants(const Json& message) {
  const auto members = ToMembers(message.at("members"));
  ui_->UpdateAppiedMembers(static_cast<int>(members.size()), members);
}

void MeetingFlow::OnDecision(const Json& message) { ui_->UpdateApplyTalkResult(message.at("agreed")); }

void MeetingFlow::OnLeft(bool ended_for_all) {
  if (code_.empty()) return;
  // Taking the code out here makes a second OnLeft return early, so several callbacks about one
  // ending send a single "leave".
  relay_.Send("leave", {{"code", std::exchange(code_, {})}, {"for_all", ended_for_all}});
  // The meeting may have ended, or refused the user, behind a dialog that still offers to enter it.
  for (const bool invitation : {false, true}) ui_->ClosePrepareDialog(invitation);
  // From here on, new windows wait for the next session instead of opening in one that is closing.
  ui_.ExpectEnd();
}

}  // namespace host
