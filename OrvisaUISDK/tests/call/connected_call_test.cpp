// Calls on the local servers. The user's camera is blue, and the peer's, in another process, red.

#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "call/connected_call.h"
#include "support/last_look.h"
#include "testing/x_desktop.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;
using testing::ElementsAre;
using testing::IsEmpty;

// The caller enters the room while the other side is still ringing: Join() is called but no
// "joinMeeting" is relayed, so the outgoing window with its preview stays open.
TEST_F(ConnectedCall, TheCallerSeesThemselvesAndCanCancel) {
  QWidget& outgoing = PlaceCall();
  Join();
  EXPECT_TRUE(Paints(outgoing, "voip_preview", "blue"));
  EXPECT_TRUE(Says(outgoing, "meeting_calling"));
  Screenshot(outgoing, "call_outgoing_video");
  // Forgets what joining reported, so the expected calls below have to come from the click.
  host_.Forget();
  Click(outgoing, "meeting_cancel");
  WaitFor("OnUIClosed");
  // A superset is enough here, because the list also holds the closing calls, such as the
  // OnUIClosed just waited for.
  EXPECT_THAT(host_.Calls(), testing::IsSupersetOf({"OnVoipCallCancelled|1", kLeft}));
  // The host's calls show one side of the hang-up and the server's record the other. Exactly one
  // message is expected, so a cancel signalled twice fails too.
  EXPECT_EQ(room_.Order("received", {{"member", "me"}, {"message_type", "hangupall"}}).size(), 1u);
}

TEST_F(ConnectedCall, BothAreSeenAndAClickSwapsThem) {
  QWidget& window = Connect();
  PeerArrives();
  // Paints() samples one pixel, a quarter across and two fifths down: in an area of 720 x 460 that
  // is (180, 184).
  EXPECT_TRUE(Paints(window, "voip_big_picture", "red"));
  EXPECT_TRUE(Paints(window, "voip_small_picture", "blue"));
  // Comparing as text works because the fields have a fixed width with leading zeros: "00:00:00"
  // sorts before "00:00:01". The clock has to have moved at least once.
  EXPECT_TRUE(ProcessEventsUntil([&] { return Find<QLabel>(window, "label_021").text() >= "00:00:01"; }));
  Screenshot(window, "call_video");
  Click(window, "voip_swap");
  EXPECT_TRUE(Paints(window, "voip_big_picture", "blue"));
  EXPECT_TRUE(Paints(window, "voip_small_picture", "red"));
  // Swapping back puts the peer in the big picture again, which the mute checks below look at.
  Click(window, "voip_swap");

  // The header stands in for the peer's camera, and for their first picture after the swap.
  const QString name = call_.peer_name.c_str();
  // This has to come before the check for the name: it waits for the peer's picture, and until
  // that is there the header with the name may still be up.
  EXPECT_TRUE(Paints(window, "voip_big_picture", "red"));
  EXPECT_FALSE(Shows(window, name));
  peer_->Do("vmute");
  EXPECT_TRUE(ProcessEventsUntil([&] { return Shows(window, name); }));
  // "dark" is what Paints() makes of a pixel whose red and blue are both at most 100, so neither
  // camera is on show here.
  EXPECT_TRUE(Paints(window, "voip_big_picture", "dark"));
  peer_->Do("vunmute");
  EXPECT_TRUE(Paints(window, "voip_big_picture", "red"));

  // Found before the hang-up: finding waits on events, and a slow run could then let the goodbye end first.
  const QLabel& clock = Find<QLabel>(window, "label_021");
  // Created before the click, because the window is deleted during the wait for OnUIClosed. After
  // that, what it said has to be read from `last`; `window` and `clock` would dangle.
  const test_support::LastLook last(window);
  Click(window, "meeting_voip_hangup");
  // No event has run since the click, so the window is still there.
  const QString at_hang_up = clock.text();
  WaitFor("OnUIClosed");
  ASSERT_TRUE(ProcessEventsUntil([&] { return last.Gone(); }));
  EXPECT_TRUE(last.Said(Text("meeting_voip_calling_error_5")));
  // A lower bound only, since a slow machine may keep the goodbye up for longer.
  EXPECT_GE(last.Stayed().count(), kExitDelay.count()) << "ms";
  // The talk clock goes on while the window says goodbye, which the hang-up tone must not hold up.
  EXPECT_GT(last.TextOf("label_021"), at_hang_up);
  // The filter "OnLeave" also lets OnLeaveRoomWithReason through, so a single match shows that no
  // error was reported with the leave.
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre(kLeft));
  // One entry, although the peer switched their camera off and on again: muting does not count as
  // a change of state here.
  EXPECT_THAT(host_.Calls("OnVoipPeerStateChanged"),
              ElementsAre("OnVoipPeerStateChanged|meeting-1|user-peer"));
  // The duration after the last bar varies from run to run, so the reports are counted and not
  // compared.
  EXPECT_EQ(host_.Calls("OnVoipConnectDuration|meeting-1|").size(), 1u);
}

