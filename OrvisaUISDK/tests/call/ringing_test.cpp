// The screens before and instead of a connected call. None of this needs a server.

#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

#include "call/call_fixture.h"
#include "meeting_application/meeting_application.h"
#include "support/last_look.h"
#include "view/call/common/call_avatar.h"
#include "view/call/talking/voip_main_talking_form_ui.h"
#include "view/common/avatar_wording.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;
using testing::ElementsAre;
using testing::IsEmpty;

// The last field tells the direction: 0 for an incoming call, while cancelling an outgoing one
// reports OnVoipCallCancelled|1.
constexpr char kDeclined[] = "OnVoipCallCancelled|0";
constexpr char kUnanswered[] = "OnVoipCallAnswered|0|0|0";
// The meeting's field is empty because these tests enter no room. With a room, the same call reads
// "OnLeaveMeeting|meeting-1|7|...".
constexpr char kLeft[] = "OnLeaveMeeting||7|leave by user click";

class Ringing : public CallFixture {
 protected:
  /// The failed-call dialog, once the windows that it replaces have left the screen: they stay until it is
  /// there.
  static QWidget& FailedDialog() {
    // Counts visible dialogs instead of looking for one, since the dialog of an earlier failure
    // may still be on the screen under the same name.
    const auto alone = [] {
      const QList<QWidget*> windows = QApplication::topLevelWidgets();
      return !IsOpen(route::kVoipCaller) &&
             std::count_if(windows.begin(), windows.end(), [](QWidget* window) {
               return window->objectName() == route::kVoipFailedDialog && window->isVisible();
             }) == 1;
    };
    // An exception, because gtest's ASSERT macros need a function that returns void and this one
    // returns a reference. gtest reports it as a failure of the test.
    if (!ProcessEventsUntil(alone)) throw std::runtime_error("the failed-call dialog never stood alone");
    return Window(route::kVoipFailedDialog);
  }
};

// One way for an incoming call to end without being taken up. With no steps at all, the call is
// left to ring until it times out.
struct Ending {
  const char* name;
  /// Buttons to click, "close" for the window manager's request, or what the host does.
  std::vector<std::string> steps;
  // Without OnUIQuit and OnUIClosed, which the test appends because every ending has them.
  Calls heard;
};
// gtest finds this by argument-dependent lookup and prints the name in its messages; otherwise it
// would dump the struct's bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class UnansweredCall : public CallFixture, public testing::WithParamInterface<Ending> {};

