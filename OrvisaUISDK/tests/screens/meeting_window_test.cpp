/*
 * Follows the meeting window from joining to leaving, including joins that fail or hang, removal
 * by the host, and questions still open when the meeting ends. The tests act as the user through
 * clicks, as the server through Receive and scripted orders, and as a panel through Tell. Most
 * paths end in ExpectOneLeave, which requires a single leave report and no visible window.
 * Settings in config_ that the join depends on are changed before the join.
 */
#include <QAbstractButton>
#include <QScreen>
#include <QTcpServer>
#include <QTest>

#include "base_view/base_view.h"
#include "meeting_application/routes.h"
#include "screens/screens_fixture.h"
#include "view/meeting_window/window_events.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class MeetingWindowTest : public ScreensFixture {
 protected:
  /// What a panel would tell the window.
  static void Tell(ViewEventCode code, VariantMap value = {}) {
    // Sends the event along the meeting route, so a test can raise it without building the panel.
    View::notifyPath(route::kMeeting, code, MakeVariantMap(std::move(value)));
  }

  void ExpectOneLeave(int finish_code) {
    // OnUIClosed is awaited first, so that a second leave report sent on the way down would
    // already be in the list.
    WaitFor("OnUIClosed");
    EXPECT_THAT(host_.Calls("OnLeaveMeeting"),
                ElementsAre(HasSubstr("|" + std::to_string(finish_code) + "|")));
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
    }
  }
};

TEST_F(MeetingWindowTest, ClosingAsksFirstAndAMemberCanOnlyLeave) {
  JoinAsMember();
  OpenWindow().close();
  // A member gets no middle button, the one with which a host ends the meeting for everybody.
  EXPECT_EQ(MessageBox().findChild<QWidget*>("middle_button"), nullptr);
  Click(MessageBox(), "left_button");
  // Pending events are run first; otherwise a leave that was merely queued would go unnoticed by
  // the next check.
  test_support::ProcessEvents();
  EXPECT_FALSE(host_.Heard("OnLeaveMeeting"));

  Click(window(), "window_close_button");
  Click(MessageBox(), "right_button");
  ExpectOneLeave(OVUISDK::kFinishNormal);
  EXPECT_THAT(host_.Calls("OnMeetingWindowShown"), SizeIs(1));
}

// The natural place for a host to let the SDK go; the window and its managers must outlive the callback.
TEST_F(MeetingWindowTest, TheHostMayDestroyTheSdkWhenTheUiCloses) {
  JoinAsMember();
  OpenWindow();
  host_.on_call = [](const std::string& line) {
    // Destroy runs inside the SDK's own callback, so code further up the stack is still at work on
    // the window while it is being destroyed.
    if (line == "OnUIClosed") OVUISDK::OVUISDKMeetingMainWindow::Destroy();
  };
  Click(window(), "window_close_button");
  Click(MessageBox(), "right_button");
  ExpectOneLeave(OVUISDK::kFinishNormal);
  test_support::ProcessEvents();
  host_.on_call = nullptr;
}

TEST_F(MeetingWindowTest, TheHostCanEndTheMeetingForAll) {
  AddSilentMember("li", "李明");
  QWidget& shown = OpenWindow();
  Click(shown, "window_close_button");
  Screenshot(MessageBox(), "leave_prompt");
  Click(MessageBox(), "middle_button");
  // The choice has been made and the meeting is ending, so closing the window now must not bring
  // the question up again.
  shown.close();
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  ExpectOneLeave(OVUISDK::kFinishEndedForAll);
  // Checks the server's side: the message that ends the meeting for all must have arrived, not
  // just the host's callback.
  EXPECT_THAT(meeting_.Order("received", {{"member", "me"}}).dump(), HasSubstr("hangupall"));
}

TEST_F(MeetingWindowTest, ARemovedMemberIsToldWhyAndOpenQuestionsGo) {
  JoinAsMember();
  // Leaves the question open on purpose, so that the removal has something to sweep away.
  Click(OpenWindow(), "window_close_button");
  QWidget& shown = window();
  Receive("memberRemoved", "", "user-me");
  EXPECT_TRUE(Shows(shown, Text("meeting_end_removed")));
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  ExpectOneLeave(OVUISDK::kFinishNormal);
}

class FailedJoinTest : public MeetingWindowTest, public testing::WithParamInterface<std::string> {};