// isVideo has to be cleared before Connect(), because Join() and PeerArrives() both derive
// mute_video from it: false gives mute_video = true for the user and for the peer.
TEST_F(ConnectedCall, AVoiceCallSendsNoVideoUntilTheCameraIsSwitchedOn) {
  call_.isVideo = false;
  QWidget& window = Connect();
  PeerArrives();
  // The server's view and the client's own are checked separately, since one could be right
  // without the other.
  EXPECT_TRUE(ServerSays("vmute", 1));
  EXPECT_FALSE(service().OwnClient()->isVideoEnabled());
  EXPECT_TRUE(ProcessEventsUntil([&] { return Shows(window, "00:00:"); }));
  // In a running call this status puts up a notice and the call goes on. For an outgoing call that
  // is still unanswered, the same status leads to the failed-call dialog.
  sdk().UpdateVoipCallerStatus("", "system_call_waiting");
  EXPECT_TRUE(Shows(window, Text("meeting_voip_calling_error_system_call_waitting")));
  Screenshot(window, "call_voice");
  host_.Forget();

  Click(window, "meeting_voip_voice");
  EXPECT_TRUE(Shows(window, Text("meeting_voip_micro_close")));
  // Each click's report is awaited before the next click, which fixes the order of the two lists
  // compared at the end.
  WaitFor("OnMediaStateChanged");
  EXPECT_TRUE(ServerSays("mute", 1));
  Click(window, "meeting_voip_camera");
  WaitFor("OnMediaStateChanged|0|meeting-1|1");
  EXPECT_TRUE(Paints(window, "voip_small_picture", "blue"));
  // Both callbacks are expected once for each click and in click order: 3|0 for the microphone
  // going off, then 1|1 for the camera coming on.
  EXPECT_THAT(host_.Calls("OnSelfMedia"), ElementsAre("OnSelfMediaStatusChanged|0|meeting-1|3|0",
                                                      "OnSelfMediaStatusChanged|0|meeting-1|1|1"));
  EXPECT_THAT(host_.Calls("OnMediaState"),
              ElementsAre("OnMediaStateChanged|0|meeting-1|3|0", "OnMediaStateChanged|0|meeting-1|1|1"));
}

