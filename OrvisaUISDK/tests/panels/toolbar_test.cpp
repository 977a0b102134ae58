/*
 * Drives the meeting toolbar by clicks, by settings sent as the host application does and by
 * orders to the meeting server, then checks the icon shown, the server's mute states and the calls
 * the host application hears. The helpers in the first fixture bring a member into a meeting where
 * speaking needs permission; the two parameterised fixtures build on them to replay different
 * orders of the same events. Because settings and server events travel separately, steps wait for
 * a visible or server-side effect before the next one begins.
 */
#include "Utils/user_config.h"
#include "panels/panels_fixture.h"

namespace client_mirel {
namespace {

using testing::SizeIs;

class ToolBarTest : public PanelsFixture {
 protected:
  // Reads the icon path from the first button found in the toolbar, so the microphone has to stay
  // the first one. The toolbar must hold a button, since first() may not be called on an empty
  // list.
  static std::string MicroIcon() {
    return ToolBar().findChildren<QAbstractButton*>().first()->property("iconPath").toString().toStdString();
  }
  // Anything but this exact path counts as no hand, whether the microphone is open or closed.
  static bool ShowsHand() { return MicroIcon() == "images/icon_handsup_line.svg"; }
  static bool ShowsApplyHint() { return Shows(window(), Text("meeting_click_here_apply_speak")); }

  // Asks the server for its own record of the member instead of trusting what the toolbar shows.
  // For mute and vmute, 1 means closed and 0 means open.
  int ServerState(const char* state) {
    return meeting_.Order("members", {{"meeting", config_.meeting_uuid}})["me"][state];
  }
  void AwaitServerState(const char* state, int value) {
    Await(state, [&] { return ServerState(state) == value; });
  }

  // Ends with a closed microphone, both settings on and the hand visible. The wait at the end lets
  // callers click or read the icon at once.
  void JoinWhereMembersMustApply() {
    JoinAsMember();
    config_.mute_audio = true;
    OpenWindow();
    Row("Morgan Ellis");
    Receive("allNoTalk", "on");
    Receive("needApplyTalk", "on");
    Await("the hand", ShowsHand);
  }

  /// Lets two of the toolbar's reports to the manager pass.
  static void AwaitReports() { QTest::qWait(2200); }