TEST_P(UnansweredCall, TellsTheHostOnceAndEndsTheUi) {
  // Set before the call arrives, so that the ringing itself runs into the shorter limit.
  if (GetParam().steps.empty()) ShortenTimeOut();
  QWidget& window = ReceiveCall();
  // No events run in between, so every step comes before the delayed exit.
  for (const std::string& step : GetParam().steps) {
    if (step == "close") {
      window.close();
    } else if (step == "withdraw") {
      sdk().CloseCalleeDialog();
    } else if (step == "meetingEnd" || step == "joinMeeting") {
      Relay(step);
    } else {
      // click() triggers the button directly, without a mouse position, so a button can be tried
      // even after an earlier step has ended the call.
      Captioned(window, step.c_str()).click();
    }
  }
  WaitFor("OnUIClosed");
  Calls expected = GetParam().heard;
  expected.insert(expected.end(), {"OnUIQuit", "OnUIClosed"});
  // The whole list is compared, so a step that comes too late must leave no trace: answering after
  // declining adds nothing, and a call that the caller took back reports no answer of any kind.
  EXPECT_EQ(host_.Calls(), expected);
  EXPECT_TRUE(ProcessEventsUntil([] { return QApplication::topLevelWidgets().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnansweredCall,
    testing::Values(Ending{"Declined", {"meeting_decline"}, {kDeclined, kUnanswered}},
                    Ending{"AnsweredAfterDeclining",
                           {"meeting_decline", "meeting_video_answer"},
                           {kDeclined, kUnanswered}},
                    Ending{"ClosedTwice", {"close", "close"}, {kDeclined, kUnanswered}},
                    Ending{"RungOut", {}, {"OnVoipCallTimeout|0", kUnanswered}},
                    Ending{"Withdrawn", {"withdraw", "meeting_video_answer", "meeting_decline"}, {}},
                    Ending{"EndedByTheCaller", {"joinMeeting", "meetingEnd"}, {}}));

// The last field of OnVoipCallAnswered is 1 when the call is taken without the camera: for the
// audio button of a video call, and for the one answer button of a voice call.
TEST_F(Ringing, TheAnswerButtonDecidesAboutTheCamera) {
  const struct {
    bool video;
    const char* button;
    const char* heard;
  } kAnswers[] = {{true, "meeting_video_answer", "OnVoipCallAnswered|1|0|0"},
                  {true, "meeting_audio_answer", "OnVoipCallAnswered|1|0|1"},
                  {false, "meeting_answer", "OnVoipCallAnswered|1|0|1"}};
  KeepUiAlive();
  for (const auto& answer : kAnswers) {
    call_.isVideo = answer.video;
    host_.Forget();
    QWidget& dialog = ReceiveCall();
    Screenshot(dialog, answer.video ? "call_incoming_video" : "call_incoming_voice");
    // The choice of answering without video is offered for video calls and hidden for voice calls.
    EXPECT_EQ(Captioned(dialog, "meeting_audio_answer").isVisible(), answer.video);
    Click(dialog, answer.button);

    // Closing twice hides the window, and must not cost it its exit.
    const QPointer<QWidget> window = &Window(route::kVoipMain);
    // It gives way once the call's window is on the screen.
    EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen(kIncomingCallWindow); }));
    // A second call during the first is turned away with OnSessionConflict and opens nothing; the
    // first call's window then closes as usual.
    sdk().ShowVoipCallingDialog(call_);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->close());
    // The window has to be gone before the next round receives a call, and its leave has to be in
    // the list compared below.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window; }));
    EXPECT_THAT(host_.Calls(),
                ElementsAre(answer.heard, "OnShowVoipDialog|0|", "OnSessionConflict|tag|5", kLeft));
  }
}

TEST_F(Ringing, AnAnsweredCallEndsWhenThePeerNeverArrives) {
  QWidget& dialog = ReceiveCall();
  // Set while the call rings and before the answer, after which the window waits for a peer who
  // does not come.
  ShortenTimeOut();
  Click(dialog, "meeting_video_answer");
  QWidget& window = Window(route::kVoipMain);
  // No JoinVoip() follows the answer, so there is no room yet and the microphone button has
  // nothing to act on.
  EXPECT_FALSE(Find(window, "meeting_voip_voice").isEnabled());
  EXPECT_TRUE(Says(window, "meeting_voiping_waiting"));
  Screenshot(window, "call_waiting");
  // The window's own exit may delete it while the test waits, on a slow machine.
  const QPointer<QWidget> ending(&window);
  WaitFor(kLeft);
  if (ending) Screenshot(*ending, "call_ended");
  WaitFor("OnUIClosed");
}

TEST_F(Ringing, ACallThatRingsOutCanBePlacedAgain) {
  ShortenTimeOut();
  PlaceCall();
  QWidget& failed = FailedDialog();
  EXPECT_TRUE(Shows(failed, Text("meeting_voip_calling_error_timeout")));
  Screenshot(failed, "call_failed_timeout");
  Click(failed, "meeting_voip_recall");
  // The new call is placed while the failed-call dialog is still open, and the dialog has to make
  // way for it.
  PlaceCall();
  EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen(route::kVoipFailedDialog); }));
  EXPECT_THAT(host_.Calls(), ElementsAre("OnVoipCallTimeout|1", kLeft, "OnVoipRecall|user-me|user-peer|1"));

  // A time-out that the host reports is about this call's peer too.
  sdk().UpdateVoipCallerStatus("", "refuseCalling");
  // Another peer and a voice call, so that a recall using the first call's data would show: the
  // expected line ends in user-other|0, where the first recall had user-peer|1.
  call_.peer_id = "user-other";
  call_.isVideo = false;
  PlaceCall();
  sdk().UpdateVoipCallerStatus("", "timeout");
  Click(FailedDialog(), "meeting_voip_recall");
  EXPECT_EQ(host_.Calls().back(), "OnVoipRecall|user-me|user-other|0");
}