// A peer who is on the member list but has sent nothing yet must keep the call from timing out,
// and their picture must still find its way into the mini window.
TEST_F(ConnectedCall, ThePeerMayArriveWhileTheWindowIsMini) {
  PlaceCall();
  Join();
  // The shorter time-out has to be in place before the relayed answer opens the window that waits
  // for the peer.
  ShortenTimeOut();
  Relay("joinMeeting");
  QElapsedTimer waiting;
  waiting.start();
  const QPointer<QWidget> window = &Window(route::kVoipMain);
  const QRect normal = window->geometry();
  Click(*window, "corner1");
  EXPECT_EQ(window->geometry(), QRect(1200, 100, 280, 184));
  // Listed first, since starting the peer's process can take longer than the time-out.
  room_.Order("add_members", {{"meeting", config_.meeting_uuid}, {"members", {"peer"}}});
  // Events go on running for six seconds, counted from the answer, so a time-out that fires would
  // be carried out and show up in the next check.
  ASSERT_TRUE(ProcessEventsUntil([&] { return waiting.hasExpired(6000); }));
  ASSERT_THAT(host_.Calls("OnLeave"), IsEmpty());

  PeerArrives();
  EXPECT_TRUE(Paints(*window, "voip_big_picture", "red"));
  // Keeps the toast out of the screenshot.
  DismissToast(*window);
  Screenshot(*window, "call_mini_video");
  peer_->Do("vmute");
  EXPECT_TRUE(ProcessEventsUntil([&] { return Shows(*window, call_.peer_name.c_str()); }));
  Screenshot(*window, "call_mini_voice");
  Click(*window, "corner0");
  EXPECT_TRUE(ProcessEventsUntil([&] { return window->geometry() == normal; }));
  EXPECT_TRUE(Paints(*window, "voip_small_picture", "blue"));
  Click(*window, "corner1");
  // The leave is expected without a wait in between, so the host has to hear of it during the
  // click itself.
  Click(*window, "meeting_voip_hangup");
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre(kLeft));
}

TEST_F(ConnectedCall, InFullScreenTheControlsComeWithTheMouseAndAreUpToDate) {
  QWidget& window = Connect();
  PeerArrives();
  const QRect normal = window.geometry();
  const QWidget* controls = window.findChild<QWidget*>("VoipMainFullForm");
  Click(window, "corner0");
  EXPECT_EQ(window.geometry(), QRect(0, 0, 1601, 1000));
  // Both sides of the small picture grow threefold in full screen: 122 x 82 becomes 366 x 246.
  EXPECT_TRUE(
      ProcessEventsUntil([&] { return Find(window, "frame_bk_3").geometry() == QRect(1215, 50, 366, 246); }));
  EXPECT_TRUE(Paints(window, "voip_big_picture", "red"));
  EXPECT_TRUE(Paints(window, "voip_small_picture", "blue"));

  // Each call goes one pixel further, so that the pointer really moves: the first goes to x = 101,
  // the next to 102, and the remainder keeps x between 100 and 199.
  int x = 100;
  const auto move_mouse = [&] { QTest::mouseMove(window.windowHandle(), {100 + ++x % 100, 500}); };
  move_mouse();
  EXPECT_TRUE(controls->isVisible());
  EXPECT_TRUE(ProcessEventsUntil([&] { return !controls->isVisible(); }));
  // The server mutes the user while the controls are hidden, so they have to take up the new state
  // by the time they reappear.
  room_.Order("member_event", {{"member", "me"}, {"event", "mute"}});
  ASSERT_TRUE(ProcessEventsUntil([] { return service().OwnClient()->audioMuted.load(); }));
  // A later event shows that the manager has seen the mute.
  peer_->Do("vmute");
  EXPECT_TRUE(Paints(window, "voip_big_picture", "dark"));
  move_mouse();
  EXPECT_TRUE(Shows(*controls, "00:00:"));
  Screenshot(window, "call_full");
  // Moved once more before the click, since the controls hide by themselves and the screenshot may
  // have taken a while.
  move_mouse();
  Click(window, "meeting_voip_voice");
  // 3|1 means that the click switched the microphone on. A button that had missed the server's
  // mute would have switched it off and reported 3|0.
  EXPECT_THAT(host_.Calls("OnSelfMedia"), ElementsAre("OnSelfMediaStatusChanged|0|meeting-1|3|1"));

  move_mouse();
  Click(window, "corner0");
  EXPECT_TRUE(ProcessEventsUntil([&] { return window.geometry() == normal; }));
  EXPECT_TRUE(
      ProcessEventsUntil([&] { return Find(window, "frame_bk_3").geometry() == QRect(540, 50, 122, 82); }));
}