  // Gives the host's order first and the server's unmute second, then looks for the button of an
  // open microphone. It does not wait for the hand to go, so a caller that reads the icon has to
  // await that itself.
  void HostOpens() {
    // The manager hears of its own media only once in the room, and the member's own mute of the join
    // could otherwise overtake the host's unmute at the server.
    WaitFor("OnEnterRoomSuccess");
    AwaitServerState("mute", 1);
    Receive("memberMicrophone", "on", "user-me");
    meeting_.Order("member_event", {{"member", "me"}, {"event", "unmute"}});
    Button(ToolBar(), "meeting_microphone_opened");
  }
};

TEST_F(ToolBarTest, MutesSwitchesTheCameraSharesAndLeaves) {
  OpenWindow();
  const QWidget& area = *ToolBar().parentWidget();
  // The bar is centred, and 78 - 48 leaves 30 pixels below it. The division rounds down: an area
  // 1280 wide puts the left edge at 967 / 2 = 483.
  EXPECT_EQ(ToolBar().geometry(), QRect((area.width() - 313) / 2, area.height() - 78, 313, 48));

  // The microphone and camera keys name the present state, so clicking the opened one closes it.
  // The screen share keys name the action instead.
  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
  ClickTool("meeting_camera_opened");
  AwaitServerState("vmute", 1);
  ClickTool("meeting_open_screen_share");
  Find(window(), "btn_red_point_sel");
  Screenshot(window(), "toolbar_muted_and_sharing");

  ClickTool("meeting_close_screen_share");
  ClickTool("meeting_microphone_closed");
  AwaitServerState("mute", 0);
  ClickTool("meeting_camera_closed");
  AwaitServerState("vmute", 0);
  // findChild also finds hidden widgets, so the red point must be gone and not merely invisible.
  EXPECT_FALSE(window().findChild<QWidget*>("btn_red_point_sel"));

  ClickTool("meeting_exit_meeting");
  Confirm();
  WaitFor("OnLeaveMeeting");
}

// Only allNoTalk is on here, without needApplyTalk, so the click on the closed microphone brings a
// notice and no question.
TEST_F(ToolBarTest, AMemberWhoMayNotTalkCanMuteButNotUnmute) {
  JoinAsMember();
  OpenWindow();
  Receive("allNoTalk", "on");
  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
  // Drops the calls heard so far; a report of the mute just made would otherwise fail the last
  // check.
  host_.Forget();

  ClickTool("meeting_microphone_closed");
  EXPECT_TRUE(SeeText(Text("meeting_host_open_all_no_speak")));
  EXPECT_FALSE(host_.Heard("OnSelfMediaStatusChanged"));
}

TEST_F(ToolBarTest, AMemberAppliesOnceAndSpeaksWhenTheHostAgrees) {
  JoinWhereMembersMustApply();
  EXPECT_TRUE(SeeText(Text("meeting_click_here_apply_speak")));
  // Showing the hint uses up the first use, and the preference holds this as the string "false".
  EXPECT_EQ(UserConfig::getInstance()->GetUserPerferenceValueStr("first_use_apply_talk"), "false");
  Screenshot(window(), "toolbar_apply_hint");

  ClickTool("meeting_microphone_closed");
  Screenshot(MessageBox(), "apply_question");
  // The left button declines: nothing is sent to the host, and the next click asks again.
  Click(MessageBox(), "left_button");
  EXPECT_FALSE(host_.Heard("OnApplyForTalk"));
  ClickTool("meeting_microphone_closed");
  Confirm();
  // One application is already pending, so a third click neither asks nor sends, and the count
  // stays at 1.
  ClickTool("meeting_microphone_closed");
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  EXPECT_THAT(host_.Calls("OnApplyForTalk"), SizeIs(1));

  // A refusal lifts the pause, and the member menu is the other way to apply.
  sdk().UpdateApplyTalkResult(false);
  ASSERT_TRUE(SeeText(Text("meeting_toast_host_decline_apply_talk")));
  Choose(OpenMenu("Morgan Ellis"), "meeting_open_microphone");
  Confirm();
  // The calls were not forgotten in between: one came from the toolbar and one from the menu.
  EXPECT_THAT(host_.Calls("OnApplyForTalk"), SizeIs(2));

  // Agreement opens the microphone by itself; the server's mute falls to 0 without another click.
  sdk().UpdateApplyTalkResult(true);
  AwaitServerState("mute", 0);
  Await("the microphone", [] { return !ShowsHand(); });
  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
}

TEST_F(ToolBarTest, AMicrophoneThatTheHostOpenedCanBeMutedAndTheRuleReturns) {
  JoinWhereMembersMustApply();
  // The order comes twice to show that a repeat changes nothing: the member can still mute
  // afterwards.
  for (int order = 0; order < 2; ++order) Receive("memberMicrophone", "on", "user-me");
  meeting_.Order("member_event", {{"member", "me"}, {"event", "unmute"}});
  Button(ToolBar(), "meeting_microphone_opened");
  // Lets reports pass before the icon is read, so that the hand is checked after they had their
  // chance to bring it back.
  AwaitReports();
  Await("the hand to give way", [] { return !ShowsHand(); });

  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
  // The microphone is already closed by the member; the host's closing order must still bring the
  // hand back.
  Receive("memberMicrophone", "off", "user-me");
  EXPECT_TRUE(ProcessEventsUntil(ShowsHand));
}

// On a slow machine or network the toolbar's report can overtake the server's unmute.
TEST_F(ToolBarTest, AMicrophoneThatTheHostOpensAfterAReportBroughtTheRuleBackCanBeMuted) {
  JoinWhereMembersMustApply();
  Receive("memberMicrophone", "on", "user-me");
  // The host's order alone removes the hand while the server still has the member muted. It must
  // be seen gone before the camera click, or the later wait for the hand would pass at once on the
  // old icon.
  Await("the host's order", [] { return !ShowsHand(); });
  // A switched camera has the next report carry the meeting's rule while the microphone is still closed.
  ClickTool("meeting_camera_opened");
  Await("the rule of the report", ShowsHand);

  meeting_.Order("member_event", {{"member", "me"}, {"event", "unmute"}});
  Button(ToolBar(), "meeting_microphone_opened");
  Await("the hand to give way", [] { return !ShowsHand(); });
  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
}

// Declared ahead because the parameter struct points to methods of the class that takes this
// struct as its parameter.
class OpenMicrophoneTest;

/// How the rule to ask before speaking came to be in force over a member's open microphone.
struct OpenMicrophoneOrder {
  const char* name;
  void (OpenMicrophoneTest::*bring_about)();
  /// Otherwise the member closes it with a click.
  bool server_closes;
  /// The hint to ask has not been given before the microphone opened.
  bool hint_still_due;