TEST_F(Ringing, EachFailureHasItsText) {
  const std::pair<const char*, const char*> kFailures[] = {
      {"refuseCalling", "meeting_voip_calling_error_refuse"},
      {"system_call_answer", "meeting_voip_calling_error_system_call_answer"},
      {"av_in_call", "meeting_voip_calling_error_in_call"},
      {"av_in_meeting", "meeting_voip_calling_error_in_call"},
      {"system_call_waiting", nullptr},
  };
  // Each round places its call over the dialog of the round before. FailedDialog() waits until a
  // single one is left, so the text read below belongs to this failure.
  for (const auto& [status, key] : kFailures) {
    SCOPED_TRACE(status);
    host_.Forget();
    PlaceCall();
    sdk().UpdateVoipCallerStatus("", status);
    QWidget& failed = FailedDialog();
    // A null key stands for a status without a text of its own: the dialog still opens, with an
    // empty label.
    EXPECT_EQ(Find<QLabel>(failed, "label_003").text(), key ? Text(key) : QString());
    EXPECT_TRUE(Shows(failed, call_.peer_name.c_str()));
    // Calling again is offered after a time-out, but not after any of these failures.
    EXPECT_FALSE(Captioned(failed, "meeting_voip_recall").isVisible());
    EXPECT_THAT(host_.Calls(), ElementsAre(kLeft));
    // Converted to std::string because comparing two const char* would compare addresses.
    if (status == std::string("av_in_call")) Screenshot(failed, "call_failed_busy");
  }
  // The dialog of the last round is still open. Its kLeft is in the list too, as the list was last
  // emptied at the start of that round.
  Click(FailedDialog(), "meeting_voip_close");
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls(), ElementsAre(kLeft, "OnUIQuit", "OnUIClosed"));
}

TEST_F(Ringing, AClosedFailureDialogRecallsNobody) {
  PlaceCall();
  sdk().UpdateVoipCallerStatus("", "timeout");
  QWidget& failed = FailedDialog();
  EXPECT_FALSE(failed.close());
  // The dialog refused to close at once and is still there, but its recall button must be dead by
  // now: no OnVoipRecall may appear in the list below.
  Captioned(failed, "meeting_voip_recall").click();
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls(), ElementsAre(kLeft, "OnUIQuit", "OnUIClosed"));
}

TEST_F(Ringing, MessagesForNoCallAreIgnored) {
  KeepUiAlive();
  // With no call at all, a refusal and an answer must both pass without a word to the host.
  sdk().RefuseVoip();
  sdk().UpdateMeetingConfig("user-peer", "joinMeeting", "", "");
  EXPECT_THAT(host_.Calls(), IsEmpty());

  const QPointer<QWidget> outgoing = &PlaceCall();
  // During a call this is heard as OnSessionConflict||4; the same request after the call gives
  // OnTestCreateVoip|1. The two messages that follow, one with another code and one from the
  // user's own id, must not connect the call.
  sdk().TestCreateVoip();
  sdk().UpdateMeetingConfig("user-peer", "joinMeeting", "", "another code");
  Relay("joinMeeting", "user-me");
  EXPECT_FALSE(outgoing->close());
  Screenshot(*outgoing, "call_outgoing_cancelled");
  // The window lingers, but the call is over.
  sdk().RefuseVoip();
  Relay("joinMeeting");
  EXPECT_TRUE(outgoing->close());
  ASSERT_TRUE(ProcessEventsUntil([&] { return !outgoing; }));
  sdk().TestCreateVoip();
  EXPECT_FALSE(IsOpen(route::kVoipFailedDialog));
  EXPECT_THAT(host_.Calls(), ElementsAre("OnSessionConflict||4", kLeft, "OnTestCreateVoip|1"));
}

TEST_F(Ringing, MissingCredentialsEndTheCallOnce) {
  QWidget& outgoing = PlaceCall();
  EXPECT_TRUE(Says(outgoing, "meeting_calling"));
  Screenshot(outgoing, "call_outgoing_voice");
  // Cancelling needs the room to be entered, and here that does not happen.
  EXPECT_FALSE(Find(outgoing, "meeting_cancel").isEnabled());

  const test_support::LastLook last(outgoing);
  // An empty config: the join fails for want of credentials, and the call ends with a reason
  // followed by one leave.
  sdk().JoinVoip(gui_, {});
  WaitFor("OnUIClosed");
  ASSERT_TRUE(ProcessEventsUntil([&] { return last.Gone(); }));
  EXPECT_TRUE(last.Said(Text("meeting_voip_calling_error_2")));
  EXPECT_GE(last.Stayed().count(), kExitDelay.count()) << "ms";
  // Matched by its beginning only, which leaves the wording of the reason open. The meeting's
  // field between the bars is empty.
  EXPECT_THAT(host_.Calls(), ElementsAre(testing::StartsWith("OnLeaveRoomWithReason|0||0|"), kLeft,
                                         "OnUIQuit", "OnUIClosed"));
}

