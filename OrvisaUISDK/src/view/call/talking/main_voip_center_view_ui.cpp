/*
 * Follows a connected call from its first description to the delayed exit. setupUi() prepares the
 * timers; later descriptions of the call go through noteWhoIsPresent(), which marks the room as
 * entered once either party has a picture and the call as accepted once both have. The flags for
 * these steps go from false to true and never back, so repeated descriptions start nothing twice.
 * Expired limits and a peer's cancel send kHangUp, and leaveRoom() carries out the end.
 */
#include "view/call/talking/main_voip_center_view_ui.h"

#include <glog/logging.h>

#include "manager/payload.h"
#include "manager/voip_user_info.h"
#include "meeting_application/meeting_application.h"
#include "meeting_application/routes.h"
#include "view/call/talking/voip_main_forms.h"

namespace client_mirel {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kNoticeDelay{1000};
constexpr milliseconds kPeerCheckPeriod{1000};
constexpr milliseconds kReconnectLimit{60000};
/// A party who is back within this time is not reported as gone.
constexpr milliseconds kReconnectToastDelay{2000};
constexpr milliseconds kSystemCallNoticeTime{10000};
constexpr milliseconds kExitDelay{2000};

// reconnect_notice_key_ keeps the returned pointer until a timer fires, so the text must outlive
// the call, as string literals do.
const char* ReconnectNoticeKey(bool own, bool away) {
  if (own) return away ? "meeting_voiping_self_waiting_reonnect" : "meeting_voiping_self_reonnect_success";
  return away ? "meeting_voiping_waiting_reonnect" : "meeting_voiping_reonnect_success";
}

}  // namespace

MainVoipCenterViewUI::MainVoipCenterViewUI(QWidget* parent) : CallScreenUI(route::kVoipMain, parent) {}

void MainVoipCenterViewUI::setupUi(VariantPtr /*value*/) {
  setupLayout();
  const auto hang_up = [this] { send(talk_event::kHangUp); };
  wait_timer_ = makeSingleShot(milliseconds(MeetingApplication::getCallTimeoutMilliseconds()), hang_up);
  waiting_notice_ = makeSingleShot(kNoticeDelay, [this] { showNotice("meeting_voiping_waiting"); });
  accepted_notice_ = makeSingleShot(kNoticeDelay, [this] { showNotice("meeting_voip_calling_error_4"); });
  own_reconnect_timer_ = makeSingleShot(kReconnectLimit, hang_up);
  peer_reconnect_timer_ = makeSingleShot(kReconnectLimit, hang_up);
  // The key is read when the timer fires, so the notice tells the latest state and not the one
  // that first started the timer.
  reconnect_toast_timer_ =
      makeSingleShot(kReconnectToastDelay, [this] { showNotice(reconnect_notice_key_); });
  // Repeats every 1000 ms until stopCheckPeerStream() or leaveRoom() stops it.
  peer_check_timer_ = makeTimer(kPeerCheckPeriod, [this] { send(talk_event::kCheckPeerStream); });
  peer_check_timer_->start();
  connection_clock_.start();
}

void MainVoipCenterViewUI::delayDispose() {
  removeClientBind(nullptr);
  CallScreenUI::delayDispose();
}

void MainVoipCenterViewUI::initUI(const VariantPtr& call) {
  // The wait begins when the manager first describes the call.
  if (!std::exchange(waiting_, true)) {
    // Reached once, as exchange() returns the old value. Starting the timers with each description
    // would keep pushing the limit back.
    waiting_notice_->start();
    wait_timer_->start();
  }
  // In every size: the peer may arrive while the window is mini.
  noteWhoIsPresent(call);
  // The line above can lead to a hang-up, when a cancel by the peer was waiting for the room to be
  // entered.
  if (isEnding()) return;
  if (size_ == CallWindowSize::kNormal) {
    showParties(call, *main_form_);
  } else {
    // This description is not drawn; the other two sizes ask for their own, which arrive in
    // initMini() or initFull().
    send(size_ == CallWindowSize::kMini ? talk_event::kRefreshMini : talk_event::kRefreshFull);
  }
}

void MainVoipCenterViewUI::initFull(const VariantPtr& call) {
  noteWhoIsPresent(call);
  if (!isEnding()) showParties(call, *full_form_);
}