  // GoogleTest finds this by argument lookup and prints the name in place of the raw bytes.
  friend void PrintTo(const OpenMicrophoneOrder& order, std::ostream* out) { *out << order.name; }
};

// Each public method is one way to reach an open microphone under the rule. They are public so
// that the table below can take their addresses.
class OpenMicrophoneTest : public ToolBarTest, public testing::WithParamInterface<OpenMicrophoneOrder> {
 public:
  void RuleOnItsOwn() {
    JoinOpen();
    RuleArrives({"needApplyTalk"});
  }

  // The settings come through the host application, the mute through the meeting server, so either may
  // come first.
  void MuteAllSettingsAheadOfTheServersMute() {
    JoinOpen();
    Receive("allMemberMicrophone", "off");
    Receive("newMemberNoVoice", "on");
    RuleArrives({"allNoTalk", "needApplyTalk"});
  }

  void RuleAfterTheHostOpenedIt() {
    JoinAsMember();
    config_.mute_audio = true;
    OpenWindow();
    Row("Morgan Ellis");
    HostOpens();
    RuleArrives({"needApplyTalk"});
  }

  void HostOpenedItUnderTheRule() {
    JoinWhereMembersMustApply();
    HostOpens();
    Await("the hand to give way", [] { return !ShowsHand(); });
  }

  // The server's vmute shows that the camera click took effect; the reports after it refresh the
  // bar while the rule is in force and the microphone open.
  void CameraRefreshedTheBarAfterTheRule() {
    RuleAfterTheHostOpenedIt();
    ClickTool("meeting_camera_opened");
    AwaitServerState("vmute", 1);
    AwaitReports();
  }

 private:
  // mute_audio is left alone here, and the member comes in with an open microphone.
  void JoinOpen() {
    JoinAsMember();
    OpenWindow();
    Button(ToolBar(), "meeting_microphone_opened");
  }

