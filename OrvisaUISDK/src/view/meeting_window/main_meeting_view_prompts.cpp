// The meeting window's questions to the user, and its end.

#include <algorithm>

#include "meeting_application/meeting_application.h"
#include "view/common/payload_reader.h"
#include "view/dialogs/message_box_dialog.h"
#include "view/meeting_window/main_meeting_view.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

using namespace std::chrono_literals;

/// Time to read why the meeting is over.
constexpr std::chrono::milliseconds kFarewellTime = 2s;
/// Time for the order to hang up everyone to reach the server before the connection closes.
constexpr std::chrono::milliseconds kHangUpTime = 2s;
// Upper limit for the wait_time of a camera request, so a huge number cannot produce an absurd
// timer.
constexpr std::int64_t kLongestCameraWaitSeconds = 60 * 60;

// Puts cancel on the left and consent on the right, which is what Confirmed relies on. The map
// stays open to changes, so a caller can add a button.
VariantPtr Question(const char* title_key, const char* content_key, const char* confirm_key) {
  return MakeVariantMap({{"window_title", LocalizedUtf8(title_key)},
                         {"content", LocalizedUtf8(content_key)},
                         {"btn_number", 2},
                         {"left_btn_txt", LocalizedUtf8("meeting_cancel")},
                         {"right_btn_txt", LocalizedUtf8(confirm_key)}});
}

bool Confirmed(const VariantPtr& answer) { return NumberOf(answer, "ret") == kRightButton; }

}  // namespace

void MainMeetingView::askToLeave() {
  if (ending_) return;
  const bool host = widget_->userIsHost();
  const VariantPtr question =
      Question("meeting_leave_title", host ? "meeting_leave_host_content" : "meeting_leave_content",
               "meeting_leave_confirm");
  if (host) {
    (*question)["btn_number"] = 3;
    (*question)["middle_btn_txt"] = LocalizedUtf8("meeting_leave_end_for_all");
  }
  // Cancelling matches neither test and leaves the meeting untouched. The middle button exists
  // only in the host's question.
  const auto on_answer = whileOpen([this](const VariantPtr& answer) {
    if (Confirmed(answer)) leave();
    if (NumberOf(answer, "ret") == kMiddleButton) endForEveryone();
  });
  MeetingApplication::Instance().showMessageBoxDialog(question, on_answer);
}

void MainMeetingView::leave() {
  // Comes first because it sets ending_, so nothing that follows from the exit action can raise a
  // question.
  closeAfter(0ms);
  sendAction(main_action::kMeetingExit, MakeVariantMap({{"ret", kLeaveAlone}}));
}

void MainMeetingView::endForEveryone() {
  const VariantPtr choice = MakeVariantMap({{"ret", kEndForEveryone}});
  // Set by hand because closeAfter, which normally sets it, runs only after the hang-up time. If
  // the model reports the finish after 0.5 s, showEnd plans the closing for 2.5 s; the timer here
  // still sends the exit at 2 s, and its closeAfter changes nothing.
  ending_ = true;
  toastOfKey("meeting_end_ending");
  after(kHangUpTime, [this, choice] {
    closeAfter(0ms);
    sendAction(main_action::kMeetingExit, choice);
  });
  sendAction(main_action::kMeetingHangup, choice);
}

void MainMeetingView::showEnd(const char* text_key) {
  toastOfKey(text_key);
  // A window that is not visible has no reader for the text, so it closes without the wait.
  closeAfter(isVisible() ? kFarewellTime : 0ms);
}

// The first call fixes the moment of closing. A later one with a shorter delay does not bring it
// forward.
void MainMeetingView::closeAfter(std::chrono::milliseconds delay) {
  ending_ = true;
  if (std::exchange(closing_, true)) return;
  after(delay, [] { MeetingApplication::Instance().closeScreen(route::kMeeting); });
}

void MainMeetingView::askToMuteAll() {
  if (ending_) return;
  const auto on_answer = whileOpen([this](const VariantPtr& answer) {
    // The answer itself is passed on, since it also carries the cancel_mute choice that muteAll
    // reads.
    if (Confirmed(answer)) muteAll(answer);
  });
  MeetingApplication::Instance().showMuteMessageBoxDialog(
      Question("meeting_mute_all_title", "meeting_mute_all_content", "meeting_mute_all_confirm"), on_answer);
}

void MainMeetingView::askToShare(const VariantPtr& check) {
  if (ending_) return;
  const auto share = [this] {
    // Shown first, since a share that cannot start may be reported as stopped at once.
    setSharing(true);
    sendAction(main_action::kMeetingToolShareConfirm, MakeVariantMap({{"open_share", true}}));
  };
  if (!FlagOf(check, "need_check")) return share();
  const auto on_answer = whileOpen([share](const VariantPtr& answer) {
    if (Confirmed(answer)) share();
  });
  MeetingApplication::Instance().showMessageBoxDialog(
      Question("meeting_share_title", "meeting_share_take_over", "meeting_share_confirm"), on_answer);
}

void MainMeetingView::askToOpenCamera(const VariantPtr& request) {
  // Tested before ending_, so a request can be withdrawn even while the meeting is ending.
  if (!FlagOf(request, "b_open")) return withdrawCameraQuestion();
  if (ending_) return;
  // After this method returns, only the callback holds the token, so camera_question_ expires once
  // the message box lets go of the callback.
  const auto token = std::make_shared<char>();
  camera_question_ = token;
  const auto on_answer = whileOpen([this, token](const VariantPtr& answer) {
    if (Confirmed(answer)) sendAction(main_action::kOpenCamera);
  });
  MeetingApplication::Instance().showMessageBoxDialog(
      Question("meeting_camera_request_title", "meeting_camera_request_content",
               "meeting_camera_request_confirm"),
      on_answer);

  // A wait_time of 30 withdraws the question after 30 s and 7200 is cut to 3600, while 0 or less
  // sets no timer and leaves the question open.
  const std::chrono::seconds wait(std::min(NumberOf(request, "wait_time"), kLongestCameraWaitSeconds));
  if (wait <= 0s) return;
  // The timer keeps its own weak copy. If a second request has replaced the first, the first timer
  // finds its token expired and leaves the newer question alone.
  after(wait, [this, this_question = camera_question_] {
    if (!this_question.expired()) withdrawCameraQuestion();
  });
}

void MainMeetingView::withdrawCameraQuestion() {
  // Other questions use the same box, so disposing of it without this test could close, for
  // example, the question about leaving.
  if (!camera_question_.expired()) MeetingApplication::Instance().disposeMessageBoxDialog();
}

}  // namespace client_mirel