TEST_F(ConnectedCall, APeerWhoComesBackIsSeenAgain) {
  QWidget& window = Connect();
  PeerArrives();
  EXPECT_TRUE(Paints(window, "voip_big_picture", "red"));
  peer_.reset();
  EXPECT_TRUE(Says(window, "meeting_voiping_waiting_reonnect"));
  // The new camera has another colour, so the old guest's last picture cannot pass for the new
  // one. 2040e0 is red 32 and blue 224; with red not above 100 and blue above it, Paints() calls
  // it "blue".
  peer_ = room_.AddGuest("peer", "camera:color=2040e0,size=320x180,fps=10;microphone;speaker");
  EXPECT_TRUE(Says(window, "meeting_voiping_reonnect_success"));
  EXPECT_TRUE(Paints(window, "voip_big_picture", "blue"));

  // Here the server ends the meeting, which the host can tell from the reason: "Hangup By Peer"
  // where a hang-up in the window gives "leave by user click".
  room_.Order("end_meeting", {{"meeting", config_.meeting_uuid}});
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre("OnLeaveMeeting|meeting-1|7|Hangup By Peer"));
}

TEST_F(ConnectedCall, TheCalleeEntersOnlyAfterAnsweringAndOverTheSameConnection) {
  ASSERT_NO_FATAL_FAILURE(JoinWhileRinging(config_.meeting_uuid));
  // A weak pointer does not keep the client alive, so it expires as soon as the client goes. If it
  // still holds after the answer, the connection made while ringing was not replaced.
  const std::weak_ptr<const void> own = service().OwnClient()->lifetime();
  // A join before the answer must not count as entering. Events run afterwards to give a wrong
  // OnEnterRoomSuccess the chance to arrive.
  sdk().JoinVoip(gui_, config_);
  peer_ = room_.AddGuest("peer");
  test_support::ProcessEvents();
  EXPECT_FALSE(host_.Heard("OnEnterRoomSuccess"));

  // The host joins from inside the callback that reports the answer, so JoinVoip() runs while the
  // click is still being handled.
  host_.on_call = [this](const std::string& call) {
    if (call == "OnVoipCallAnswered|1|0|0") sdk().JoinVoip(gui_, config_);
  };
  Click(Window(kIncomingCallWindow), "meeting_video_answer");
  EXPECT_TRUE(Paints(Window(route::kVoipMain), "voip_big_picture", "red"));
  EXPECT_FALSE(own.expired());
  Relay("meetingEnd");
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre(kLeft));
}

// The caller's meetingEnd arrives between the answer and JoinVoip(). The leave is held back until
// then, and the call ends without anyone touching the window.
TEST_F(ConnectedCall, ACallWithdrawnAsItIsAnsweredEndsOnceTheRoomIsEntered) {
  Click(ReceiveCall(), "meeting_video_answer");
  Relay("meetingEnd");
  test_support::ProcessEvents();
  EXPECT_THAT(host_.Calls("OnLeave"), IsEmpty());
  sdk().JoinVoip(gui_, config_);
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre(kLeft));
}

// The connection made while ringing belongs to another meeting, so the answer needs a fresh one.
// ServerSays() looks the user up in config_.meeting_uuid and so proves that the right room was
// entered.
TEST_F(ConnectedCall, ARoomJoinedForAnotherCallIsNotEntered) {
  ASSERT_NO_FATAL_FAILURE(JoinWhileRinging("another meeting"));
  Click(Window(kIncomingCallWindow), "meeting_video_answer");
  Join();
  EXPECT_TRUE(ServerSays("online", 1));
  EXPECT_TRUE(Paints(Window(route::kVoipMain), "voip_small_picture", "blue"));
}