// Runs once for each cause and breaks the join at a different point: an empty token, a refused
// registration or a full room. In each case the user must see one leave and be left without a
// window.
TEST_P(FailedJoinTest, IsReportedOnceAndLeavesNoWindow) {
  if (GetParam() == "NoToken") config_.meeting_token.clear();
  if (GetParam() == "Refused") {
    meeting_.Order("script", {{"message_type", "register_getconfig"}, {"patch", {{"responseCode", 503}}}});
  }
  if (GetParam() == "RoomFull") meeting_.Order("media_script", {{"message_type", "create"}, {"code", 432}});
  sdk().JoinMeeting(gui_, config_);
  ExpectOneLeave(OVUISDK::kFinishNormal);
  // A full room has a reason code of its own, 5; the other two causes report 0.
  EXPECT_THAT(host_.Calls("OnLeaveRoomWithReason"),
              ElementsAre(HasSubstr(GetParam() == "RoomFull" ? "|5|" : "|0|")));
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedJoinTest, testing::Values("NoToken", "Refused", "RoomFull"),
                         [](const auto& row) { return row.param; });

TEST_F(MeetingWindowTest, TheUserCanLeaveDuringABurstOfJoins) {
  // Closing brings up the leave question, which stays open until the callback below answers it.
  OpenWindow().close();
  nlohmann::json crowd;
  // Two hundred members arrive in one order, so many announcements are waiting when the user
  // leaves.
  for (int i = 0; i < 200; ++i) crowd.push_back(ListMember("m" + std::to_string(i), "Member").member_uuid);
  host_.Forget();
  meeting_.Order("add_members", {{"meeting", config_.meeting_uuid}, {"members", crowd}});
  // From inside the first announcement, with the others still queued behind it.
  host_.on_call = [this, box = QPointer(&MessageBox())](const std::string& call) {
    // Only the member list request matters here. The list is supplied and then the leave button is
    // clicked, all within the SDK's call to the host. Later requests find the box gone or hidden;
    // the QPointer turns null if it has been deleted.
    if (call != "OnRequestMemberList") return;
    SendMembers();
    if (box && box->isVisible()) box->findChild<QAbstractButton*>("right_button")->click();
  };
  ExpectOneLeave(OVUISDK::kFinishNormal);
}

TEST_F(MeetingWindowTest, TheUserCanGiveUpAJoinThatHangs) {
  // Accepts connections at the socket level but never replies, so the join neither succeeds nor
  // fails by itself.
  QTcpServer silent_server;
  ASSERT_TRUE(silent_server.listen(QHostAddress::LocalHost));
  config_.meeting_domain = "127.0.0.1:" + std::to_string(silent_server.serverPort());
  sdk().JoinMeeting(gui_, config_);
  QWidget& loading = Window("MainMeetingLoadingViewUI");
  Screenshot(loading, "loading");
  Click(loading, "window_close_button");
  ExpectOneLeave(OVUISDK::kFinishNormal);
  // The meeting window never appeared, so leaving must not be preceded by a report that it did.
  EXPECT_FALSE(host_.Heard("OnMeetingWindowShown"));
}

TEST_F(MeetingWindowTest, TheHostsRequestForTheCameraNeedsConsentInTime) {
  JoinAsMember();
  config_.mute_video = true;
  // One second to answer, so the question expires within the test.
  config_.open_camera_time_ = 1;
  OpenWindow();
  ASSERT_TRUE(SeeTiles(2));
  ASSERT_TRUE(ProcessEventsUntil([] { return !TileOf("Morgan Ellis")->showsVideo(); }));

  Receive("memberCamera", "on", "user-me");
  ASSERT_TRUE(IsOpen("MessageBoxDialogUI"));
  // Left unanswered, the question closes by itself, and the camera must stay off: silence is not
  // consent.
  EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen("MessageBoxDialogUI"); }));
  EXPECT_FALSE(TileOf("Morgan Ellis")->showsVideo());

  // Withdrawing the request must not close another question that has taken its place.
  Receive("memberCamera", "on", "user-me");
  // Closing the window puts the leave question where the camera question was. The "off" that
  // follows withdraws the camera request, and the click on the left button works only if the leave
  // question survived it.
  window().close();
  Receive("memberCamera", "off", "user-me");
  Click(MessageBox(), "left_button");

  // A long limit keeps the question open for the screenshot and the click. The new value is handed
  // over through UpdateHostConfig, since the meeting is already running.
  config_.open_camera_time_ = 600;
  config_.mute_video = true;
  sdk().UpdateHostConfig(config_);
  Receive("memberCamera", "on", "user-me");
  Screenshot(MessageBox(), "camera_request");
  Click(MessageBox(), "right_button");
  EXPECT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
}