TEST_F(Ringing, TheHeaderShowsThePeerAsPlainTextAndFollowsTheirAvatar) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  const std::string file = folder_.Path("avatar.png").value();
  ASSERT_TRUE(picture.save(file.c_str()));
  call_.peer_name = "<b>Priya</b>";
  call_.peer_info = std::string(200, 'w');
  // This file does not exist, so the avatar starts out in its plain colour, 3296FA, against which
  // the updates below are told apart.
  call_.avatar_image_path = "missing.png";
  QWidget& dialog = ReceiveCall();
  EXPECT_EQ(Find<QLabel>(dialog, "label_018").textFormat(), Qt::PlainText);
  // Whole, and clipped by the line's width.
  const auto& info = Find<QLabel>(dialog, "label_019");
  EXPECT_EQ(info.text().toStdString(), call_.peer_info);
  EXPECT_EQ(info.width(), 300);

  const auto avatar_color = [&] { return test_support::ColorAt(*dialog.findChild<QPXAvatar*>(), {28, 4}); };
  // An update for another user's id must leave the peer's avatar as it is; the next one carries
  // the peer's id and turns it yellow.
  sdk().UpdateVoipAvatarImage("user-me", file);
  EXPECT_EQ(avatar_color(), QColor(0x32, 0x96, 0xFA));
  sdk().UpdateVoipAvatarImage("user-peer", file);
  EXPECT_EQ(avatar_color(), QColor(Qt::yellow));
}

TEST_F(Ringing, TheDialogFollowsADrag) {
  QWidget& dialog = ReceiveCall();
  const QPoint start = dialog.pos();
  const auto mouse = [&](QEvent::Type type, const QPoint& global) {
    // The local position is worked out anew for each event, because the dialog moves in between.
    // Every event claims that the left button is held, so the last move is ignored on account of
    // the release alone.
    QMouseEvent event(type, global - dialog.pos(), global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&dialog, &event);
  };
  mouse(QEvent::MouseButtonPress, start + QPoint(500, 50));
  mouse(QEvent::MouseMove, start + QPoint(530, 70));
  mouse(QEvent::MouseButtonRelease, start + QPoint(530, 70));
  mouse(QEvent::MouseMove, start + QPoint(600, 200));
  // From (500, 50) to (530, 70) is a shift of (30, 20). The move to (600, 200) came after the
  // release and adds nothing.
  EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}

// The wording is the last two characters, or the whole name if it is shorter. U+20BB7 takes two
// UTF-16 units, so cutting by units would split it and leave half a character in front of the last
// one.
TEST(CallTexts, AvatarWordingKeepsWholeCharacters) {
  const std::pair<const char*, const char*> kNames[] = {
      {"Alice", "ce"}, {"A", "A"}, {"", ""}, {"欧阳晓明", "晓明"}, {"王\U00020BB7田", "\U00020BB7田"}};
  for (const auto& [name, wording] : kNames) EXPECT_EQ(AvatarWording(name), wording);
}

TEST(CallTexts, TheTalkClockStartsOverAfterADay) {
  using namespace std::chrono_literals;
  // Part seconds are dropped, not rounded: 1 h + 1 min + 1.999 s is 3661.999 s, which counts as
  // 3661 and reads 01:01:01.
  EXPECT_EQ(VoipMainTalkingFormUI::ClockText(1h + 1min + 1999ms), "01:01:01");
  // 24 h + 0.8 s counts as 86400 s, a whole day, so the clock is back at zero instead of showing
  // 24:00:00.
  EXPECT_EQ(VoipMainTalkingFormUI::ClockText(24h + 800ms), "00:00:00");
}

}  // namespace
}  // namespace client_mirel