void MainVoipCenterViewUI::noteWhoIsPresent(const VariantPtr& call) {
  const bool own = Entry(call, "self_render").asVoidPt() != nullptr;
  const bool peer = Entry(call, "peer_render").asVoidPt() != nullptr;
  if (own || peer) enterSuccess(nullptr);
  // The exchange() stands last on purpose: accepted_ is set only when both parties are there and
  // the call is not ending. With the own picture alone, the wait timer runs on; when the peer's is
  // there too, the timer stops, the tone plays and the notice follows 1000 ms later.
  if (!own || !peer || isEnding() || std::exchange(accepted_, true)) return;
  wait_timer_->stop();
  // One tone marks both the start and the end of a call.
  tones_.playOnce(tone::kHangUp);
  accepted_notice_->start();
}

void MainVoipCenterViewUI::enterSuccess(const VariantPtr& /*unused*/) {
  if (std::exchange(entered_, true)) return;
  if (peer_cancelled_) {
    // The cancel came too early and was merely noted. entered_ is now true, so this second call
    // does send the hang-up.
    peerCancel();
  } else {
    main_form_->enterSuccess();
  }
}

void MainVoipCenterViewUI::peerCancel() {
  peer_cancelled_ = true;
  if (entered_) send(talk_event::kHangUp);
}

void MainVoipCenterViewUI::stopCheckPeerStream(const VariantPtr& /*unused*/) {
  peer_check_timer_->stop();
  // The cast drops the fraction: 2900 ms are reported as "2".
  const auto taken =
      std::chrono::duration_cast<std::chrono::seconds>(milliseconds(connection_clock_.elapsed()));
  send(talk_event::kConnectDuration, MakeVariantMap({{"connect_during", std::to_string(taken.count())}}));
}

void MainVoipCenterViewUI::startVoipTime(const VariantPtr& /*unused*/) {
  // Each form runs its own clock; starting both together keeps them in step, whichever is visible.
  main_form_->startTime();
  full_form_->startTime();
}

void MainVoipCenterViewUI::waitingReconnect(const VariantPtr& change) {
  const bool own = Entry(change, "b_self").asBool();
  const bool away = Entry(change, "b_reconnect").asBool();
  reconnect_notice_key_ = ReconnectNoticeKey(own, away);
  // A restart replaces the pending notice: away at 0 ms and back at 1500 ms gives one notice, that
  // of the return, at 3500 ms.
  reconnect_toast_timer_->start();
  // Separate limits, so the return of one party leaves the 60000 ms of the other running.
  QTimer* limit = own ? own_reconnect_timer_ : peer_reconnect_timer_;
  if (away) return limit->start();
  limit->stop();
  send(talk_event::kRefresh);
}

void MainVoipCenterViewUI::showCallerStatus(const VariantPtr& status) {
  const std::string& text = Entry(status, "status").asConstString();
  if (text == call_status::kSystemCallWaiting) showWattingSystemCall();
  if (text == call_status::kSystemCallHangup) showRecoverFromSystemCall();
}

void MainVoipCenterViewUI::showWattingSystemCall() {
  showNotice("meeting_voip_calling_error_system_call_waitting", kSystemCallNoticeTime);
}

void MainVoipCenterViewUI::showRecoverFromSystemCall() {
  showNotice("meeting_voip_calling_error_system_call_hungup");
}

void MainVoipCenterViewUI::leaveRoom(const VariantPtr& /*unused*/) {
  if (isEnding()) return;
  // The notices too, or one would replace the last one. The talk clock goes on to the end.
  for (QTimer* timer : {wait_timer_, own_reconnect_timer_, peer_reconnect_timer_, reconnect_toast_timer_,
                        peer_check_timer_, waiting_notice_, accepted_notice_}) {
    timer->stop();
  }
  // Leaves 2000 ms for the notice and the tone. From here on, isEnding() keeps later descriptions
  // from being drawn.
  exitAfter(kExitDelay);
  showNotice("meeting_voip_calling_error_5");
  tones_.playOnce(tone::kHangUp);
  LOG(INFO) << "MainVoipCenterViewUI will exit in 2s... ";
}

}  // namespace client_mirel