TEST_F(ConnectedCall, TheRingingStopsWhenTheRoomEnds) {
  ASSERT_NO_FATAL_FAILURE(JoinWhileRinging(config_.meeting_uuid));
  room_.Order("end_meeting", {{"meeting", config_.meeting_uuid}});
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls("OnLeave"), ElementsAre("OnLeaveMeeting|meeting-1|7|Hangup By Peer"));
  // Nobody answered or declined, so neither OnVoipCallAnswered nor OnVoipCallCancelled may be
  // heard.
  EXPECT_THAT(host_.Calls("OnVoip"), IsEmpty());
}

TEST_F(ConnectedCall, ClosedTwiceTheCallWindowStillEndsTheUi) { CloseTwiceAndAwaitTheEnd(Connect()); }

TEST_F(ConnectedCall, ClosedTwiceTheOutgoingWindowStillEndsTheUi) {
  QWidget& outgoing = PlaceCall();
  Join();
  CloseTwiceAndAwaitTheEnd(outgoing);
}

TEST_F(ConnectedCall, LeaveCodesReachTheHostOnce) {
  const std::string reason = "OnLeaveRoomWithReason|0|meeting-1|";
  // What follows this prefix depends on the leave code: 3 gives "4|SignalRegisterFailed or
  // ReconnectedFailed", 4 passes on the text "why" after a 0, and 13 gives 8 with no text. Code 1
  // reports no reason at all.
  const std::pair<int, Calls> kCodes[] = {
      {1, {kLeft}},
      {3, {reason + "4|SignalRegisterFailed or ReconnectedFailed", kLeft}},
      {4, {reason + "0|why", kLeft}},
      {6, {reason + "5|OVUISDKErrorCodeRoomFull", kLeft}},
      {13, {reason + "8|", kLeft}},
      {15, {reason + "0|why", "OnLeaveMeeting|meeting-1|7|leave by hangUpAll"}},
  };
  for (const auto& [code, heard] : kCodes) {
    host_.Forget();
    // Every round joins anew, as the code before it ended the call. The codes then go straight to
    // the service, so no server has to fail for them.
    sdk().JoinVoip(gui_, config_);
    // The first ends nothing, and the last comes too late.
    for (const int each : {12, code, 16}) service().NotifyLeaveRoomWithReason(each, std::string("why"));
    WaitFor("OnLeaveMeeting");
    // Gives a second report, for instance from the late 16, time to arrive before the list is
    // compared.
    test_support::ProcessEvents();
    EXPECT_EQ(host_.Calls("OnLeave"), heard) << code;
  }
}

}  // namespace
}  // namespace client_mirel

namespace client_mirel {
namespace {

/// With a window manager, or without one.
class CallUnderThePointer : public ConnectedCall, public testing::WithParamInterface<bool> {
 protected:
  // The window manager runs before the test body opens its first window. As a member of this class
  // it ends before ~ConnectedCall() calls Quit().
  CallUnderThePointer() {
    if (GetParam()) manager_.emplace();
  }

  /// Where the X server shows the window, once it shows it where the window thinks it is.
  [[nodiscard]] static std::optional<QRect> OnScreen(const QWidget& window) {
    // Holds the latest position seen, even one that did not match. It is therefore returned only
    // if the X server and Qt came to agree; otherwise the result is empty.
    std::optional<QRect> shown;
    const bool agreed = ProcessEventsUntil([&] {
      const auto state = test_support::QueryWindow(window.winId());
      if (!state || !state->viewable) return false;
      const test_support::ScreenRect& at = state->geometry;
      shown = QRect(at.x, at.y, at.width, at.height);
      return *shown == window.geometry();
    });
    return agreed ? shown : std::nullopt;
  }