TEST_F(MeetingWindowTest, MutingAllSendsThePolicyOnlyWhenConfirmedAndOffersItAgain) {
  OpenWindow();
  Tell(window_event::kAskToMuteAll);
  Click(Window("MuteMessageBoxDialogUI"), "left_button");
  // Cancelling sends nothing, so the single update expected further down comes from the confirmed
  // round.
  EXPECT_THAT(host_.Calls("OnUpdateMeetingConfig"), IsEmpty());

  Tell(window_event::kAskToMuteAll);
  QWidget& box = Window("MuteMessageBoxDialogUI");
  Click(box, "choice_apply");
  Screenshot(box, "mute_all");
  Click(box, "right_button");
  EXPECT_THAT(
      host_.Calls("OnUpdateMeetingConfig"),
      ElementsAre(testing::AllOf(HasSubstr("everyoneMute"), HasSubstr(R"("needApplyTalk","val":"on")"))));

  // Plays back the policy as the server would announce it; the next question must start with the
  // box ticked to match.
  Receive("allNoTalk", "on");
  Receive("needApplyTalk", "on");
  Tell(window_event::kAskToMuteAll);
  EXPECT_TRUE(Find<QAbstractButton>(Window("MuteMessageBoxDialogUI"), "choice_apply").isChecked());
}

TEST_F(MeetingWindowTest, FillsTheScreenAndComesBackUnderAWindowManager) {
  test_support::ChildProcess manager({"openbox", "--sm-disable", "--startup", "echo ready"});
  // Waits until the window manager reports that it is running. If its output ends before that, the
  // assertion stops the test instead of looping.
  for (std::optional<std::string> line; line != "ready";) ASSERT_TRUE(line = manager.ReadLine());
  QWidget& shown = OpenWindow();
  ASSERT_TRUE(
      QTest::qWaitForWindowExposed(&shown, std::chrono::milliseconds(test_support::kPatience).count()));
  // The usual size is taken after the window is exposed, and both ways back are measured against
  // it.
  const QSize usual = shown.size();
  const auto reaches = [&](const QSize& size) {
    // Size changes go through the window manager and arrive later, so they are awaited.
    return ProcessEventsUntil([&] { return shown.size() == size; });
  };

  Click(shown, "window_full_screen_button");
  ASSERT_TRUE(reaches(shown.screen()->size()));
  QTest::keyClick(&shown, Qt::Key_Escape);
  ASSERT_TRUE(reaches(usual));
  Click(shown, "window_maximize_button");
  ASSERT_TRUE(reaches(shown.screen()->size()));
  Click(shown, "window_restore_button");
  EXPECT_TRUE(reaches(usual));
}

TEST_F(MeetingWindowTest, TheTitleBarFollowsRecordingBroadcastAndHost) {
  AddSilentMember("li", "李明");
  QWidget& shown = OpenWindow();
  ASSERT_TRUE(SeeTiles(2));
  EXPECT_FALSE(Shows(shown, Text("meeting_window_recording")));
  // On, off and on again must leave one recording panel, not one for each start.
  for (const char* state : {"on", "off", "on"}) Receive("meetingRecord", state);
  Receive("meetingToLive", "on");
  Receive("liveUserNum", "348");
  Tell(window_event::kShowApplyToast, {{"apply_user_name", "李明"}, {"apply_user_count", 2}});
  EXPECT_TRUE(Shows(shown, Text("meeting_window_recording")));
  EXPECT_TRUE(Shows(shown, "348"));
  EXPECT_THAT(shown.findChildren<QWidget*>("MeetingRecordingPanelUI"), SizeIs(1));
  QRegion taken;
  for (const char* name : {"MeetingRecordingPanelUI", "ApplySpeakToastUI", "toast_ui_widget"}) {
    const QRect place = Place(shown.findChild<QWidget*>(name));
    // Each notice is tested against the area covered by those before it, so no two of the three
    // may overlap.
    EXPECT_FALSE(taken.intersects(place)) << name;
    taken += place;
  }
  Screenshot(shown, "meeting_notices");

  const QWidget& outline = Find(shown, "frame_live_area");
  Receive("changeHost", "user-li");
  EXPECT_TRUE(SeeText(Text("meeting_window_host").replace("%s", "李明")));
  Find(*TileOf("李明"), "label_host_mark");
  // The outline must be hidden once another member is host, although the broadcast itself is still
  // running.
  EXPECT_FALSE(outline.isVisible());
  Receive("meetingToLive", "off");
  // The viewer count belongs to the broadcast and goes with it.
  EXPECT_FALSE(Shows(shown, "348"));
}

}  // namespace
}  // namespace client_mirel