  // Sends the settings in the given order and then waits for the notice about asking to speak.
  // Both callers put needApplyTalk last.
  void RuleArrives(std::initializer_list<const char*> settings) {
    for (const char* setting : settings) Receive(setting, "on");
    Await("the rule", [] { return Shows(window(), Text("meeting_toast_host_open_need_apply_speak")); });
  }
};

TEST_P(OpenMicrophoneTest, ClosesWhateverTheRuleAndOnlyOpeningAsks) {
  (this->*GetParam().bring_about)();
  // Whatever the rule, an open microphone is what the user must see to know that they are heard.
  EXPECT_EQ(MicroIcon(), "images/icon-microphone-line.svg");
  EXPECT_FALSE(ShowsApplyHint());
  Screenshot(window(), QString("toolbar_open_under_the_rule_") + GetParam().name);
  if (GetParam().server_closes) {
    meeting_.Order("member_event", {{"member", "me"}, {"event", "mute"}});
  } else {
    ClickTool("meeting_microphone_opened");
    // Accepts the wrong outcome too, so that a question fails with its own message and not as a
    // timeout.
    Await("the microphone to close or a question",
          [&] { return IsOpen("MessageBoxDialogUI") || ServerState("mute") == 1; });
    ASSERT_FALSE(IsOpen("MessageBoxDialogUI")) << "closing the microphone asked to speak";
  }
  AwaitServerState("mute", 1);
  Screenshot(window(), QString("toolbar_closed_under_the_rule_") + GetParam().name);

  host_.Forget();
  ClickTool("meeting_microphone_closed");
  const auto forbidden = [] { return Shows(window(), Text("meeting_host_open_all_no_speak")); };
  // Waits for whichever of the three answers comes first; the checks below then say which wrong
  // one it was. Only the question is right.
  Await("an answer to the click", [&] {
    return IsOpen("MessageBoxDialogUI") || host_.Heard("OnSelfMediaStatusChanged") || forbidden();
  });
  ASSERT_FALSE(host_.Heard("OnSelfMediaStatusChanged")) << "the microphone opened without asking";
  ASSERT_FALSE(forbidden()) << "the member may not even ask";
  EXPECT_TRUE(Shows(MessageBox(), Text("meeting_apply_confirmed")));
  EXPECT_TRUE(ShowsHand());
  // The hint is demanded only where it is still due; in the other case its presence is not
  // checked.
  EXPECT_TRUE(ShowsApplyHint() || !GetParam().hint_still_due) << "the hint waits for the closed microphone";
  Click(MessageBox(), "left_button");
  EXPECT_FALSE(host_.Heard("OnApplyForTalk"));
  EXPECT_EQ(ServerState("mute"), 1);
}

// Only HostOpenedItUnderTheRule has no hint due, because its join already showed the hand over a
// closed microphone. Only the last entry has the server close the microphone.
constexpr OpenMicrophoneOrder kOpenMicrophoneOrders[] = {
    {"RuleOnItsOwn", &OpenMicrophoneTest::RuleOnItsOwn, false, true},
    {"MuteAllSettingsAheadOfTheServersMute", &OpenMicrophoneTest::MuteAllSettingsAheadOfTheServersMute, false,
     true},
    {"RuleAfterTheHostOpenedIt", &OpenMicrophoneTest::RuleAfterTheHostOpenedIt, false, true},
    {"HostOpenedItUnderTheRule", &OpenMicrophoneTest::HostOpenedItUnderTheRule, false, false},
    {"ServerMutesAfterTheCameraRefreshedTheBar", &OpenMicrophoneTest::CameraRefreshedTheBarAfterTheRule, true,
     true},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, OpenMicrophoneTest, testing::ValuesIn(kOpenMicrophoneOrders),
                         [](const auto& order) { return std::string(order.param.name); });

/// How the host lifted the rule to ask after having let the member speak once.
struct LiftOrder {
  const char* name;
  /// The host's closing of the microphone comes again after the rule has gone.
  bool closes_again;

  friend void PrintTo(const LiftOrder& order, std::ostream* out) { *out << order.name; }
};

class LiftedRuleTest : public ToolBarTest, public testing::WithParamInterface<LiftOrder> {};

TEST_P(LiftedRuleTest, OpensAtAClick) {
  JoinWhereMembersMustApply();
  HostOpens();
  ClickTool("meeting_microphone_opened");
  AwaitServerState("mute", 1);
  // Closing the microphone puts the rule back in force, which gives the lifting below something to
  // remove.
  Await("the hand", ShowsHand);

  Receive("allNoTalk", "off");
  Receive("needApplyTalk", "off");
  // A late closing order must not bring the hand back once both settings are off.
  if (GetParam().closes_again) Receive("memberMicrophone", "off", "user-me");
  EXPECT_EQ(MicroIcon(), "images/icon-microphone-close-line.svg");
  host_.Forget();
  ClickTool("meeting_microphone_closed");
  Await("an answer to the click",
        [&] { return IsOpen("MessageBoxDialogUI") || host_.Heard("OnSelfMediaStatusChanged"); });
  ASSERT_FALSE(IsOpen("MessageBoxDialogUI")) << "a lifted rule asked to speak";
  AwaitServerState("mute", 0);
}

constexpr LiftOrder kLiftOrders[] = {{"Lifted", false}, {"LiftedThenClosedAgain", true}};

INSTANTIATE_TEST_SUITE_P(Orders, LiftedRuleTest, testing::ValuesIn(kLiftOrders),
                         [](const auto& order) { return std::string(order.param.name); });

TEST_F(ToolBarTest, ControlsHideWhileTheMouseRestsAndReturnWithIt) {
  OpenWindow();
  // The panel is held by reference while it hides, so it has to be hidden and not deleted.
  const QWidget& panel = OpenToolPanel();
  Await("the controls to hide", [&] { return !panel.isVisible() && !ToolBar().isVisible(); });
  MoveMouse();
  // Hiding is awaited, but the return is checked directly after the mouse moves.
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(ToolBar().isVisible());
}

}  // namespace
}  // namespace client_mirel