  // The click goes to a point on the screen and not to the widget, so it hits whatever is drawn
  // there. Wait for OnScreen() or the final size first, and for the effect afterwards.
  static void PointAndClick(const QWidget& widget) {
    const QPoint global = widget.mapToGlobal(widget.rect().center());
    test_support::ClickAt(global.x(), global.y());
  }

  static QRect Desktop() { return QGuiApplication::primaryScreen()->availableGeometry(); }

 private:
  std::optional<test_support::WindowManager> manager_;
};

TEST_P(CallUnderThePointer, AnIncomingCallIsDeclinedOrAnsweredWhereItIsDrawn) {
  // Without this the declined call would end the UI, and the second call needs it.
  KeepUiAlive();
  const QPointer<QWidget> declined = &ReceiveCall();
  const std::optional<QRect> ringing = OnScreen(*declined);
  ASSERT_TRUE(ringing);
  EXPECT_EQ(ringing->size(), QSize(720, 460));
  EXPECT_TRUE(Desktop().contains(*ringing));
  host_.Forget();
  PointAndClick(Find(*declined, "meeting_decline"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !declined; }));
  EXPECT_THAT(host_.Calls(), ElementsAre("OnVoipCallCancelled|0", "OnVoipCallAnswered|0|0|0"));

  QWidget& answered = ReceiveCall();
  ASSERT_TRUE(OnScreen(answered));
  host_.Forget();
  PointAndClick(Find(answered, "meeting_audio_answer"));
  QWidget& call = Window(route::kVoipMain);
  // Kept for a second comparison at the end, after the window has changed its size twice.
  const Calls answer{"OnVoipCallAnswered|1|0|1", "OnShowVoipDialog|0|"};
  EXPECT_EQ(host_.Calls(), answer);
  EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen(kIncomingCallWindow); }));
  const std::optional<QRect> normal = OnScreen(call);
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->size(), QSize(720, 460));

  PointAndClick(Find(call, "corner1"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return call.size() == QSize(280, 184); }));
  // QRect::right() is left + width - 1. On a desktop 1600 wide that starts at 0 it is 1599, which
  // puts the mini window at x = 1200.
  EXPECT_EQ(OnScreen(call), QRect(Desktop().right() - 399, Desktop().top() + 100, 280, 184));
  PointAndClick(Find(call, "corner0"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return call.size() == QSize(720, 460); }));
  EXPECT_EQ(OnScreen(call), normal);
  // The sizes are the window's own business.
  EXPECT_EQ(host_.Calls(), answer);
}

// The first click comes before Join() and must do nothing; the same click afterwards cancels the
// call.
TEST_P(CallUnderThePointer, AnOutgoingCallIsCancelledOnlyOnceItsRoomIsEntered) {
  QWidget& outgoing = PlaceCall();
  const std::optional<QRect> shown = OnScreen(outgoing);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), QSize(720, 460));
  EXPECT_TRUE(Desktop().contains(*shown));
  const QWidget& cancel = Find(outgoing, "meeting_cancel");
  EXPECT_EQ(cancel.size(), QSize(48, 69));
  PointAndClick(cancel);
  Join();
  // The early click changed nothing.
  EXPECT_TRUE(cancel.isEnabled());
  EXPECT_TRUE(OnScreen(outgoing));
  host_.Forget();

  const test_support::LastLook last(outgoing);
  PointAndClick(cancel);
  WaitFor("OnUIClosed");
  ASSERT_TRUE(ProcessEventsUntil([&] { return last.Gone(); }));
  EXPECT_TRUE(last.Said(Text("meeting_calling_cancel")));
  EXPECT_GE(last.Stayed().count(), kExitDelay.count()) << "ms";
  EXPECT_THAT(host_.Calls(), testing::IsSupersetOf({"OnVoipCallCancelled|1", kLeft}));
}

INSTANTIATE_TEST_SUITE_P(, CallUnderThePointer, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAWindowManager" : "Bare"; });

}  // namespace
}  // namespace client_mirel
