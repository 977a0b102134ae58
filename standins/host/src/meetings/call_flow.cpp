/*
 * Carries a call from wish or ring to its end by passing steps between the SDK's interface and the
 * relay. A placed call waits in `wish_`, a ringing one in `incoming_`, and the one on the screen
 * is in `ticket_`. Each ending empties `ticket_`, so later reports of the same ending find null
 * and do nothing.
 */
#include "meetings/call_flow.h"

#include <utility>

namespace host {
namespace {

constexpr char kRefused[] = "refuseCalling";
constexpr char kRangOut[] = "timeout";

}  // namespace

void CallFlow::Place(const std::string& peer_id, bool video) {
  wish_ = {{"peer", peer_id}, {"video", video}};
  ui_.Open([this] { ui_->TestCreateVoip(); });
}

void CallFlow::OnMayPlace() {
  // Emptied as it is sent, so a second consent places no second call.
  if (!wish_.is_null()) relay_.Send("call", std::exchange(wish_, nullptr));
}

void CallFlow::OnCalling(const Json& ticket) {
  ticket_ = ticket;
  ui_->ShowVoipCallingDialog(ToCallDialog(ticket));
  // A call without video joins with the mutes {false, true}.
  ui_->JoinVoip(ToGuiConfig(ticket), ToMeetingConfig(ticket, {false, !ticket.at("video")}));
}

void CallFlow::OnRinging(const Json& ticket) {
  incoming_ = ticket;
  ui_.Open([this] {
    // The caller may have withdrawn before the session opened.
    if (incoming_.is_null()) return;
    ticket_ = std::exchange(incoming_, nullptr);
    ui_->ShowVoipCallingDialog(ToCallDialog(ticket_));
  });
}

void CallFlow::OnAccepted(Mutes mutes) {
  if (ticket_.is_null()) return;
  ui_->JoinVoip(ToGuiConfig(ticket_), ToMeetingConfig(ticket_, mutes));
  relay_.Send("answer", {{"code", ticket_.at("code")}});
}

void CallFlow::OnWithdrawn(const Json& message) {
  // Comes before the check, because a call that still waits for its session is not in `ticket_`
  // yet.
  incoming_ = nullptr;
  if (!IsCurrent(message)) return;
  ticket_ = nullptr;
  ui_->CloseCalleeDialog();
  // An answer that crossed the withdrawal has opened the call window.
  ui_->UpdateMeetingConfig("", "meetingEnd", "", message.at("code"));
  ui_.ExpectEnd();
}

// The SDK shows why, and offers to call again: the session goes on.
void CallFlow::OnFailed(const Json& message) {
  if (!IsCurrent(message)) return;
  // The ticket is emptied here, but its peer is still needed below.
  const std::string peer_id = std::exchange(ticket_, nullptr).at("peer").at("id");
  if (message.at("status") == kRefused) {
    ui_->RefuseVoip();
  } else {
    ui_->UpdateVoipCallerStatus(peer_id, message.at("status"));
  }
}

void CallFlow::OnRangOut(bool is_caller) {
  if (ticket_.is_null()) return;
  HangUp(kRangOut);
  // The caller's session stays open; only the called side closes its dialog and expects the end.
  if (is_caller) return;
  ui_->CloseCalleeDialog();
  ui_.ExpectEnd();
}

void CallFlow::OnEnded() {
  if (ticket_.is_null()) return;
  HangUp(kRefused);
  ui_.ExpectEnd();
}

bool CallFlow::IsCurrent(const Json& message) const {
  return !ticket_.is_null() && ticket_.at("code") == message.at("code");
}

// `status` is what a caller is told who still waits for the answer.
void CallFlow::HangUp(const char* status) {
  // Needs a ticket, which both callers check first.
  relay_.Send("hang_up", {{"code", std::exchange(ticket_, nullptr).at("code")}, {"status", status}});
}

}  // namespace host
